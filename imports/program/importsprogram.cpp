/*
 * Builds the modules menu and carries out the exports, imports and the social-aid statement behind
 * its keys. `createMenu` makes the menu and its windows once and binds each key either to a window
 * or to a method of this class. Those methods follow one pattern: ask the user first and leave
 * quietly on a refusal, then take the open company, then work under a wait cursor. Failures are
 * thrown as exceptions to the caller. The choosers are replaceable functions, so the same steps
 * can run without the dialogs.
 */
#include "importsprogram.h"

#include <boundedfile.h>
#include "modulpreluari.h"

#include <programpaths.h>

#include <forms/tfmodule.h>
#include <forms/tfpreluaredateexterne.h>
#include <forms/tfselcampuri.h>
#include <forms/tfajutorsocial.h>
#include <forms/tfcoasigurati_sociali.h>
#include <forms/tfmodulajutorsocial.h>
#include <forms/tfstatsocial.h>
#include <qrstatsocial.h>

#include <ajutorsocial.h>
#include <define.h>
#include <uvextorpreview.h>

#include <exportsalarizare.h>
#include <fisiercar.h>
#include <preluaremin.h>
#include <preluareprezenta.h>
#include <inifile.h>
#include <messageboxes.h>

#include <forms/payrolleditors.h>
#include <forms/tfactualizarelocuri.h>
#include <forms/tfselsporuri.h>
#include <forms/tfselsporuri.h>
#include <programparts.h>

#include <loadbackground.h>
#include <lookdialog.h>
#include <tfdda.h>
#include <tfsectiiconventii.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::imports {

// A second pointer to the menu that `createMenu` makes, not an owner; `registerImports` adds an
// end-of-program step that sets it back to null.
TfModule *fModule = nullptr;

namespace {

/// The windows of other folders that the menu opens by object name; a second name is one the
/// window may be registered under.
struct Opened {
    const char *objectName;
    const char *alias;
};
// `createMenu` stores each window under its first name, even when the alias was the one that
// matched.
const Opened kOpened[] = {
    {"fdda", nullptr},
    {"fSectiiConventii", nullptr},
    {"fGrila", nullptr},
    {"fTrepteIerarhice", nullptr},
    {"fModulPreluari", nullptr},
    {"fPreluareDateExterne", "fImportDate"},
};

// A null pointer or a widget that is no dialog is passed over, so a key whose window nobody makes
// does nothing.
void showModal(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->exec();
}

// Opens a closed table and leaves it open for whoever reads it next.
bool hasRows(zv::data::DataSet &t)
{
    if (!t.isActive())
        t.open();
    return !t.isEmpty();
}

} // namespace

ImportsProgram::ImportsProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra)
{
    // The clerk's choice of fields is written back into the catalogue: the clerk's own copy in the
    // settings folder, made from the program's shipped one (which an installation cannot write).
    exportIni = zv::rtl::settingsFile(QStringLiteral("export.ini"));
    zv::rtl::copyWhenMissing(zv::rtl::defaultFile(QStringLiteral("Data/export.ini")), exportIni);
    appIni = zv::rtl::settingsFile(QStringLiteral("app.ini"));
    // `m_menu` is read when the dialog opens, not here, so the menu becomes the parent although it
    // does not exist yet at construction.
    chooseFolder = [this](const QString &last) -> std::optional<QString> {
        const QString f = QFileDialog::getExistingDirectory(m_menu, QStringLiteral("Alegeti directorul"), last);
        if (f.isEmpty())
            return std::nullopt;
        return f;
    };
    chooseFile = [this]() -> std::optional<QString> {
        const QString f = QFileDialog::getOpenFileName(m_menu, QStringLiteral("Alegeti fisierul"), m_lastFolder,
                                                       QStringLiteral("Fisiere text (*.txt);;Toate fisierele (*)"));
        if (f.isEmpty())
            return std::nullopt;
        return f;
    };
}

// Defined here because the header only declares the classes held by `unique_ptr`, and their
// destruction needs the full types.
ImportsProgram::~ImportsProgram() = default;

