/*
 * Builds the administration menu and its forms once and ties each menu key to a form or to an
 * operation. The operations themselves, such as the seniority percentages, the indexing of
 * salaries, the accounting notes, backup and restore, are functions called from here: each method
 * gathers the company, the flags and the callbacks they need, then brings the data module's open
 * tables up to date. The forms and methods share one `Tdm`, whose month, year and tables they all
 * read. createForms has to run before the methods that use `m_note` or `m_procentIndexare`; backup
 * and restore also accept a missing menu.
 */
#include "adminprogram.h"

#include <bzip2.h>
#include <bzip2window.h>
#include <tfaspecttematici.h>
#include <tfinstalareaplicatie.h>
#include <tfparametrii.h>
#include <tftextstat.h>
#include <tfoperatiispeciale.h>
#include <notecontabile.h>
#include <tfnote.h>
#include <asteptati.h>
#include <atentie.h>
#include <inifile.h>
#include <tfconfigurari.h>
#include <tfintegritate.h>
#include <tfsigla.h>
#include <indexare.h>
#include <tfprocentindexare.h>
#include <tftransevechime.h>
#include <vechime.h>
#include <tfzile.h>
#include <tfutilizatori.h>
#include <tfsarbatori.h>

#include <forms/payrolleditors.h>
#include <followups.h>

#include <define.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <messageboxes.h>
#include <udm.h>
#include <workingfolder.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <uceresalariat.h>
#include <uceresectii.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace zv::admin {

namespace {

// Cuts the one dot that may end the schema's prefix: "firma." gives "firma", and a name without it
// is returned unchanged.
QString schemaName(const Tdm &dm)
{
    return dm.schema.endsWith(QLatin1Char('.')) ? dm.schema.chopped(1) : dm.schema;
}

} // namespace

AdminProgram::AdminProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra) {}

// The form is made at the first request. Later calls return the same one and ignore their `owner`.
QDialog *AdminProgram::integritate(QWidget *owner)
{
    if (!m_integritate)
        m_integritate = new TfIntegritate(m_dm, owner);
    return m_integritate;
}

