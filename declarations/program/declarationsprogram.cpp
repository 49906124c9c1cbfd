/*
 * Creates the declarations menu and its dialogs under one owner window and connects them to the
 * data module. The forms receive structs of callbacks, which read the module when they are called,
 * so a change of company or month made after creation is seen. The forms are stored by button
 * index in m_forms, and only then are the menu's open actions filled, because those actions copy
 * the stored pointers. Forms that depend on the second data module are created only when it
 * exists.
 */
#include "declarationsprogram.h"

#include <savefolders.h>

#include <programpaths.h>
#include <forms/sanatateactiuni.h>
#include <forms/tfcumulfirme.h>
#include <forms/tfdecitm.h>
#include <forms/tfdirectoarecumul.h>
#include <forms/tfpensii.h>
#include <forms/tfpersrec.h>
#include <forms/tfsanatate.h>
#include <forms/tfsomaj.h>
#include <forms/tfrectificativa.h>
#include <tfconcediirectificate.h>
#include <menu/tfraportari.h>

#include <define.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <ud100.h>
#include <obligatiidb.h>
#include <udeclunica.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <uvextorpreview.h>

#include <company.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zv::declarations {

namespace {

/// The folder dialog of the declarations' saves; nullopt when cancelled.
std::function<std::optional<QString>()> alegeDosar(QWidget *owner)
{
    // The owner is captured as a plain pointer, so the returned function must not be called after
    // that window is gone. An empty path from the dialog becomes nullopt, which gives the forms
    // one test for a cancelled choice.
    return [owner]() -> std::optional<QString> {
        const QString folder = zv::widgets::chooseSaveFolder(owner, QStringLiteral("Alegeti directorul"), QStringLiteral("declaratii"));
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    };
}

void arataRaport(zv::report::Report &report)
{
    // Without a preview window the call does nothing, and the caller is not told.
    if (fVextorPreview)
        fVextorPreview->ArataRaport(&report);
}

QString dosarSabloane() { return QDir(zv::rtl::defaultsFolder()).filePath(QStringLiteral("Data")); }

} // namespace

// The module is kept by reference and the callbacks made in createForms reach it through this
// object, so both have to outlive the forms.
DeclarationsProgram::DeclarationsProgram(Tdm &dm) : m_dm(dm) {}

// Defined here, where ActiuniSanatate is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DeclarationsProgram::~DeclarationsProgram() = default;

TfDirectoareCumul *DeclarationsProgram::directoareCumul() const { return m_directoareCumul; }