// `parts` counts only in the first call; later calls return the object already made.
PreluariProgram &ImportsProgram::preluari(zv::core::ProgramParts &parts)
{
    if (!m_preluari)
        m_preluari = std::make_unique<PreluariProgram>(m_dm, m_extra, parts);
    return *m_preluari;
}

TfModule *ImportsProgram::menu() const { return m_menu; }

// An unset chooser counts as Cancel. Cancel keeps the remembered folder, and a choice becomes the
// starting point of the next folder dialog and of the file dialog.
std::optional<QString> ImportsProgram::folder()
{
    const std::optional<QString> f = chooseFolder ? chooseFolder(m_lastFolder) : std::nullopt;
    if (f)
        m_lastFolder = *f;
    return f;
}

namespace {

/// The open company, or a Romanian failure.
zv::core::Company openCompany(Tdm &dm)
{
    std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma.");
    return *c;
}

// Qt stacks override cursors, so each set needs exactly one restore; the destructor gives it on
// early returns and exceptions too.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void reportMissing(const RezultatExport &r)
{
    if (!r.coloaneLipsa.isEmpty())
        zv::ui::showMessage(QStringLiteral("Coloanele urmatoare lipsesc din datele unor sectii si au fost lasate goale: %1")
                                .arg(r.coloaneLipsa.join(QStringLiteral(", "))));
}

} // namespace

// Fields are chosen first, then the folder; Cancel at either step ends before the export starts.
void ImportsProgram::exportSalarizare()
{
    // The pointer is also null after the menu has destroyed its dialog, and then a new one is
    // made.
    if (!m_selcampuri)
        m_selcampuri = new Tfselcampuri(exportIni, m_menu);
    if (m_selcampuri->exec() != 1)
        return;
    const std::optional<QString> target = folder();
    if (!target)
        return;
    const zv::core::Company company = openCompany(m_dm);
    // Read only after the dialog has closed, since the dialog writes the clerk's choice into this
    // same file.
    const CatalogExport catalog = CitesteCatalog(IniFile(exportIni));
    WaitCursor wait;
    reportMissing(ExportSalarizare(company, catalog, int(m_dm.sortareListe), *target));
}

// Fills the statement for the work month and hands it to the preview. The month's own text goes
// under the totals when there is one; the signatories are queried only when that text is empty.
void ImportsProgram::printStatement()
{
    const zv::core::Company company = openCompany(m_dm);
    zv::data::DataSet &p = m_dm.tParametrii;
    if (!p.isActive())
        p.open();
    p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    const bool onMonth = !p.isEmpty();
    const QString text = onMonth ? p[QStringLiteral("text")].asString() : QString();
    QList<std::optional<SemnatarSocial>> signatories;
    if (text.isEmpty()) {
        // the signatories of the statements and the employees they point at
        const zv::db::PgResult r = company.db().exec(
            QStringLiteral("select p.id is not null, p.functia, p.nume, p.prenume from %1 r left join %2 p on p.id = r.idpers"
                           " where r.declaratie = '0' order by r.id")
                .arg(company.table(QStringLiteral("responsabili")), company.table(QStringLiteral("personal"))));
        // PostgreSQL sends a true boolean as the text "t".
        for (int i = 0; i < r.rowCount(); ++i)
            signatories << (r.text(i, 0) == QLatin1String("t") ? std::optional(SemnatarSocial{r.text(i, 1), r.text(i, 2), r.text(i, 3)})
                                                                : std::nullopt);
    }
    if (!m_statement)
        m_statement = std::make_unique<TqStatSocial>();
    // The month number is itself the index, so month 3 reads `numeLuni[3]`; a number outside 1 to
    // 12 gives an empty name instead of a read outside the months.
    const QString month = m_dm.luna >= 1 && m_dm.luna <= 12 ? m_dm.numeLuni[size_t(m_dm.luna)] : QString();
    m_statement->umple(RanduriStatSocial(company), m_dm.firma.numefirma, PerioadaStatSocial(month, m_dm.anul),
                       onMonth ? p[QStringLiteral("procent_social")].asString() : QString(), SubsolStatSocial(text, signatories));
    // Without a preview window the statement is filled but not shown.
    if (fVextorPreview)
        fVextorPreview->ArataRaport(m_statement.get());
}

