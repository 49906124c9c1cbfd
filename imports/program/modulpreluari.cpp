/*
 * Builds the import wizard and runs the takeovers that replace the current company's data from the
 * older program's folders and archives. Each takeover asks its questions first, then reads the
 * source files completely, and starts writing to the database after that, so a cancelled question
 * or an unreadable file changes nothing. The two folder takeovers share one template and differ in
 * the reading function they hand to it. A write that succeeds ends with a message and the
 * program's exit; a reported database failure leaves the program running.
 */
#include "modulpreluari.h"

#include "wizardtakeovers.h"

#include <forms/tfmodulpreluari.h>

#include <arhiva.h>
#include <preluare.h>

#include <followups.h>
#include <programparts.h>

#include <inifile.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <messageboxes.h>
#include <ucerevaloare.h>
#include <udm.h>

#include <dataset.h>
#include <dberror.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>

namespace zv::imports {

using records::RecordError;

// The lambda for the folder keeps `owner` by pointer, so that widget has to outlive the returned
// set.
DialoguriPreluare dialoguriProgram(QWidget *owner)
{
    DialoguriPreluare d;
    d.confirm = [](const QString &question) {
        return zv::ui::messageDlg(question, zv::ui::MsgType::Warning, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok;
    };
    d.chooseFolder = [owner](const QString &start) -> std::optional<QString> {
        const QString f = QFileDialog::getExistingDirectory(owner, QStringLiteral("Alegeti directorul cu datele programului vechi"), start);
        // Qt returns an empty string when the user cancels; it becomes nullopt so that callers
        // test one thing.
        if (f.isEmpty())
            return std::nullopt;
        return f;
    };
    d.chooseMonth = []() -> std::optional<int> {
        if (!fCereValoare)
            return std::nullopt;
        // The prompt is a shared object, so its mode is set before each run and not assumed from
        // the last use. Accepted values outside 1 to 12 count as a cancel: 13 gives nullopt, 12
        // gives 12.
        fCereValoare->ceZile = 0;
        fCereValoare->ceLuna = 1;
        if (fCereValoare->exec() != QDialog::Accepted || fCereValoare->valoare < 1 || fCereValoare->valoare > 12)
            return std::nullopt;
        return fCereValoare->valoare;
    };
    d.message = [](const QString &text) { zv::ui::showMessage(text); };
    d.quit = [] { QCoreApplication::quit(); };
    return d;
}

PreluariProgram::PreluariProgram(Tdm &dm, Textra_dm &extra, zv::core::ProgramParts &parts)
    : m_dm(dm), m_extra(extra), m_parts(parts)
{
    appIni = QDir(dm.folder().isEmpty() ? QDir::currentPath() : dm.folder()).filePath(QStringLiteral("app.ini"));
}

TfModulPreluari *PreluariProgram::createWizard(QWidget *owner)
{
    // A second call returns the window already made and ignores the new `owner`.
    if (m_wizard)
        return m_wizard;
    // An empty `confirm` stands for the whole set: a caller that brings its own dialogs must fill
    // `confirm`, or all five hooks are overwritten here.
    if (!dialogs.confirm)
        dialogs = dialoguriProgram(owner);
    TfModulPreluari::Actions actions = wizardTakeovers(WizardContext{m_dm, m_extra, m_parts});
    // These three keys are added to the map before it is moved into the wizard. The lambdas hold
    // `this`, so this object must live as long as the wizard can call them.
    actions[QLatin1Char('1')] = [this](QWidget *) { preluareLedro(); };
    actions[QLatin1Char('2')] = [this](QWidget *) { preluareLedrox(); };
    actions[QLatin1Char('F')] = [this](QWidget *) { arhivaLedro(); };
    m_wizard = new TfModulPreluari(
        std::move(actions), [](const QString &text) { zv::widgets::showInBanner(text); },
        [this](QLabel *image) {
            // A standard exception from loading the picture stops here, so a missing background
            // does not reach the wizard's own code.
            try {
                LoadBackground(m_dm, image);
            } catch (const std::exception &) {
            }
        },
        [this](const QString &text) { dialogs.message(text); }, owner);
    return m_wizard;
}

namespace {

/// The working month's parameters row in front again after the period changed or came back.
void onPeriod(Tdm &dm, int luna, int anul)
{
    dm.luna = luna;
    dm.anul = anul;
    zv::data::DataSet &t = dm.tParametrii;
    // Closing and opening again makes the dataset fetch its rows anew; without it `locate` would
    // search the rows held from before the change. The result of `locate` is not looked at here,
    // so a caller that needs the row must check for itself.
    t.close();
    t.open();
    t.locate(QStringLiteral("luna;anul"), {luna, anul});
}

} // namespace

template <typename Read> void PreluariProgram::takeover(const QString &question, Read read)
{
    // The second question, about deleting the data, appears after OK to the first; Cancel on
    // either one ends the takeover before a folder is asked for.
    if (!dialogs.confirm(question) || !dialogs.confirm(QStringLiteral("Se vor sterge datele din schema curenta !!!")))
        return;
    const std::optional<QString> folder = dialogs.chooseFolder(QDir::homePath());
    if (!folder)
        return;
    std::optional<ledro::Preluare> p;
    records::CodePage codePage;
    // The code page for the old files' text is IBM852 when the settings file has no CodPaginaDOS
    // entry.
    codePage.name = IniFile(appIni).readString(QStringLiteral("Configurari"), QStringLiteral("CodPaginaDOS"), QStringLiteral("IBM852")).toLatin1();
    try {
        // Everything is read into memory before the company is touched, so a RecordError here
        // needs no undoing.
        p = read(*folder, codePage);
    } catch (const RecordError &e) {
        dialogs.message(e.message());
        return;
    }
    if (!p)
        return;
    std::optional<zv::core::Company> company = m_dm.company();
    if (!company) {
        dialogs.message(QStringLiteral("Nu este deschisa nicio firma."));
        return;
    }
    zv::personnel::ImportRunningScope running;
    // The period is remembered because `parametriImpliciti` moves the program to the month of the
    // imported data; the failure branch needs the former one to go back.
    const int luna = m_dm.luna, anul = m_dm.anul;
    QProgressBar *pb = m_wizard ? m_wizard->pb : nullptr;
    if (pb) {
        // One step for each employee and each contract: 40 employees and 45 contracts give a range
        // of 0 to 85.
        pb->setRange(0, int(p->angajati.size() + p->contracte.size()));
        pb->setValue(0);
        pb->show();
    }
    ledro::Scriere s;
    s.pas = [pb] {
        if (pb) {
            pb->setValue(pb->value() + 1);
            // Lets the bar repaint during the long write while clicks and keys are held back, so
            // that the user cannot start another operation in the middle of it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    s.parametriImpliciti = [this, &p] {
        onPeriod(m_dm, p->luna, p->anul);
        // Located a second time because `onPeriod` drops the result: the default parameters must
        // not be applied while another month's row is the current one.
        if (!m_dm.tParametrii.locate(QStringLiteral("luna;anul"), {p->luna, p->anul}))
            throw RecordError(QStringLiteral("Parametrii lunii %1/%2 nu au putut fi incarcati.").arg(p->luna).arg(p->anul));
        if (m_parts.defaultParameters)
            m_parts.defaultParameters();
    };
    QString failure;
    try {
        ledro::scriePreluare(*company, *p, s);
    } catch (const RecordError &e) {
        failure = e.message();
    } catch (const zv::db::DbError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (pb)
        pb->hide();
    if (!failure.isEmpty()) {
        // Takes month, year and the parameters row back to the values from before the write, so
        // the program continues in the period the user had open.
        onPeriod(m_dm, luna, anul);
        dialogs.message(failure + QStringLiteral("\nFirma a ramas neschimbata."));
        return;
    }
    for (const QString &m : p->mesaje)
        dialogs.message(m);
    dialogs.message(QStringLiteral("Aplicatia trebuie repornita."));
    dialogs.quit();
}

void PreluariProgram::preluareLedro()
{
    takeover(QStringLiteral("Doriti PRELUAREA datelor din Ledro - Norvale (DOS)?"),
             [](const QString &folder, const records::CodePage &cp) { return std::optional(ledro::citesteLedro(folder, cp)); });
}

void PreluariProgram::preluareLedrox()
{
    takeover(QStringLiteral("Doriti PRELUAREA datelor din Ledrox - Norvale (DOS)?"), [this](const QString &folder, const records::CodePage &cp) {
        // Asked from inside the reading function, therefore after the folder is chosen and before
        // its files are read. Cancel does not stop the takeover; it reads the data without the
        // bonuses.
        const bool bonuses = dialogs.confirm(QStringLiteral("Dorit preluare sporuri (doar din SPORURI MULTIPLE)?"));
        return std::optional(ledro::citesteLedrox(folder, bonuses, cp));
    });
}

void PreluariProgram::arhivaLedro()
{
    if (!dialogs.confirm(QStringLiteral("Doriti PRELUAREA arhivalor si a fiselor fiscale din Ledro scoli-PELSORA - Norvale (DOS)?")) ||
        !dialogs.confirm(QStringLiteral("Se vor sterge datele arhivelor din schema curenta !!!")))
        return;
    const std::optional<QString> folder = dialogs.chooseFolder(QDir::homePath());
    if (!folder)
        return;
    // The month is asked before reading because it is needed twice: for choosing what to read and
    // again for the write.
    const std::optional<int> luni = dialogs.chooseMonth();
    if (!luni)
        return;
    std::optional<ledro::ArhiveLedro> files;
    try {
        files = ledro::citesteArhive(*folder, *luni);
    } catch (const RecordError &e) {
        dialogs.message(e.message());
        return;
    }
    std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    zv::personnel::ImportRunningScope running;
    QProgressBar *pb = m_wizard ? m_wizard->pb : nullptr;
    QLabel *nume = m_wizard ? m_wizard->nume : nullptr;
    if (pb) {
        pb->setRange(0, files->personal.count(963));
        pb->setValue(0);
        pb->show();
    }
    QString failure;
    try {
        ledro::preiaArhive(*company, *files, *luni, [pb, nume](const QString &name) {
            if (nume)
                nume->setText(name);
            if (pb)
                pb->setValue(pb->value() + 1);
            // Runs whether or not there is a bar, so the name and the progress get painted between
            // persons; user input waits until the write is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const zv::db::DbError &e) {
        failure = e.message();
    }
    if (nume)
        nume->clear();
    if (pb)
        pb->hide();
    if (!failure.isEmpty()) {
        dialogs.message(failure + QStringLiteral("\nRandurile de salarizare au ramas neschimbate."));
        return;
    }
    dialogs.message(QStringLiteral("Aplicatia trebuie repornita."));
    dialogs.quit();
}

} // namespace zv::imports