void DeclarationsProgram::createForms(QWidget *owner, std::function<void()> employeeActions)
{
    // The menu pointer is the mark that the forms exist. Being a QPointer it turns null if the
    // menu is deleted with its owner, and a later call then builds everything again.
    if (m_menu)
        return;
    RaportariServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.loadBackground = [this](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    services.selectSection = [this]() -> std::optional<qlonglong> {
        // The order of the tests matters: the dialog must exist before it is run, and the current
        // row is read only after an accepted choice from a list that has rows.
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    services.employeeActions = std::move(employeeActions);
    m_menu = new TfRaportari(m_dm, std::move(services), owner);

    SomajServices somaj;
    somaj.company = [this] { return m_dm.company(); };
    somaj.faraSumeNule = [this] { return m_dm.declaratieSomajSumeNule; };
    somaj.asiguratUnic = [this] { return m_dm.asiguratUnicLaSomaj; };
    somaj.gablen = [this] { return m_dm.gablen; };
    somaj.ordonare = [this] { return int(m_dm.sortareListe); };
    somaj.dosarSabloane = dosarSabloane;
    somaj.alegeDosar = alegeDosar(owner);
    somaj.arataRaport = arataRaport;
    m_forms[0] = new TfSomaj(std::move(somaj), owner);
    PensiiServices pensii;
    pensii.company = [this] { return m_dm.company(); };
    pensii.faraInvoiri = [this] { return m_dm.tolvina && m_dm.gablen; };
    pensii.dosarSabloane = dosarSabloane;
    pensii.alegeDosar = alegeDosar(owner);
    pensii.arataRaport = arataRaport;
    m_forms[1] = new TfPensii(std::move(pensii), owner);
    // Without the second data module this slot stays null. The menu action then does nothing, and
    // the health actions further down are not created either.
    if (extra_dm)
        m_forms[2] = new TfSanatate(m_dm, *extra_dm, owner);
    DecItmServices itm;
    itm.company = [this] { return m_dm.company(); };
    itm.ordonare = [this] { return int(m_dm.sortareListe); };
    // The names are indexed by the month number itself, so the range is tested first: 0 or 13
    // gives an empty text instead of a read outside the months.
    itm.numeLuna = [this](int luna) { return luna >= 1 && luna <= 12 ? m_dm.numeLuni[size_t(luna)] : QString(); };
    itm.alegeDosar = alegeDosar(owner);
    itm.arataRaport = arataRaport;
    m_forms[3] = new TfDecItm(std::move(itm), owner);
    auto *persRec = new TfPersRec(m_dm, [this] { return m_dm.company(); }, owner);
    // The certificates to correct: the person's certificates of the month in their picker (a
    // program without the second data module has none to pick).
    QDialog *certificates =
        extra_dm ? new TfConcediiRectificate(extra_dm->qConcediiMedicale, [this] { return m_dm.company(); }, owner) : nullptr;
    persRec->fRectificativa->alegeConcedii = [this, certificates] {
        if (!extra_dm || !certificates)
            return;
        zv::data::Query &q = extra_dm->qConcediiMedicale;
        // The query is closed before the parameter is set and opened after it, so that the dialog
        // lists the current person's certificates and not those of the person opened before.
        q.close();
        q.paramByName(QStringLiteral("idpers")).setValue(m_dm.tPersonal[QStringLiteral("id")].asLargeInt());
        q.open();
        try {
            certificates->exec();
        } catch (...) {
            // The query belongs to the shared module, so it is closed on the error path as well
            // before the exception goes on.
            q.close();
            throw;
        }
        q.close();
    };
    m_forms[4] = persRec;
    // Button 6, the tax sheets' window, is set by the program's wiring (taxsheets is a later folder).
    CumulServices cumul;
    cumul.dosare = [this]() -> QStringList {
        QStringList folders;
        if (const std::optional<zv::core::Company> c = m_dm.company()) {
            const zv::db::PgResult r =
                c->db().exec(QStringLiteral("select denumire from %1 order by id").arg(c->table(QStringLiteral("directoare"))));
            for (int i = 0; i < r.rowCount(); ++i)
                folders << r.text(i, 0).trimmed();
        }
        return folders;
    };
    cumul.alegeDosar = alegeDosar(owner);
    cumul.arataRaport = arataRaport;
    cumul.dosarSabloane = dosarSabloane;
    cumul.viramente = [] { return zv::rtl::dataFile(QStringLiteral("Data/viramente.dbf"), true); };
    cumul.numeLuna = [this](int luna) { return luna >= 1 && luna <= 12 ? m_dm.numeLuni[size_t(luna)] : QString(); };
    cumul.dataPeListe = [this] { return m_dm.dataPeListe; };
    m_cumulFirme = new TfCumulFirme(m_dm, std::move(cumul), owner);
    m_forms[6] = m_cumulFirme;
    // A cast from a null slot gives null, so this block also covers the case where the health form
    // was not created.
    if (auto *health = qobject_cast<TfSanatate *>(m_forms[2].data())) {
        SanatateServices s;
        s.alegeDosar = alegeDosar(owner);
        s.arataRaport = arataRaport;
        s.dosarSabloane = dosarSabloane;
        s.dosarSabloaneDocumente = [this] { return QDir(m_dm.folder()).filePath(QStringLiteral("Data")); };
        s.dosarDocumente = [] { return zv::rtl::documentsFolder(); };
        m_actiuniSanatate = std::make_unique<ActiuniSanatate>(*health, m_dm, std::move(s));
    }
    m_d100 = new zv::budget::Tfd100(m_dm, owner);
    m_d100->initializeazaListaD100 = [this] { // the period's list, the one the single declaration fills
        // The copy has its dots removed, so "abc." becomes "abc", while the module's own schema
        // text stays as it is.
        zv::d112::initializeazaObligatii(m_dm.db, QString(m_dm.schema).remove(QLatin1Char('.')), {m_dm.luna, m_dm.anul});
    };
    m_forms[7] = m_d100;
    // Takes the value the global pointer has at this moment; a form assigned to it later does not
    // reach this slot.
    m_forms[8] = zv::d112::fDeclUnica;

    // Each action holds its own QPointer copy, so a deleted form is simply not opened. Slot 5 is
    // still empty here, and filling it later would not change the action already made; its entry
    // in open has to be replaced.
    for (int i = 0; i < 7; ++i)
        m_menu->open[size_t(i)] = [form = m_forms[size_t(i)]] {
            if (form)
                form->exec();
        };
    m_menu->open[7] = [d100 = m_d100] {
        if (d100)
            zv::budget::ArataDeclaratia(*d100);
    };
    m_menu->open[8] = [] { zv::d112::ArataDeclaratiaUnica(); };
    m_directoareCumul = new TfDirectoareCumul(m_dm, owner);
}

} // namespace zv::declarations
