/*
 * Runs the attendance menu and the editor of the attendance codes it owns. Clicks reach the slots
 * through `reported`; from there control passes to the attendance window, to a report or to one of
 * the callbacks that the program sets. An unset callback means either a built-in substitute, as
 * for the section picker and the preview, or no action. Datasets are opened through the `rules`
 * functions, and the slots share the cursors of the data modules with their other users.
 */
#include "tfmeniuprezenta.h"

#include "tfpontajprezenta.h"

#include <sheet.h>
#include <reported.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <uvextorpreview.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::core::reported;
using namespace zv::report;

// --- the codes --------------------------------------------------------------------------------------

TfCausale::TfCausale(Textra_dm &extra, std::function<std::optional<zv::core::Company>()> company, QWidget *parent)
    : NomenclatureEditor(extra, std::move(company), [](const QString &m) { zv::ui::showMessage(m); },
                         {"tCausale", "sCausale", "causale", QStringLiteral("Coduri prezenta")}, parent)
{
    setObjectName(QStringLiteral("fCausale"));
    resize(420, 420);
    prescurtare = boundText("prescurtare");
    prescurtare->setObjectName(QStringLiteral("prescurtare"));
    // The limit also applies to text set by code: QLineEdit keeps the first three characters.
    prescurtare->setMaxLength(3);
    addField(QStringLiteral("Prescurtare"), prescurtare);
}

// --- the menu ------------------------------------------------------------------------------------------

TfMeniuPrezenta::TfMeniuPrezenta(Tdm &dm, Textra_dm &extra, TfPontajPrezenta &pontaj, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_extra(extra), m_pontaj(pontaj)
{
    setObjectName(QStringLiteral("fMeniuPrezenta"));
    setWindowTitle(QStringLiteral("Prezenta"));
    setFixedSize(300, 300);
    auto *layout = new QVBoxLayout(this);
    // Takes the member pointer by reference, so each call both fills the member and adds the
    // button below the earlier ones.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
    };
    button(JvXPButton1, "JvXPButton1", "&Pontaj prezenta");
    button(JvXPButton2, "JvXPButton2", "&Fisa de prezenta");
    button(JvXPButton3, "JvXPButton3", "Prezenta pe &cauze");
    button(JvXPButton4, "JvXPButton4", "C&oduri prezenta");
    button(JvXPButton12, "JvXPButton12", "&Setare centre de cost");
    button(JvgButton1, "JvgButton1", "&Inapoi");
    // The menu is the parent and frees the editor. The lambda reads the company anew each time it
    // is called.
    fCausale = new TfCausale(m_extra, [this] { return m_dm.company(); }, this);
    // `reported` is applied here and not in the slots, so code that calls a public slot directly
    // gets its exceptions unhandled by this wrapper.
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton3Click(); }); });
    connect(JvXPButton4, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton4Click(); }); });
    connect(JvXPButton12, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton12Click(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<qlonglong> TfMeniuPrezenta::sectia()
{
    if (alegeSectia)
        return alegeSectia();
    // The order of the tests matters: the table is looked at only after the picker has closed with
    // Accepted, and its current row is then the answer.
    if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || !m_dm.tSectii.isActive() || m_dm.tSectii.isEmpty())
        return std::nullopt;
    return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
}

void TfMeniuPrezenta::JvXPButton1Click()
{
    const std::optional<qlonglong> s = sectia();
    if (!s)
        return;
    // Moves `tSectii` to the chosen section as a side effect; a closed table or an unknown id only
    // leaves the name empty.
    const QString name = m_dm.tSectii.isActive() && m_dm.tSectii.locate(QStringLiteral("id"), *s)
                             ? m_dm.tSectii[QStringLiteral("denumire")].asString()
                             : QString();
    m_pontaj.deschide(*s, name);
}

// The section is asked for even when `fisaPrezenta` is unset; the answer is then dropped.
void TfMeniuPrezenta::JvXPButton2Click()
{
    const std::optional<qlonglong> s = sectia();
    if (s && fisaPrezenta)
        fisaPrezenta(*s);
}

void TfMeniuPrezenta::JvXPButton3Click()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    TqrListaCausala r;
    // The company name comes from the current `tMonitor` row, with `dm.firma` as the fallback when
    // that table is closed or empty.
    const QString firma = m_dm.tMonitor.isActive() && !m_dm.tMonitor.isEmpty()
                              ? m_dm.tMonitor[QStringLiteral("numefirma")].asString()
                              : m_dm.firma.numefirma;
    // Month 1 reads element 1 of `numeLuni`, so element 0 is never used here. The range test keeps
    // the index between 1 and 12.
    const QString luna = m_dm.luna >= 1 && m_dm.luna <= 12 ? m_dm.numeLuni[size_t(m_dm.luna)] : QString::number(m_dm.luna);
    r.umple(firma, QStringLiteral("Luna %1 %2").arg(luna).arg(m_dm.anul), prezentaPeCausale(*company));
    if (arata)
        arata(r);
    else if (fVextorPreview)
        fVextorPreview->ArataRaport(&r);
}

void TfMeniuPrezenta::JvXPButton4Click()
{
    rules::deschideCoduriPrezenta(m_extra);
    fCausale->exec();
}

void TfMeniuPrezenta::JvXPButton12Click()
{
    // the person of the sheet's current row, or the current employee when no sheet is open
    DataSet &sheet = m_extra.tPrezenta;
    DataSet &p = m_dm.tPersonal;
    // Stays zero when neither dataset has a row, which ends the slot below.
    qlonglong idpers = 0;
    if (sheet.isActive() && !sheet.isEmpty())
        idpers = sheet[QStringLiteral("idpers")].asLargeInt();
    else if (p.isActive() && !p.isEmpty())
        idpers = p[QStringLiteral("id")].asLargeInt();
    if (idpers == 0 || !repartizareCentre)
        return;
    DataSet &centre = m_extra.tCentreCost;
    DataSet &split = m_extra.tRepartizare_centre;
    // Must be declared before the tables are opened: if opening fails halfway, the unwinding still
    // closes both.
    struct CloseBoth {
        DataSet &a, &b;
        ~CloseBoth()
        {
            reported([this] {
                a.close();
                b.close();
            });
        }
    } closeBoth{centre, split};
    rules::deschideCentreCost(m_extra);
    // Keeps the current employee in step with the id passed on. With `tPersonal` closed, the
    // callback gets the id alone.
    if (p.isActive())
        p.locate(QStringLiteral("id"), idpers);
    repartizareCentre(idpers);
    done(mrOk);
}

} // namespace zv::timesheet