// A second call does nothing, its hooks included, so the first caller's hooks stay in force. The
// forms are handed to `owner` as their parent.
void AdminProgram::createForms(QWidget *owner, AdminHooks hooks)
{
    if (m_menu)
        return;
    // `hooks` is moved from here, so everything below reads `m_hooks`.
    m_hooks = std::move(hooks);
    OperatiiSpecialeServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    // The background is only decoration: when it cannot be loaded, the error is dropped and the
    // menu opens without it.
    services.loadBackground = [this](QLabel *image) {
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    // Read at each call, not copied now, so the menu follows a right that changes after the forms
    // are built.
    services.administrare = [this] { return m_dm.dreptAdministrare; };
    services.employeeActions = m_hooks.employeeActions;
    m_menu = new TfOperatiiSpeciale(std::move(services), owner);

    // Asked anew each time as well, so the form works on the company open at that moment.
    const auto company = [this] { return m_dm.company(); };
    const auto warn = [](const QString &text) { zv::ui::showMessage(text); };
    auto *funds = new zv::personnel::TfCaseSanatate(m_dm, company, warn, owner);
    // Turns a menu key into its place in `open`, so the assignments below may stand in any order.
    // The key must be one that the menu has.
    const auto at = [](char key) { return size_t(TfOperatiiSpeciale::indexOf(key)); };
    m_menu->open[at('4')] = [funds] { funds->exec(); };

    InstalareServices instalare;
    instalare.refreshPanels = m_hooks.refreshPanels;
    // The shell ends the program and starts it again once its settings are written.
    instalare.restart = m_hooks.restart;
    auto *sigla = new TfSigla(m_dm.tParametrii, {}, owner);
    instalare.sigla = [sigla] { sigla->exec(); };
    auto *companyData = new TfInstalareAplicatie(m_dm, std::move(instalare), owner);
    m_menu->open[at('1')] = [companyData] { companyData->exec(); };
    auto *zile = new TfZile(m_dm.tzilelucratoare, owner);
    m_menu->open[at('3')] = [zile] { zile->exec(); };
    auto *textStat = new TfTextStat(m_dm.tPersonal, m_dm.tresponsabili, m_extra.qTextStat, m_dm.tParametrii,
                                    zv::core::workingFolder(m_dm), owner);
    ParametriiServices parametrii;
    // No section is returned when there is no picker, when it is cancelled or when there are no
    // sections. Otherwise the choice is the row on which the picker left `tSectii`.
    parametrii.selectSection = [this]() -> std::optional<qlonglong> {
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    // One window serves both lists of signatories, so the kind is set before each opening.
    parametrii.showSignatories = [textStat](int tipLista) {
        textStat->tipLista = tipLista;
        textStat->exec();
    };
    parametrii.importRunning = [] { return zv::personnel::importRunning(); };
    auto *params = new TfParametrii(m_dm, std::move(parametrii), owner);
    // Keeps the action of that button callable without opening the form.
    m_parametriImpliciti = [params] { params->JvXPButton4Click(); };
    m_menu->open[at('2')] = [params] { params->exec(); };
    auto *aspect = new TfAspectTematici(m_dm, owner);
    m_menu->open[at('0')] = [aspect] { aspect->exec(); };
    auto *transe = new TfTranseVechime(m_dm, owner);
    m_menu->open[at('6')] = [transe] { transe->exec(); };
    m_menu->open[at('7')] = [this] { procentVechime(); };
    m_procentIndexare = new TfProcentIndexare(owner);
    integritate(owner);
    ConfigurariServices configurari;
    configurari.directoareCumul = m_hooks.directoareCumul;
    configurari.ordineSalarizare = m_hooks.salaryOrder;
    auto *options = new TfConfigurari(m_dm, std::move(configurari), owner);
    m_menu->open[at('A')] = [options] { options->exec(); };
    m_note = new TfNote(m_dm, owner);
    m_menu->open[at('9')] = [this] { configurareNote(); };
    m_menu->open[at('8')] = [this] { initializareNote(); };
    m_menu->open[at('D')] = [this] { indexareSalarii(); };
    m_menu->open[at('B')] = [this] { SalvareDate(false); };
    m_menu->open[at('C')] = [this] { restore(); };
    auto *users = new TfUtilizatori(m_dm, owner);
    m_menu->open[at('5')] = [users] { users->exec(); };
    // The legal holidays of the public calendar, the attendance's form.
    auto *sarbatori = new TfSarbatori(owner);
    fSarbatori = sarbatori;
    // The global pointer must not outlive the form. It is cleared only if it still points to this
    // one, so a form put there later is left alone; the captured pointer is compared and never
    // followed.
    QObject::connect(sarbatori, &QObject::destroyed, [sarbatori] {
        if (fSarbatori == sarbatori)
            fSarbatori = nullptr;
    });
    m_menu->open[at('S')] = [sarbatori] { sarbatori->exec(); };
    m_menu->open[at('E')] = m_hooks.tipuriNote;
}

void AdminProgram::procentVechime()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    // The callback may outlive the menu if the window is destroyed during the calculation; the
    // QPointer then turns null and the progress is skipped.
    QPointer<TfOperatiiSpeciale> menu = m_menu;
    const auto progres = [menu](int done, int total) {
        if (menu)
            menu->progres(done, total);
    };
    try {
        ProcentVechime(*company, zv::core::intrebariProgram(), progres);
    } catch (...) {
        // A failure ends like a success: the progress is brought to its end and the tables are
        // read again, and only then does the error go on to the caller.
        progres(1, 1);
        reopenAfterSeniority();
        throw;
    }
    progres(1, 1);
    reopenAfterSeniority();
}

// Only tables that are already open are touched; a closed one will read the new values when it is
// opened.
void AdminProgram::reopenAfterSeniority()
{
    // The employees and their bonuses as the recalculation left them.
    if (m_dm.tPersonal.isActive()) {
        m_dm.tPersonal.close();
        m_dm.tPersonal.open();
    }
    if (m_dm.tPersoaneSporuri.isActive())
        m_dm.tPersoaneSporuri.refresh();
}

void AdminProgram::indexareSalarii()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    IndexareServices services;
    // An empty result means that the user gave up. The percentage is passed on as typed, without
    // being converted here.
    services.procent = [this]() -> std::optional<QString> {
        if (m_procentIndexare->exec() != QDialog::Accepted)
            return std::nullopt;
        return m_procentIndexare->Edit1->text();
    };
    services.sectii = [] { return cereSectiiBifate(); };
    services.intrebari = zv::core::intrebariProgram();
    services.salariati = [this](qlonglong idsectie) -> std::optional<QList<qlonglong>> {
        // The person picker lists the section's employees only.
        zv::data::Table &employees = m_dm.tPersonal;
        // The picker works on the shared employees table, so its filter is borrowed: section 7
        // gives "idsectie = 7". The guard puts the former filter back after the picker has
        // returned its result, and also when it throws, so the other forms do not stay limited to
        // one section.
        const QString filter = employees.filter();
        const bool filtered = employees.filtered();
        employees.setFilter(QStringLiteral("idsectie = %1").arg(idsectie));
        employees.setFiltered(true);
        const auto restore = qScopeGuard([&] {
            employees.setFilter(filter);
            employees.setFiltered(filtered);
        });
        return cereSalariatiBifati();
    };
    IndexareSalarii(*company, m_dm.dreptAdministrare, services);
    if (m_dm.tSalarizare.isActive())
        m_dm.tSalarizare.refresh();
}

