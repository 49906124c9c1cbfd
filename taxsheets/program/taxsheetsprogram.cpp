/*
 * Builds the tax-sheet window once and hands it a set of callbacks through which it reaches the
 * data module, the shared selection dialogs and the report preview. Control comes back here
 * whenever the window needs a folder, sections, employees, fresh pay rows or a preview. The
 * callbacks that ask the user return nullopt when nothing was chosen. They keep `this` and reach
 * the data module through it, so both must outlive the window.
 */
#include "taxsheetsprogram.h"

#include <savefolders.h>

#include <forms/tffisefiscale.h>

#include <define.h>
#include <loadbackground.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <uselsectie.h>
#include <uvextorpreview.h>
#include <lookdialog.h>
#include <udm.h>

#include <dataset.h>

#include <QFileDialog>
#include <QLabel>

#include <exception>

namespace zv::taxsheets {

TaxSheetsProgram::TaxSheetsProgram(Tdm &dm) : m_dm(dm) {}

QDialog *TaxSheetsProgram::fiseFiscale() const { return m_fiseFiscale.data(); }

void TaxSheetsProgram::createForms(QWidget *owner)
{
    // The QPointer turns null by itself when the owner destroys the window, so this test never
    // sees a dangling pointer.
    if (m_fiseFiscale)
        return;
    FiseFiscaleServices s;
    s.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    s.loadBackground = [this](QLabel *image) {
        // Without a background picture the window keeps its plain face.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    s.company = [this] { return m_dm.company(); };
    s.alegeDosar = [owner]() -> std::optional<QString> {
        const QString folder = zv::widgets::chooseSaveFolder(owner, QStringLiteral("Alegeti directorul"), QStringLiteral("fisefiscale"));
        // An empty folder name becomes nullopt, so the window can tell a missing choice from a
        // path.
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    };
    s.recitesteSalarizare = [this] {
        // Only datasets already open are reread; a closed one stays closed.
        if (m_dm.tSalarizare.isActive()) {
            m_dm.tSalarizare.close();
            m_dm.tSalarizare.open();
        }
        if (m_dm.qSalarizare.isActive())
            m_dm.qSalarizare.refresh();
    };
    s.alegeSectii = [this]() -> std::optional<QList<qlonglong>> {
        if (!fCereSectii)
            return std::nullopt;
        // every section, the inactive ones included
        fCereSectii->toateSectiile = true;
        const bool ok = fCereSectii->exec() == QDialog::Accepted;
        // The dialog is shared, so the flag is reset before the result is looked at, on acceptance
        // and on cancelling alike.
        fCereSectii->toateSectiile = false;
        if (!ok)
            return std::nullopt;
        // The choice is read from the `selectat` field of the sections table. Accepting with
        // nothing ticked gives an empty list, which is not the same as nullopt. The loop leaves
        // the table at its end.
        QList<qlonglong> checked;
        zv::data::Table &sections = m_dm.tSectii;
        for (sections.first(); !sections.eof(); sections.next())
            if (sections[QStringLiteral("selectat")].asBoolean())
                checked.append(sections[QStringLiteral("id")].asLargeInt());
        return checked;
    };
    s.alegeSalariati = [this](qlonglong sectie) -> std::optional<QList<qlonglong>> {
        zv::data::DataSet &employees = m_dm.tPersonal;
        // The filter sits on the shared personnel table, so it must come off on both the normal
        // and the throwing path; otherwise other users of the table would go on seeing one
        // section.
        const auto unfilter = [&employees] {
            employees.setFiltered(false);
            employees.setFilter(QString());
        };
        employees.setFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        employees.setFiltered(true);
        std::optional<QList<qlonglong>> chosen;
        try {
            if (fCereSalariat)
                fCereSalariat->dinDeclaratie = false;
            chosen = cereSalariatiBifati();
        } catch (...) {
            unfilter();
            throw;
        }
        unfilter();
        return chosen;
    };
    s.alegeSectie = [this]() -> std::optional<qlonglong> {
        // The dialog runs before the emptiness test, and the id is then taken from the row the
        // sections table stands on.
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    s.iniPath = [this] { return m_dm.iniPath(); };
    s.arataRaport = [](zv::report::Report &report) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&report);
    };
    m_fiseFiscale = new TfFiseFiscale(std::move(s), owner);
}

} // namespace zv::taxsheets
