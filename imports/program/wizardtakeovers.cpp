/*
 * Supplies the operations behind the wizard's remaining keys as a map from key to function. Small
 * factories build the operations that share a course: one for the replacements from a file, one
 * for the bonus schemes, while the rest are written out singly. Each operation asks first, then
 * works inside `guarded`, which turns an exception into a message box, and finally reopens the
 * datasets whose tables it changed or ends the program. The functions run long after the map is
 * built, so they hold references to the program's objects and copies of everything else.
 */
#include "wizardtakeovers.h"

#include <boundedfile.h>

#include <QFileInfo>

#include "wizarddialogs.h"

#include <forms/tfselperioadaanterioara.h>
#include <programparts.h>

#include <fisefiscale.h>
#include <lunaprecedenta.h>
#include <menus.h>
#include <personalcsv.h>
#include <schemeloaders.h>
#include <wizardchecks.h>

#include <asteptati.h>
#include <atentie.h>
#include <dbffile.h>
#include <followups.h>
#include <udm.h>

#include <messageboxes.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace zv::imports {

// The set is a function-local static, built on the first call and kept until the program ends.
// That is why the operations can store its address in their lambdas.
const WizardDialogs &programWizardDialogs()
{
    static const WizardDialogs dialogs{
        [](QWidget *owner, const QString &title, const QString &filter) -> std::optional<QString> {
            const QString f = QFileDialog::getOpenFileName(owner, title, QDir::homePath(), filter);
            if (f.isEmpty())
                return std::nullopt;
            return f;
        },
        [](QWidget *owner, const std::vector<zv::core::CompanyPeriod> &periods) -> std::optional<zv::core::CompanyPeriod> {
            TfSelPerioadaAnterioara picker(periods, owner);
            // The picker lives on the stack, so its choice is taken out before it is destroyed.
            if (picker.exec() != QDialog::Accepted)
                return std::nullopt;
            return picker.chosen();
        },
        [] { QCoreApplication::quit(); },
    };
    return dialogs;
}