// Reads a yes/no column from the parameters of the open month, opening the table if needed. A
// missing month or a null value gives false. The search is made only in Browse state: during an
// edit or insert the cursor is not moved, and the value comes from the row being edited.
bool AdminProgram::monthFlag(const char *column)
{
    zv::data::DataSet &p = m_dm.tParametrii;
    if (!p.isActive())
        p.open();
    if (p.state() == zv::data::DataSetState::Browse && !p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul}))
        return false;
    const zv::data::Field &f = p[QString::fromLatin1(column)];
    return !f.isNull() && f.asBoolean();
}

void AdminProgram::configurareNote()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    // The text of the list depends on the month's flag and on the company, so the query is closed,
    // rewritten and opened at each use.
    m_dm.qNote.close();
    m_dm.qNote.setSql(textListaNote(*company, monthFlag("notedefalcate")));
    m_dm.qNote.open();
    m_note->exec();
}

void AdminProgram::initializareNote()
{
    // The company is tested first, so the question is not asked when there is none to work on.
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company || !zv::core::atentie(QStringLiteral("Doriti initializarea notelor contabile?")))
        return;
    // -1 stands for a prefix that cannot be read, because the company list is closed or empty.
    const int prefix = m_dm.tMonitor.isActive() && !m_dm.tMonitor.isEmpty() ? m_dm.tMonitor[QStringLiteral("prefix")].asInteger() : -1;
    const IniFile ini(m_dm.iniPath());
    initializeazaNote(*company, monthFlag("notedefalcate"), noteBugetare(monthFlag("neplatitor_tva"), prefix),
                      ini.readString(QStringLiteral("Configurari"), QStringLiteral("schemacontabilitate"), QString()));
    // The notes were rewritten outside these two datasets, so each one that is open is reopened to
    // show the new rows.
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&m_dm.tNote), static_cast<zv::data::DataSet *>(&m_dm.tNote_bugetare)})
        if (d->isActive()) {
            d->close();
            d->open();
        }
}