void ImportsProgram::exportCar()
{
    const std::optional<qlonglong> type = chooseDeduction ? chooseDeduction() : std::nullopt;
    if (!type)
        return;
    const zv::core::Company company = openCompany(m_dm);
    QList<QByteArray> lines;
    {
        // The inner block ends the wait cursor before the folder dialog opens.
        WaitCursor wait;
        lines = LiniiExportCar(company, *type);
    }
    const std::optional<QString> target = folder();
    if (!target)
        return;
    ScrieCar(*target, lines);
}

// The file is read and parsed before the company is taken, so a file that cannot be read stops the
// import before it touches any data.
void ImportsProgram::importCar()
{
    const std::optional<qlonglong> type = chooseDeduction ? chooseDeduction() : std::nullopt;
    if (!type)
        return;
    const std::optional<QString> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path || path->isEmpty())
        return;
    // The read is limited to `kMaxTextFileBytes`; its error text becomes the exception's message.
    const zv::rtl::FileRead file = zv::rtl::readBoundedFile(*path, zv::rtl::kMaxTextFileBytes);
    if (!file.ok())
        throw std::runtime_error(file.error.toStdString());
    const QList<LinieCitita> lines = CitesteLiniiCar(file.bytes);
    const zv::core::Company company = openCompany(m_dm);
    WaitCursor wait;
    ImportCar(company, *type, lines);
}