namespace {

// Ties the hourglass to a scope. Qt stacks override cursors, so each set needs its restore, and
// the destructor gives it on an exception too: inside `guarded` the normal cursor is back before
// the error box opens.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

/// The wait window's count of the persons a takeover writes ("Persoana n din m").
TakeoverStep personCount()
{
    // The progress function is created once and captured by value, so the returned step can be
    // called after this function has ended. The third argument is left empty because a step
    // carries two numbers and no text.
    const auto progres = zv::controls::progresInFereastra(QStringLiteral("Persoana"), false);
    return [progres](int done, int total) { progres(done, total, QString()); };
}

/// Runs an operation: whatever stops it is told to the user in a message box.
template <typename Operation> void guarded(Operation &&operation)
{
    // The exception ends here, and the caller gets no sign of it. A caller that must know whether
    // the work was completed sets a flag as its last step, as the replacements do with `done`.
    try {
        operation();
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

/// The dataset closed and opened again when it is open, so that the forms over it show what
/// the operation wrote.
void reopen(zv::data::DataSet &t)
{
    // A dataset that was closed stays closed: opening it here would load rows that no form asked
    // for.
    if (!t.isActive())
        return;
    t.close();
    t.open();
}

// Throws when no company is open, so it is called inside `guarded`, where the text becomes the
// message the user sees. The company is returned by value, and the operation works with its own
// copy.
zv::core::Company openCompany(Tdm &dm)
{
    std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma.");
    return *c;
}

const char *const kRestart = "Aplicatia trebuie repornita.";

} // namespace

WizardActions wizardTakeovers(const WizardContext &context)
{
    // The context may be a temporary, as it is in the wizard's creation, so its members are taken
    // out here and the lambdas capture those. The program's objects behind the references must
    // outlive the returned map.
    Tdm &dm = context.dm;
    zv::core::ProgramParts &parts = context.parts;
    // Null selects the program's own dialogs; a given set is kept by address and must live as long
    // as the actions.
    const WizardDialogs *dialogs = context.dialogs ? context.dialogs : &programWizardDialogs();
    WizardActions actions;

    // '3' and '4': a company's personnel replaced from a file, then the program ends
    const auto replacement = [&dm, dialogs](QString question, QString title, QString filter,
                                            std::function<void(const zv::core::Company &, const QString &path)> takeOver) {
        // Captures the texts and `takeOver` by value, since the parameters of the outer lambda are
        // gone by the time the button is pressed. `dm` and the dialogs stay shared.
        return [&dm, dialogs, question, title, filter, takeOver](QWidget *wizard) {
            // the employees are added and removed by the personnel side: not by the payroll user,
            // whom the server refuses them
            if (dm.dreptSalarizare) {
                // Checked before the questions, so a user who cannot do the work is not first
                // asked to agree to the deletion.
                zv::ui::showMessage(zv::personnel::noRightsMessage());
                return;
            }
            if (!zv::core::atentie(question) || !zv::core::atentie(QStringLiteral("Se vor sterge datele din schema curenta !!!")))
                return;
            const std::optional<QString> path = dialogs->openFile(wizard, title, filter);
            if (!path)
                return;
            // `guarded` swallows the exception, so this flag is what separates success from
            // failure: it is set after `takeOver` returns, and without it the program would ask
            // for a restart and end after a failed takeover too.
            bool done = false;
            guarded([&] {
                takeOver(openCompany(dm), *path);
                done = true;
            });
            if (!done)
                return;
            zv::ui::showMessage(QString::fromLatin1(kRestart));
            dialogs->endProgram();
        };
    };
    // '3': the personnel of one client from its CSV file
    actions[QLatin1Char('3')] = replacement(
        QStringLiteral("Doriti PRELUAREA datelor ?"), QStringLiteral("Fisierul de preluat"),
        QStringLiteral("Fisiere CSV (*.csv *.CSV);;Toate fisierele (*)"), [](const zv::core::Company &company, const QString &path) {
            // Tested separately so that a wrong path gets a message naming the file; reading then
            // has an upper limit on the size.
            if (!QFileInfo::exists(path))
                throw std::runtime_error(QStringLiteral("Fisierul %1 nu se poate deschide!").arg(path).toStdString());
            const zv::rtl::FileRead file = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
            if (!file.ok())
                throw std::runtime_error(file.error.toStdString());
            std::vector<CsvPerson> persons;
            try {
                // All the persons are parsed before the import scope opens and the database is
                // written, so a malformed line stops the takeover with the company unchanged. The
                // parser knows nothing of the file, so the path is put in front of its message.
                persons = csvPersons(file.bytes);
            } catch (const std::runtime_error &e) {
                throw std::runtime_error(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
            }
            zv::personnel::ImportRunningScope running;
            const zv::controls::ProgressScope count;
            importCsvPersonnel(company, persons, personCount());
        });
    // '4': the company from a file of annual tax sheets
    actions[QLatin1Char('4')] = replacement(
        QStringLiteral("Doriti PRELUAREA datelor din FF?"), QStringLiteral("Fisierul fiselor fiscale"),
        QStringLiteral("Fisiere dBase (*.dbf *.DBF *.Dbf)"), [](const zv::core::Company &company, const QString &path) {
            std::vector<TaxSheet> sheets;
            try {
                // Opening and reading share one `try`: a DbfError from either becomes a message
                // with the path. The sheets are complete in memory before the write begins.
                zv::dbase::DbfFile file = zv::dbase::DbfFile::open(path, true);
                file.setFallbackCodePage("IBM852");
                sheets = readTaxSheets(file);
            } catch (const zv::dbase::DbfError &e) {
                throw std::runtime_error(QStringLiteral("Fisierul %1 nu se poate deschide: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
            }
            zv::personnel::ImportRunningScope running;
            const zv::controls::ProgressScope count;
            takeOverTaxSheets(company, sheets, personCount());
        });

    // '5', '7', '9', 'B': the bonus schemes of schools, mutual-aid funds, budget units, hospitals
    const auto loader = [&dm](Scheme scheme) {
        // Returns one function for each scheme; `scheme` is copied into it, so the four buttons
        // share the code but not the value.
        return [&dm, scheme](QWidget *) {
            if (!zv::core::atentie(schemeQuestion(scheme)))
                return;
            guarded([&] {
                // Two ways to fail: a returned text is a refusal, shown as a plain message, while
                // an exception goes to `guarded`. After either one the datasets are not reopened.
                const QString refusal = loadScheme(openCompany(dm), scheme);
                if (!refusal.isEmpty()) {
                    zv::ui::showMessage(refusal);
                    return;
                }
                reopen(dm.tSporuri);
                reopen(dm.tBazeSporuri);
                reopen(dm.tBazeLaSporuri);
                // The deductions are refreshed for this one scheme; the other three reopen the
                // bonus datasets alone.
                if (scheme == Scheme::Invatamant)
                    reopen(dm.tRetineri);
            });
        };
    };
    actions[QLatin1Char('5')] = loader(Scheme::Invatamant);
    actions[QLatin1Char('7')] = loader(Scheme::Car);
    actions[QLatin1Char('9')] = loader(Scheme::Buget);
    actions[QLatin1Char('B')] = loader(Scheme::Spitale);

    // 'C': the sick-leave bases' days and caps
    actions[QLatin1Char('C')] = [&dm](QWidget *) {
        if (!zv::core::atentie(QStringLiteral("Doriti verificarea(corectarea) bazei de calcul concedii medicale?")))
            return;
        guarded([&] {
            // Declared before the work and alive until the lambda ends, so the hourglass covers
            // the correction and the reopening of the dataset.
            WaitCursor wait;
            correctSickLeaveBases(openCompany(dm));
            reopen(dm.tBazaCm);
        });
    };

    // 'D': the data-repair window of the administration
    auto repair = std::make_shared<QPointer<QWidget>>();
    actions[QLatin1Char('D')] = [&parts, repair](QWidget *wizard) {
        if (!*repair) {
            const auto factory = parts.windows.find(QStringLiteral("fIntegritate"));
            // With no factory registered under this name, or an empty one, the button does
            // nothing.
            if (factory == parts.windows.end() || !factory->second)
                return;
            *repair = factory->second(wizard);
        }
        // Shown modally when the factory made a QDialog; for another kind of widget the cast gives
        // null and nothing is run.
        if (auto *d = qobject_cast<QDialog *>(repair->data()))
            d->exec();
    };

    // 'E': the results of an earlier month of the company
    actions[QLatin1Char('E')] = [&dm, dialogs](QWidget *wizard) {
        // Here the questions are inside `guarded` too, because the list of earlier months comes
        // from the database and can already fail.
        guarded([&] {
            const zv::core::Company company = openCompany(dm);
            const std::optional<zv::core::CompanyPeriod> source =
                dialogs->earlierMonth(wizard, zv::core::earlierPeriods(company.db(), company.schema(), company.luna(), company.anul()));
            if (!source)
                return;
            // `numeLuni` is indexed by the month's number itself, so 3 reads element 3. A period
            // outside 1 to 12 is shown as its number and does not index the array.
            const QString month = source->luna >= 1 && source->luna <= 12 ? dm.numeLuni[size_t(source->luna)] : QString::number(source->luna);
            if (!zv::core::atentie(QStringLiteral("Doriti preluarea datelor din %1 %2 ?").arg(month).arg(source->anul)))
                return;
            EarlierMonthOutcome outcome;
            {
                // The inner block ends the import scope and the hourglass before the datasets are
                // reopened and the message waits for the user.
                zv::personnel::ImportRunningScope running;
                WaitCursor wait;
                outcome = takeOverEarlierMonth(company, *source);
            }
            reopen(dm.tSalarizare);
            reopen(dm.tBazaCm);
            // Skipped persons are not an error: their month's data was taken, and the count tells
            // the user how many lack the sick-leave base.
            if (outcome.skipped > 0)
                zv::ui::showMessage(QStringLiteral("%1 persoane din %2 nu au completat numarul de ore pe zi: li s-au preluat"
                                                   " datele lunii, dar nu si baza de calcul a concediilor medicale.")
                                        .arg(outcome.skipped)
                                        .arg(outcome.rows));
        });
    };

    // 'H': the bonuses of January 2010
    actions[QLatin1Char('H')] = [&dm](QWidget *) {
        // For a year to which the check does not apply, the button returns without a question or a
        // message.
        if (!bonusValidationApplies(dm.anul))
            return;
        if (!zv::core::atentie(QStringLiteral("Doriti validare sume sporuri?\n (Doar pentru unitatile bugetare!!!)")))
            return;
        guarded([&] {
            {
                // The block limits the hourglass to the validation; the reopening that follows
                // runs with the normal cursor.
                WaitCursor wait;
                validateBonuses2010(openCompany(dm));
            }
            reopen(dm.tSporuri);
            reopen(dm.tPersoaneSporuri);
        });
    };

    // 'J': the base salary of December 2009
    actions[QLatin1Char('J')] = [&dm](QWidget *) {
        if (!zv::core::atentie(QStringLiteral("Doriti preluarea salariului din 2009?")))
            return;
        guarded([&] { copyBaseSalary2009(openCompany(dm)); });
    };
    return actions;
}

} // namespace zv::imports