BackupOutcome AdminProgram::SalvareDate(bool automat)
{
    BackupSource source;
    source.db = &m_dm.db;
    source.schema = schemaName(m_dm);
    source.idFirma = m_dm.idFirma.toLongLong();
    source.luna = m_dm.luna;
    source.anul = m_dm.anul;
    source.folder = zv::core::workingFolder(m_dm);
    QWidget *parent = m_menu;
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    // The ending is added when it was not typed: "mai" becomes "mai.dud", while "mai.DUD" stays as
    // it is. As the name can still change after the dialog closes, the dialog's own question about
    // overwriting is switched off.
    services.chooseFile = [parent](const QString &proposed) -> std::optional<QString> {
        const QString f = QFileDialog::getSaveFileName(parent, QStringLiteral("Salvare baza de date"), proposed,
                                                       QStringLiteral("Arhiva Salarizare (*.dud)"), nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
        if (f.isEmpty())
            return std::nullopt;
        return f.endsWith(QLatin1String(".dud"), Qt::CaseInsensitive) ? f : f + QStringLiteral(".dud");
    };
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.processEvents = [] { QApplication::processEvents(); };
    // processEvents delivers clicks in the middle of the run; with the menu disabled, they cannot
    // start another operation from it. There may be no menu, hence the test.
    services.setEnabled = [parent](bool on) {
        if (parent)
            parent->setEnabled(on);
    };
    services.prepareCompressor = [parent](Tbzip2 &z) {
        z.Culoare = zv::widgets::dialogLook().culoareFundal;
        auto *window = new Bzip2Window(z, parent);
        // The progress window goes away together with the compressor. It is also the context of
        // the connection, so if it is destroyed first the function is not called. It is hidden at
        // once, while deleteLater waits for the event loop.
        QObject::connect(&z, &QObject::destroyed, window, [window] {
            window->hide();
            window->deleteLater();
        });
    };
    // The full name is needed: inside the class, plain `SalvareDate` would find this method
    // instead of the function that does the backup.
    const BackupOutcome outcome = zv::admin::SalvareDate(source, automat, services);
    // The progress texts went to the banner, so the menu's title is put back.
    if (m_menu)
        zv::widgets::showInBanner(m_menu->windowTitle());
    return outcome;
}

// Handed to the restore as a callback. Components with tag 2 are passed over. One that cannot be
// closed is named in a message and the loop goes on, so a single failure does not leave the rest
// open.
void AdminProgram::closeTables()
{
    for (const zv::core::SubstitutionRecord::Entry &e : m_dm.substitution.originaleTabele) {
        if (e.component->tag() == 2)
            continue;
        try {
            e.component->close();
        } catch (const std::exception &) {
            zv::ui::showMessage(QStringLiteral("Nu pot inchide ") + e.original.value(0));
        }
    }
}

void AdminProgram::afterRestore(const RestoredCompany &restored)
{
    // The month and year come first, because the steps below depend on them: February's length,
    // the period put into the substituted texts and the search for the parameters row. `firma`
    // holds a second copy, which must agree with the first.
    m_dm.luna = restored.luna;
    m_dm.anul = restored.anul;
    m_dm.firma.luna = restored.luna;
    m_dm.firma.anul = restored.anul;
    m_dm.firma.numefirma = restored.numefirma;
    m_dm.setFebruaryForYear();
    m_dm.substitution.resubstitute(m_dm.period(), [](const QString &r) { zv::ui::showMessage(r); });
    // The month's parameters row of the restored month, for the forms that read it, and the
    // company list on the open company.
    if (m_dm.tParametrii.isActive())
        m_dm.tParametrii.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    if (m_dm.tMonitor.isActive())
        m_dm.tMonitor.locate(QStringLiteral("id"), m_dm.idFirma.toLongLong());
    // Called last, so the receiver finds the period and the open tables already on the restored
    // month.
    if (m_hooks.companyRestored)
        m_hooks.companyRestored(restored);
}

bool AdminProgram::restore()
{
    QWidget *parent = m_menu;
    RestoreServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.folder = zv::core::workingFolder(m_dm);
    services.chooseFile = [parent]() -> std::optional<QString> {
        const QString f = QFileDialog::getOpenFileName(parent, QStringLiteral("Restaurare baza de date"), QString(),
                                                       QStringLiteral("Arhiva Salarizare (*.dud)"));
        return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
    };
    services.setEnabled = [parent](bool on) {
        if (parent)
            parent->setEnabled(on);
    };
    services.prepareDecompressor = [parent](Tbzip2 &z) {
        z.Culoare = zv::widgets::dialogLook().culoareFundal;
        auto *window = new Bzip2Window(z, parent);
        QObject::connect(&z, &QObject::destroyed, window, [window] {
            window->hide();
            window->deleteLater();
        });
    };
    services.options.processEvents = [] { QApplication::processEvents(); };
    // The replay's lines under a count that keeps painting (the replay is one transaction: it
    // runs to its end or is rolled back, so it offers no "Renunta").
    services.options.progress = [](qint64 line, qint64 lines) {
        if (lines > 0)
            zv::controls::fAsteptati()->progres(int(std::min(line, lines) * 1000 / lines), 1000,
                                                QStringLiteral("Restaurare: linia %1 din %2").arg(std::min(line, lines)).arg(lines),
                                                false);
    };
    // Declared before the call so that it lasts for the whole restore; being a local object, it
    // also ends when the restore throws.
    const zv::controls::ProgressScope progres;
    // Both callbacks use this object and the data module, so the two must exist until
    // RestaurareDate returns.
    services.closeTables = [this] { closeTables(); };
    services.restored = [this](const RestoredCompany &r) { afterRestore(r); };
    return RestaurareDate(m_dm.db, schemaName(m_dm), m_dm.idFirma.toLongLong(), m_dm.dreptAdministrare, services);
}

} // namespace zv::admin