void ImportsProgram::preluareMin()
{
    if (!m_dm.tolvina)
        return;
    if (zv::ui::messageDlg(QStringLiteral("Preluati din min.dbf ?"), zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) !=
        zv::ui::Answer::Yes)
        return;
    // Anything but Yes means without yield here; unlike the question before it, this one does not
    // cancel the import.
    const bool yield = zv::ui::messageDlg(QStringLiteral("Calculati randament ?"), zv::ui::MsgType::Confirmation,
                                          zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes;
    const QString folder = IniFile(appIni).readString(QStringLiteral("Configurari"), QStringLiteral("Mindbf"), QString());
    const zv::core::Company company = openCompany(m_dm);
    WaitCursor wait;
    // The file is read in full, for the company's month and year, before `PreiaMin` begins,
    // because arguments are evaluated before the call.
    const RezultatPreluareMin r = PreiaMin(company, CitesteMinDbf(folder, company.luna(), company.anul()), yield);
    if (!r.faraOrePeZi.isEmpty())
        zv::ui::showMessage(QStringLiteral("Nu au fost preluati, pentru ca nu au ore pe zi: %1").arg(r.faraOrePeZi.join(QStringLiteral(", "))));
}

void ImportsProgram::ConecteazaPrezenta()
{
    m_pontaj.ConecteazaPrezenta(appIni, [](const QString &text) { zv::ui::showMessage(text); });
}

void ImportsProgram::preluarePrezenta()
{
    if (zv::ui::messageDlg(QStringLiteral("Preluati prezenta?"), zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) !=
        zv::ui::Answer::Yes)
        return;
    ConecteazaPrezenta();
    // `ConecteazaPrezenta` has already been given the means to show its message, so nothing more
    // is said here.
    if (!m_pontaj.sursa || !m_pontaj.sursa->deschisa())
        return;
    // Closes the time-clock source on every way out, including an exception from `openCompany` or
    // from the rebuilding itself.
    struct Inchide {
        SursaPontaj &s;
        ~Inchide() { s.inchide(); }
    } inchide{*m_pontaj.sursa};
    const zv::core::Company company = openCompany(m_dm);
    WaitCursor wait;
    const RezultatPrezenta r =
        RefacePrezenta(company, *m_pontaj.sursa, m_dm.tParametrii[QStringLiteral("zilelucratoare")].asInteger());
    if (!r.erori.isEmpty())
        zv::ui::showMessage(QStringLiteral("Prezenta a fost preluata; nu au fost luate in calcul: %1").arg(r.erori.join(QStringLiteral("; "))));
}

void ImportsProgram::exportCumulat()
{
    const std::optional<QString> target = folder();
    if (!target)
        return;
    const zv::core::Company company = openCompany(m_dm);
    WaitCursor wait;
    PasiExport pasi;
    // Lets the windows repaint during a long export. User input is held back, so no key of the
    // menu can start a second operation in the middle of this one.
    pasi.laSectie = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    ExportCumulat(company, *target, pasi);
}

// `owner` counts only when the window is made; if Qt has destroyed it with its owner, the next
// call makes a new one.
QWidget *ImportsProgram::preluareDateExterne(QWidget *owner)
{
    if (!m_preluareDateExterne)
        m_preluareDateExterne = new TfPreluareDateExterne(m_dm, appIni, owner);
    return m_preluareDateExterne;
}

// Null both for a name never stored and for a window destroyed since, as the map holds guarded
// pointers.
QWidget *ImportsProgram::window(const QString &objectName) const
{
    const auto it = m_windows.find(objectName);
    return it == m_windows.end() ? nullptr : it->second.data();
}

// Makes the menu, then the windows under it, then the key bindings that use them. The bindings
// keep references to `parts` and to this object, so both must outlive the menu. A second call
// returns the existing menu and ignores its arguments.
TfModule *ImportsProgram::createMenu(QWidget *owner, zv::core::ProgramParts &parts)
{
    if (m_menu)
        return m_menu;
    ModuleServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.loadBackground = [this](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    // The services are functions, so the menu sees the value of the moment it asks, not the one at
    // creation.
    services.tolvina = [this] { return m_dm.tolvina; };
    // Gives 0 while the parameters are closed or empty.
    services.tipSalarizare = [this] {
        return m_dm.tParametrii.isActive() && !m_dm.tParametrii.isEmpty()
                   ? m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger()
                   : 0;
    };
    services.employeeActions = [&parts] { parts.showEmployeeActions(); };
    m_menu = new TfModule(std::move(services), owner);
    fModule = m_menu;
    TfModule &menu = *m_menu;
    m_selcampuri = new Tfselcampuri(exportIni, m_menu);

    // The windows of other folders: made once under the menu, by the folder that builds them.
    for (const Opened &o : kOpened) {
        const QString name = QString::fromLatin1(o.objectName);
        // The window's own name is tried first and the alias only when that is not registered. A
        // missing or empty factory stores null, which `showModal` later ignores.
        auto factory = parts.windows.find(name);
        if (factory == parts.windows.end() && o.alias)
            factory = parts.windows.find(QString::fromLatin1(o.alias));
        QWidget *w = factory != parts.windows.end() && factory->second ? factory->second(&menu) : nullptr;
        m_windows[name] = w;
    }
    // This window goes under `owner`, while the others made here go under the menu.
    if (const auto centres = parts.windows.find(QStringLiteral("fActualizare_CentreCost")); centres != parts.windows.end())
        m_windows[QStringLiteral("fActualizare_CentreCost")] = centres->second(owner);
    if (const auto picker = parts.windows.find(QStringLiteral("fSelSectiiConventii")); picker != parts.windows.end())
        m_windows[QStringLiteral("fSelSectiiConventii")] = picker->second(&menu);
    // The window is looked up at each key press, so one destroyed meanwhile is found as null. Only
    // the pointer `name` is kept, so callers must pass string literals.
    const auto opens = [this](const char *name) {
        return [this, name] { showModal(window(QString::fromLatin1(name))); };
    };

    // '1': the social-aid menu with its three windows
    m_social = new TfModulAjutorSocial([](const QString &text) { zv::widgets::showInBanner(text); },
                                       [this](QLabel *image) {
                                           try {
                                               LoadBackground(m_dm, image);
                                           } catch (const std::exception &) {
                                           }
                                       },
                                       m_menu);
    // Qt's parent chain owns these dialogs: the dependant's under the beneficiaries', and that one
    // under the social-aid menu. The plain pointers captured below therefore stay valid as long as
    // that menu does.
    auto *beneficiaries = new TfAjutorSocial(m_dm, m_social);
    auto *dependant = new TfCoasigurati_sociali(&m_dm.sCoasigurari_sociali, IsValidFiscalCode,
                                                [](const QString &text) { zv::ui::showMessage(text); }, beneficiaries);
    beneficiaries->editeazaCoasigurat = [dependant] { return dependant->exec(); };
    beneficiaries->selecteazaCasa = [&parts](const QString &text) {
        return parts.selecteazaCasa ? parts.selecteazaCasa(text) : QString();
    };
    auto *amounts = new TfStatSocial(m_dm, m_social);
    m_social->open[0] = [beneficiaries] { beneficiaries->exec(); };
    m_social->open[1] = [amounts] { amounts->exec(); };
    m_social->open[2] = [this] { printStatement(); };
    // the deduction type of the mutual-aid fund's file ('G', 'H'), whichever key comes first
    if (!chooseDeduction) {
        auto *deductions = new zv::personnel::TfSelRetineri(m_dm, m_menu);
        chooseDeduction = [this, deductions]() -> std::optional<qlonglong> {
            // The chosen type is the row on which the dialog leaves `tRetineri`; a closed or empty
            // table counts as Cancel.
            if (deductions->exec() != 1 || !m_dm.tRetineri.isActive() || m_dm.tRetineri.isEmpty())
                return std::nullopt;
            return m_dm.tRetineri[QStringLiteral("id")].asLargeInt();
        };
    }
    menu.open['1'] = [this] { m_social->exec(); };
    menu.open['3'] = [this] { exportSalarizare(); };
    menu.open['D'] = [this] { exportCumulat(); };
    menu.open['G'] = [this] { exportCar(); };
    menu.preluareMin = [this] { preluareMin(); };
    menu.preluarePrezenta = [this] { preluarePrezenta(); };
    menu.open['H'] = [this] { importCar(); };
    // Unlike `opens`, this asks `parts` for the window at each press and does not use `m_windows`.
    const auto shows = [&parts, owner](const char *name) {
        return [&parts, owner, name] { showModal(parts.window(QString::fromLatin1(name), owner)); };
    };
    menu.open['2'] = shows("fTicheteEcran");
    menu.open['7'] = shows("fCarduri");
    menu.open['6'] = shows("fModulDud13");
    menu.open['C'] = shows("fActualizareLocalitati");
    menu.open['I'] = opens("fActualizare_CentreCost");
    menu.open['F'] = opens("fSectiiConventii");
    menu.open['5'] = opens("fModulPreluari");
    menu.open['A'] = opens("fPreluareDateExterne");
    menu.functii = shows("fFunctii");
    menu.grila = opens("fGrila");
    menu.trepteIerarhice = opens("fTrepteIerarhice");
    // 'E': the section is picked here, once (the picker stands on the section current), and the
    // contracts' screen shows the persons of that section, asking nothing more.
    menu.open['E'] = [this] {
        ConventiiFlow flow{m_dm.tdda, false, false, {}, {}};
        // Closed or empty parameters count as not using the sections.
        flow.folosesc = m_dm.tParametrii.isActive() && !m_dm.tParametrii.isEmpty() &&
                        m_dm.tParametrii[QStringLiteral("folosescsectiiconventii")].asBoolean();
        flow.existaSectii = hasRows(m_dm.tSectiiConventii);
        // Both functions below hold a reference to this local, so they may be called only until
        // `DeschideConventii` returns.
        std::optional<qlonglong> aleasa;
        flow.pickSection = [this, &aleasa]() -> std::optional<qlonglong> {
            auto *picker = qobject_cast<zv::documents::TfSelSectiiConventii *>(window(QStringLiteral("fSelSectiiConventii")));
            if (!picker || picker->exec() != zv::documents::TfSelSectiiConventii::mrOk)
                return std::nullopt;
            aleasa = picker->aleasa();
            return aleasa;
        };
        // `aleasa` is still empty when no section was picked, and it is passed on as such. A
        // window of another type is just shown, without a section.
        flow.showContracts = [this, &aleasa] {
            QWidget *w = window(QStringLiteral("fdda"));
            if (auto *contracte = qobject_cast<zv::documents::Tfdda *>(w))
                contracte->execPeSectia(aleasa);
            else
                showModal(w);
        };
        DeschideConventii(std::move(flow), m_menu->idSectieConventii);
    };
    return m_menu;
}

} // namespace zv::imports
