// The roads of the keys that make documents, as the program builds them over a small company:
// each key is pressed from the main window through the menus that lead to it, first in a fresh
// session, its pickers and questions answered as a clerk answers them (the first section, every
// section checked, the first employee, the first choice, the first deduction or bonus type, yes
// to the question that makes the document, a file name in a folder of the test), under the salary
// types the menus differ by (0, 1, 3) and with the customers' switches off and on; its road must
// end in a preview with pages, a file written or rows stored. A key that opens nothing, a stand-in
// on a road, or a message saying that something is not available fails it. The transfers
// screen's buttons and every employee action of F11 are pressed too.

#include "programwindowfixture.h"

#include <checklist.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <ucerevaloare.h>
#include <forms/tfmeniupersonal.h>
#include <tfticheteecran.h>
#include <forms/tftransferpecard.h>
#include <tfsectiiconventii.h>
#include <tiparireformulare.h>
#include <ud100.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QDateTime>
#include <QDirIterator>
#include <QFileDialog>

#include <algorithm>

namespace {

/// What a road's document is.
enum class Made { Preview, File, Rows };

/// A key that makes a document: the keys pressed from the main window to it ("1/2": the main
/// window's '1', then '2' of the menu it opens), what it makes, and the salary types it is
/// pressed under (every type when empty: the menus differ only in keys that these leave alone).
struct Road {
    const char *keys;
    Made made;
    /// Rows: the table of the company whose rows the road stores, with the condition of the
    /// rows it stores or changes ("conturilabanci where sumalichidare = 123").
    const char *table = nullptr;
    std::initializer_list<int> types = {};
    /// What the company needs for this document besides the session's company (SQL, "%1" the
    /// company's schema), run before the road, and what puts the company back after it.
    const char *needs = nullptr;
    const char *after = nullptr;
    /// The bytes of the file that the road's open-file dialog is given (a file another program
    /// wrote for the company), written in a folder of the test before the road.
    const char *file = nullptr;
};

// The keys of the menus that make a document. Left out, each for its reason:
// - the editors (the records of employees, sections, deductions, ...): they store what the clerk
//   types, the menu test opens each of them;
// - the lists menu's 'E' (the difference against another month): a new company has no other month;
// - the takeovers of the modules menu's '5' and its 'D' (the file of an older program), the
//   special operations' 'C' (a restore): they read a file that another program wrote;
// - the special operations' 'B' (the backup): it runs the server's dump tool, outside the program,
//   which the backup's own tests run;
// - the opening of the next month ('8'): it moves the session's month, its own tests walk it;
// - the meal tickets' '6' and '7': they cancel the series that '4' and '5' store;
// - the declarations' '5' (the persons of a corrected declaration: a list moved between two
//   panes, the declaration itself is the '9''s), the database operations' 'B' (a raise of the
//   base pay: it changes rows, it makes none);
// - the declarations' '7' (the sum of the companies): it reads the files that the other companies'
//   programs saved, in folders the clerk names.
const Road kRoads[] = {
    // advances
    {"1/2", Made::Preview},
    {"1/3", Made::Preview},
    {"1/4", Made::Preview},
    // payroll: the pay sheet, the payslips, the summaries, the deductions' list, the other sheets
    {"2/3", Made::Preview},
    {"2/4", Made::Preview},
    {"2/5", Made::Preview},
    {"2/7", Made::Preview},
    {"2/9", Made::Preview},
    {"2/F", Made::Preview},
    // personnel: the certificates; a school's staffing tables
    {"3/5", Made::Preview},
    {"3/4/3", Made::Preview, nullptr, {1}},
    {"3/4/5", Made::Preview, nullptr, {1}},
    {"3/4/6", Made::Preview, nullptr, {1}},
    // declarations: the unemployment and pension funds' files, the health files, form 100 and 102,
    // the single declaration (each form's own buttons pressed); the tax sheets and their lists
    {"4/1", Made::File},
    {"4/2", Made::File},
    {"4/3", Made::File},
    {"4/4", Made::File},
    // form 100 and 102: the declarations' files, and the forms handed to their printers
    {"4/8", Made::File},
    {"4/9", Made::File},
    {"4/6/1", Made::Preview},
    // one employee's tax sheet: a gross typed for March, a month after the working month, is kept
    {"4/6/2", Made::Rows, "salarizare where luna = 3 and tb = 2000", {}, nullptr, "delete from %1salarizare where luna = 3"},
    // the check of the tax sheets lists what it finds: a personal code with a wrong check digit
    {"4/6/5", Made::Preview, nullptr, {}, "update %1personal set cnp = '1800101123451'",
     "update %1personal set cnp = '1800101123450'"},
    {"4/6/6", Made::Preview},
    // lists
    {"6/1", Made::Preview},
    {"6/2", Made::Preview},
    {"6/3", Made::Preview},
    {"6/5", Made::Preview},
    {"6/6", Made::Preview},
    {"6/7", Made::Preview},
    {"6/8", Made::Preview},
    {"6/9", Made::Preview},
    {"6/A", Made::Preview},
    {"6/B", Made::Preview},
    {"6/C", Made::Preview},
    {"6/D", Made::Preview},
    {"6/F", Made::Preview},
    // modules: the social-aid statement, the meal tickets' lists and their series, the 13th salary,
    // the payroll export, the civil conventions' pay sheet and payslips of the section picked,
    // the mutual-aid fund's file of its deductions and the fund's file taken back, the card
    // transfer, the card amounts changed and the bank's file
    {"9/1/3", Made::Preview},
    {"9/2/0", Made::Preview},
    {"9/2/2", Made::Preview},
    {"9/2/3", Made::Preview},
    {"9/2/4", Made::Rows, "tichete"},
    {"9/2/5", Made::Rows, "tichete"},
    {"9/2/8", Made::Preview},
    {"9/2/9", Made::Preview},
    {"9/6", Made::Preview},
    {"9/3", Made::File},
    {"9/E", Made::Preview},
    {"9/G", Made::File},
    {"9/H", Made::Rows, "persoaneretineri where suma = 175", {}, nullptr, "update %1persoaneretineri set suma = 150",
     "     1     175\r\n"},
    {"9/7/2", Made::Rows, "conturilabanci where sumalichidare > 0", {}, "update %1conturilabanci set sumalichidare = 0"},
    {"9/7/3", Made::Rows, "conturilabanci where sumalichidare = 123"},
    {"9/7/4", Made::File, nullptr, {}, "update %1conturilabanci set sumalichidare = 1000"},
};

/// The roads that the default run presses only in its sessions of every road, each first in a
/// session of its own in the long run: a session costs the CI seconds, and these catch nothing
/// there that the sessions of every road miss. The mutual-aid fund's 'G' stays first in a fresh
/// session by default: its deduction picker must be there before any other key of the menu.
const QStringList kFirstOnlyInTheLongRun = {QStringLiteral("4/4"),   QStringLiteral("4/6/2"), QStringLiteral("9/3"),
                                            QStringLiteral("9/E"),   QStringLiteral("9/H"),   QStringLiteral("9/7/2"),
                                            QStringLiteral("9/7/3"), QStringLiteral("9/7/4")};

/// The last window of a road whose own buttons make the document: each of its buttons is pressed
/// once, but those that close, cancel, delete or edit.
bool pressesItsButtons(const QWidget *w)
{
    static const QStringList menusAndPickers = {QStringLiteral("fSelSectie"), QStringLiteral("fCereSectii"),
                                                QStringLiteral("fCereSalariat"), QStringLiteral("fCereValoare")};
    return qobject_cast<const QDialog *>(w) && !menusAndPickers.contains(nameOf(w)) &&
           !qobject_cast<const TfVextorPreview *>(w) && !qobject_cast<const QFileDialog *>(w);
}

bool closesOrDeletes(const QString &caption)
{
    if (caption == QLatin1String("X"))
        return true;
    for (const char *word : {"Inchide", "Renunta", "Iesire", "Sterge", "Anuleaza", "Anulare", "Abandon", "Modifica", "Adauga", "Editare"})
        if (QString(caption).remove(QLatin1Char('&')).contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

/// The salary type and the customers' switches of a session.
struct Config {
    int tip;
    bool switches;
};
const Config kConfigs[] = {{0, false}, {1, false}, {3, false}, {0, true}, {1, true}, {3, true}};

/// One session: a configuration and the road pressed first in it (-1: every road in the table's
/// order, -2: every road in the reverse order).
struct Session {
    int config;
    int road;
};

bool onRoad(const Road &r, int tip) { return r.types.size() == 0 || std::find(r.types.begin(), r.types.end(), tip) != r.types.end(); }

std::string roadName(const Road &r)
{
    std::string name = "Key";
    for (const char *k = r.keys; *k; ++k)
        name += *k == '/' ? '_' : *k;
    return name;
}

/// A road first in a session of its own under its first salary type (0 but for a school's keys).
Session alone(int r)
{
    const int tip = kRoads[r].types.size() ? *kRoads[r].types.begin() : 0;
    return {tip == 1 ? 1 : tip == 3 ? 2 : 0, r};
}

/// The default run: every road but those of kFirstOnlyInTheLongRun first in a session of its
/// own, every road in one session of type 1 and one of type 3.
std::vector<Session> sessions()
{
    std::vector<Session> s;
    for (int r = 0; r < int(std::size(kRoads)); ++r)
        if (!kFirstOnlyInTheLongRun.contains(QString::fromLatin1(kRoads[r].keys)))
            s.push_back(alone(r));
    s.push_back({1, -1});
    s.push_back({2, -1});
    return s;
}

/// The long run: the roads of kFirstOnlyInTheLongRun each first in a session of its own, every
/// salary type with the switches on, each in both orders, and the reverse order with the
/// switches off.
std::vector<Session> matrix()
{
    std::vector<Session> s;
    for (int r = 0; r < int(std::size(kRoads)); ++r)
        if (kFirstOnlyInTheLongRun.contains(QString::fromLatin1(kRoads[r].keys)))
            s.push_back(alone(r));
    for (int c = 0; c < int(std::size(kConfigs)); ++c) {
        if (kConfigs[c].switches)
            s.push_back({c, -1});
        s.push_back({c, -2});
    }
    return s;
}

std::string sessionName(const testing::TestParamInfo<Session> &info)
{
    const Config &c = kConfigs[info.param.config];
    std::string name = "Tip" + std::to_string(c.tip) + (c.switches ? "Switches" : "");
    if (info.param.road == -1)
        return name + "EveryRoad";
    if (info.param.road == -2)
        return name + "EveryRoadReversed";
    return name + roadName(kRoads[info.param.road]);
}

/// The message boxes of a road: every text kept, a question answered yes (the road goes on to
/// its document).
class RoadBoxes : public zv::ui::MessageBoxes {
public:
    zv::ui::Answer show(const zv::ui::Message &m) override
    {
        texts << m.text;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << "  box: " << m.text.toStdString() << std::endl;
        if (m.buttons & zv::ui::Yes)
            return zv::ui::Answer::Yes;
        return zv::ui::defaultAnswer(m.buttons);
    }
    QStringList texts;
};

/// The files under `dirs` with their size and time of change.
QMap<QString, QString> filesUnder(const QStringList &dirs)
{
    QMap<QString, QString> files;
    for (const QString &dir : dirs) {
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            files.insert(f.filePath(), QString::number(f.size()) + QLatin1Char(' ') +
                                           QString::number(f.lastModified().toMSecsSinceEpoch()));
        }
    }
    return files;
}

/// The pickers a road asks once: the same picker again is a question the clerk has answered.
const QStringList kPickers = {QStringLiteral("fSelSectie"),    QStringLiteral("fCereSectii"),  QStringLiteral("fSelSectiiConventii"),
                              QStringLiteral("fCereSalariat"), QStringLiteral("fSelPersoane"), QStringLiteral("fSelRetineri"),
                              QStringLiteral("fSelSporuri")};

bool saysNotAvailable(const QString &text)
{
    if (text.contains(QLatin1String("Nu gasesc executabilul")))
        return true;
    return text.contains(QLatin1String("nu este disponibil"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("versiune urmatoare"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("nu este realizat"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("nu este implementat"), Qt::CaseInsensitive);
}

class KeyRoadsBase : public ProgramWindowTest {
protected:
    void TearDown() override
    {
        ProgramWindowTest::TearDown();
        qunsetenv("ZOVIRAV_DEFAULTS_DIR");
        qunsetenv("TMPDIR");
        qunsetenv("ZOVIRAV_ROADS_PRINTED");
    }

    /// The company of a session: the documents' templates where they ship, a deduction type and
    /// a bonus type to pick, the month's pay row of the employee, the salary type and the switches.
    TfMain &session(const Config &c)
    {
        // the program's folder as an installation lays it out: the documents' templates, the
        // declaration's template and schema, the export's choices; the temporary files in the
        // test's own folder
        for (const QString data : {QStringLiteral(DOCUMENT_TEMPLATES), QStringLiteral(DECLARATION_TEMPLATES)})
            for (QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                const QString from = it.next();
                const QString to = folder.filePath(QStringLiteral("Data/") + QDir(data).relativeFilePath(from));
                QDir().mkpath(QFileInfo(to).absolutePath());
                QFile::copy(from, to);
                QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        qputenv("ZOVIRAV_DEFAULTS_DIR", folder.path().toLocal8Bit());
        qputenv("TMPDIR", out.path().toLocal8Bit());
        // the form printers' stand-ins: each keeps the files it is handed in a folder of the test
        for (const char *program : {"obligform", "payorder", "depositslip"}) {
            QFile printer(zv::budget::CaleProgram(printers.path(), QString::fromLatin1(program)));
            EXPECT_TRUE(printer.open(QIODevice::WriteOnly));
            printer.write("#!/bin/sh\nd=\"$ZOVIRAV_ROADS_PRINTED/$(basename \"$0\")\"\nmkdir -p \"$d\" && cp -- * \"$d\"/\n");
            printer.close();
            printer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("ZOVIRAV_ROADS_PRINTED", QDir(out.path()).filePath(QStringLiteral("tiparite")).toLocal8Bit());
        // the occupations and the working days of the years, as the database's creation gives them
        db().tryExec(schemaseed::corText());
        if (db().scalar(QStringLiteral("select to_regclass('public.zilelucratoare') is null")).toBool()) {
            db().exec(schemaseed::zileLucratoareText());
            db().exec(schemaseed::zileLucratoareSeedText());
        }
        db().tryExec(schemaseed::trezoreriiText());
        TfMain &main = started();
        Tdm &d = *mainModule;
        // what the declarations need of the company: its fiscal code and address, the month's
        // activity code and minimum and average pay, the health house of its seat, the
        // employee's personal code and hiring date
        db().exec(QStringLiteral("update public.scheme_zovirav set cui = '123453', localitate = 'Cluj-Napoca', strada = 'Florilor',"
                                 " nr = '3', judet = 'Cluj', registrucomertului = 'J12/34/2010'"));
        db().exec(QStringLiteral("update %1parametri set caen = '0111', salminim = 670, salmediu = 2022, procentfambp = 0.5")
                      .arg(d.schema));
        // a person of the civil conventions with the month's income, in the second of the convention
        // sections, which the company uses
        db().exec(QStringLiteral("insert into %1sectii_conventii (denumire) values ('ADMINISTRATIV'), ('SPORT')").arg(d.schema));
        db().exec(QStringLiteral("update %1parametri set folosescsectiiconventii = true").arg(d.schema));
        const QVariant convention = db().scalar(
            QStringLiteral("insert into %1dda (nume, prenume, cnp, idsectie, dataangajarii, platestepensie) select 'IONESCU', 'DAN',"
                           " '1750404123454', id, '2011-06-01', true from %1sectii_conventii where denumire = 'SPORT' returning id")
                .arg(d.schema));
        db().exec(QStringLiteral("insert into %1sdda (idpers, luna, anul, zile, venit) values ($1, $2, $3, 10, 1000)").arg(d.schema),
                  {convention, d.luna, d.anul});
        const QVariant house = db().scalar(
            QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu, casigvirat) values ('CAS CLUJ', 'CJ', true, 'true')"
                           " returning id")
                .arg(d.schema));
        db().exec(QStringLiteral("update %1personal set idcasaasigurari = $1, cnp = '1800101123450', dataangajarii = '2009-03-05'")
                      .arg(d.schema),
                  {house});
        db().exec(QStringLiteral("insert into %1responsabili (idpers, functia, declaratie) select id, 'DIRECTOR', 1 from %1personal")
                      .arg(d.schema));
        // the deductions: the mutual-aid fund's, withheld from the employee this month, and a rent
        db().exec(QStringLiteral("insert into %1retineri (denumire) values ('CAR'), ('CHIRIE')").arg(d.schema));
        db().exec(QStringLiteral("insert into %1persoaneretineri (idpers, idretinere, luna, anul, suma) select p.id, r.id, $1, $2, 150"
                                 " from %1personal p, %1retineri r where r.denumire = 'CAR'")
                      .arg(d.schema),
                  {d.luna, d.anul});
        // the bank of the salary cards, with the file it takes, and the employee's card account
        const QVariant bank = db().scalar(
            QStringLiteral("insert into %1banci (denumire, tip_raportare, cont_banca, codois) values ('BCR', 1,"
                           " 'RO49AAAA1B31007593840000', '123') returning id")
                .arg(d.schema));
        db().exec(QStringLiteral("insert into %1conturilabanci (idpers, luna, anul, idbanca, simbol) select id, $1, $2, $3,"
                                 " 'RO09BCYP0000001234567890' from %1personal")
                      .arg(d.schema),
                  {d.luna, d.anul, bank});
        db().exec(QStringLiteral("insert into %1sporuri (denumire) values ('VECHIME')").arg(d.schema));
        // the employee's month: eight hours a day worked, meal tickets of the month and of the
        // advance, an hourly-paid and a cumulated sum of the other sums
        db().exec(QStringLiteral("update %1personal set orepezi = 8").arg(d.schema));
        db().exec(QStringLiteral("insert into %1salarizare (idpers, luna, anul, tarifar, orelucrate, numartichete, nrtichete_avans)"
                                 " select id, $1, $2, 1500, 168, 5, 5 from %1personal")
                      .arg(d.schema),
                  {d.luna, d.anul});
        db().exec(QStringLiteral("insert into %1cumulsialtele (idpers, luna, anul, tip, ore, suma, denumire)"
                                 " select p.id, $1, $2, t, 10, 200, 'LECTOR' from %1personal p, generate_series(0, 3) t")
                      .arg(d.schema),
                  {d.luna, d.anul});
        for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tRetineri), static_cast<zv::data::DataSet *>(&d.tSporuri),
                                     static_cast<zv::data::DataSet *>(&d.tSalarizare), static_cast<zv::data::DataSet *>(&d.tPersonal),
                                     static_cast<zv::data::DataSet *>(&d.tSectiiConventii), static_cast<zv::data::DataSet *>(&d.tdda),
                                     static_cast<zv::data::DataSet *>(&d.tConturiLaBanci), static_cast<zv::data::DataSet *>(&d.tBanci)})
            if (t->isActive()) {
                t->close();
                t->open();
            }
        setSalaryType(c.tip);
        d.tolvina = d.gablen = d.vistrel = c.switches;
        scopedRoadBoxes.emplace(&roadBoxes);
        return main;
    }

    /// Answers the windows of a road as a clerk does: presses the road's next key in each menu
    /// it opens, counts the pages of every preview, names a file in `out` in every save dialog.
    void answer(Explorer &explorer)
    {
        explorer.exploreMenus = false;
        explorer.onShown = [this, &explorer](QWidget *w) {
            const QString name = nameOf(w);
            if (kPickers.contains(name))
                ++m_asked[name];
            if (auto *preview = qobject_cast<TfVextorPreview *>(w)) {
                pages << (preview->raport ? preview->raport->pageCount() : 0);
            } else if (auto *files = qobject_cast<QFileDialog *>(w)) {
                if (files->acceptMode() == QFileDialog::AcceptOpen && files->fileMode() != QFileDialog::Directory &&
                    !m_given.isEmpty()) {
                    // the file another program wrote for the company
                    files->setDirectory(QFileInfo(m_given).absolutePath());
                    if (auto *typed = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        typed->setText(QFileInfo(m_given).fileName());
                    else
                        files->selectFile(m_given);
                    static_cast<QDialog *>(files)->accept();
                } else if (files->acceptMode() == QFileDialog::AcceptSave) {
                    const QString suffix = files->defaultSuffix().isEmpty() ? QString() : QLatin1Char('.') + files->defaultSuffix();
                    files->selectFile(QDir(out.path()).filePath(QStringLiteral("document%1%2").arg(++named).arg(suffix)));
                    static_cast<QDialog *>(files)->accept();
                } else if (files->fileMode() == QFileDialog::Directory) {
                    files->setDirectory(out.path());
                    static_cast<QDialog *>(files)->accept();
                } else {
                    askedForAFile << name;
                }
            } else if (auto *sections = qobject_cast<TfCereSectii *>(w)) {
                sections->jclb->setAll(true);
                sections->accept();
            } else if (auto *persons = qobject_cast<TfCereSalariat *>(w)) {
                persons->jclb->setAll(true);
                persons->accept();
            } else if (auto *value = qobject_cast<TfCereValoare *>(w)) {
                value->valoare = 1;
                value->accept();
            } else if (name == QLatin1String("fIntrebare") || name == QLatin1String("fIntrebareStat") ||
                       name == QLatin1String("fSelRetineri") || name == QLatin1String("fSelSporuri") ||
                       name == QLatin1String("fAlteState")) {
                static_cast<QDialog *>(w)->done(QDialog::Accepted);
            } else if (auto *conventions = qobject_cast<zv::documents::TfSelSectiiConventii *>(w)) {
                // the section of the convention's person
                mainModule->tSectiiConventii.locate(QStringLiteral("denumire"), QStringLiteral("SPORT"));
                conventions->alege();
            } else if (name == QLatin1String("fSelPersoane")) {
                // Enter on the first person opens the editor of his tax sheet
                if (auto *persons = w->findChild<QListWidget *>()) {
                    QTest::keyClick(persons, Qt::Key_Return);
                }
            } else if (name == QLatin1String("fActualizareFisaFiscala")) {
                // the gross of March, a month after the working month, and "De acord"
                if (auto *march = w->findChild<QLineEdit *>(QStringLiteral("m3c0")))
                    type(march, QStringLiteral("2000"));
                if (auto *agreed = w->findChild<QPushButton *>(QStringLiteral("j1")))
                    agreed->click();
            } else if (name == QLatin1String("fCeTransfera")) {
                // the net pay of the month to the cards
                if (auto *net = w->findChild<QCheckBox *>(QStringLiteral("lichidare")))
                    net->setChecked(true);
                if (auto *transfer = w->findChild<QPushButton *>(QStringLiteral("b1")))
                    transfer->click();
            } else if (auto *cards = qobject_cast<zv::personnel::TfTransferPeCard *>(w)) {
                // Enter on the employee, Enter on his account, the net pay's amount, F12
                QTest::keyClick(cards->dbg, Qt::Key_Return);
                QTest::keyClick(cards->conturi, Qt::Key_Return);
                type(cards->DBEdit.first(), QStringLiteral("123"));
                cards->j1->click();
            } else if (auto *form100 = qobject_cast<zv::budget::Tfd100 *>(w); form100 && m_next == m_keys.size() && !m_atEnd) {
                // the printers of an installation stand beside the program; the test's program
                // has stand-ins that keep what they are handed
                form100->tipareste = [this](const QString &program, const QStringList &args,
                                            const QList<zv::budget::FisierPredare> &handed, QString *error) {
                    return zv::budget::PornesteTiparirea(printers.path(), program, args, handed, error);
                };
                pressButtons(w);
            } else if (auto *certificates = qobject_cast<zv::documents::TfAdeverinte *>(w)) {
                certificates->salariat->setChecked(true);
                certificates->b1->click();
            } else if (auto *series = qobject_cast<zv::bank::TfSerii *>(w)) {
                // the series of the first round; the next round that asks is given up
                if (series->dela->text().isEmpty()) {
                    series->dela->setText(QStringLiteral("1000"));
                    series->panala->setText(QStringLiteral("1999"));
                    series->j1->click();
                } else {
                    series->j2->click();
                }
            } else if (auto *editor = qobject_cast<zv::documents::TfFisa *>(w)) {
                editor->JvXPButton1->click();
            } else if (m_next == m_keys.size() && m_atEnd == nullptr && pressesItsButtons(w)) {
                pressButtons(w);
            } else if (m_next < m_keys.size() && Explorer::keyedButtons(w).size() >= 2) {
                // the road's next key in the menu it reached
                const QString key = m_keys[m_next++];
                zv::controls::VextorButton *button = nullptr;
                for (zv::controls::VextorButton *b : Explorer::keyedButtons(w))
                    if (b->firstCaption() == key)
                        button = b;
                if (!button) {
                    missingKeys << name + QLatin1Char(' ') + key;
                    return;
                }
                explorer.press(w, button->keyAction(), key);
            }
        };
    }

    /// The road's last window: its own buttons, each pressed once.
    void pressButtons(QWidget *w)
    {
        const QString name = nameOf(w);
        m_atEnd = w;
        QList<QPushButton *> buttons;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->window() == w && !b->isHidden() && b->isEnabled() && !closesOrDeletes(b->text()))
                buttons << b;
        // the month's list laid out first, as the clerk starts a declaration
        std::stable_partition(buttons.begin(), buttons.end(),
                              [](QPushButton *b) { return b->text().contains(QLatin1String("Initializare")); });
        for (const QPointer<QPushButton> b : buttons) {
            if (!b || !w->isVisible())
                break;
            // each button's document asks its own questions
            noteAsked();
            pressed << name + QLatin1Char(' ') + b->text();
            b->click();
            for (int i = 0; i < 4; ++i)
                QTest::qWait(5);
        }
    }

    /// The pickers asked since the last note more than once, kept for the road's check.
    void noteAsked()
    {
        for (auto it = m_asked.cbegin(); it != m_asked.cend(); ++it)
            if (it.value() > 1)
                m_twice << it.key();
        m_asked.clear();
    }

    /// No picker asked twice for one document: the road's keys, and each button of its last window.
    void askedOnce(const char *keys, const std::string &trace)
    {
        noteAsked();
        EXPECT_EQ(m_twice, QStringList{}) << keys << " asked the same question twice: " << trace;
    }

    /// Types `text` into `edit` over what it holds, as the clerk types it.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    /// Follows `road` from the main window and checks that it made its document.
    void follow(TfMain &main, Explorer &explorer, const Road &road)
    {
        m_keys = QString::fromLatin1(road.keys).split(QLatin1Char('/'));
        m_asked.clear();
        m_twice.clear();
        m_next = 1;
        m_atEnd = nullptr;
        pressed.clear();
        VextorButton *first = buttonOf(main, m_keys[0]);
        ASSERT_NE(first, nullptr) << road.keys;
        const qsizetype pagesBefore = pages.size();
        const qsizetype pressesBefore = explorer.presses.size();
        const qsizetype boxesBefore = roadBoxes.texts.size();
        const QMap<QString, QString> filesBefore = filesUnder({out.path(), folder.path()});
        if (road.needs)
            changeBehindTheProgram(road.needs);
        m_given.clear();
        if (road.file) {
            m_given = QDir(out.path()).filePath(QStringLiteral("primit%1.txt").arg(++named));
            QFile f(m_given);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(road.file);
        }
        const qlonglong rowsBefore = road.table ? rows(road.table) : 0;
        main.activateWindow();
        explorer.press(&main, first->keyAction(), m_keys[0]);
        QStringList log;
        for (qsizetype i = pressesBefore; i < explorer.presses.size(); ++i) {
            const Explorer::Press &p = explorer.presses[i];
            log << p.window + QLatin1Char(' ') + p.key + QStringLiteral(" -> ") + p.opened.join(QStringLiteral(", "));
            EXPECT_FALSE(p.opened.isEmpty()) << road.keys << ": " << p.window.toStdString() << " " << p.key.toStdString()
                                             << " opened nothing";
        }
        const std::string trace = log.join(QLatin1String(" | ")).toStdString() + " || " + pressed.join(QLatin1String(", ")).toStdString() + " || " +
                                  roadBoxes.texts.mid(boxesBefore).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_next, m_keys.size()) << road.keys << " stopped before its key: " << trace;
        askedOnce(road.keys, trace);
        switch (road.made) {
        case Made::Preview: {
            const QList<int> made = pages.mid(pagesBefore);
            EXPECT_FALSE(made.isEmpty()) << road.keys << " showed no preview: " << trace;
            for (int n : made)
                EXPECT_GE(n, 1) << road.keys << " previewed no page: " << trace;
            break;
        }
        case Made::File: {
            QMap<QString, QString> after = filesUnder({out.path(), folder.path()});
            QStringList written;
            for (auto it = after.begin(); it != after.end(); ++it)
                if (filesBefore.value(it.key()) != it.value() && QFileInfo(it.key()).size() > 0)
                    written << it.key();
            EXPECT_FALSE(written.isEmpty()) << road.keys << " wrote no file: " << trace;
            if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
                std::cerr << road.keys << " wrote " << written.join(QLatin1String(", ")).toStdString() << std::endl;
            break;
        }
        case Made::Rows:
            EXPECT_GT(rows(road.table), rowsBefore) << road.keys << " stored no row of " << road.table << ": " << trace;
            break;
        }
        for (const QString &t : roadBoxes.texts.mid(boxesBefore))
            EXPECT_FALSE(saysNotAvailable(t)) << road.keys << ": " << t.toStdString();
        if (road.after)
            changeBehindTheProgram(road.after);
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << road.keys << ": " << trace << std::endl;
    }

    /// Runs a road's SQL, as another clerk would, and has the program read the rows it changes
    /// again (a row it holds changed meanwhile is refused as another clerk's change).
    void changeBehindTheProgram(const char *sql)
    {
        db().exec(QString::fromLatin1(sql).arg(mainModule->schema));
        Tdm &d = *mainModule;
        for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tConturiLaBanci), static_cast<zv::data::DataSet *>(&d.tSalarizare),
                                     static_cast<zv::data::DataSet *>(&d.tPersoaneRetineri), static_cast<zv::data::DataSet *>(&d.tPersonal)})
            if (t->isActive())
                t->refresh();
    }

    qlonglong rows(const char *table)
    {
        return db().scalar(QStringLiteral("select count(*) from %1%2").arg(mainModule->schema, QString::fromLatin1(table))).toLongLong();
    }

    void run(const Session &s)
    {
        const Config &c = kConfigs[s.config];
        TfMain &main = session(c);
        ASSERT_FALSE(HasFatalFailure());
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        Explorer explorer;
        answer(explorer);
        std::vector<const Road *> roads;
        if (s.road >= 0) {
            roads.push_back(&kRoads[s.road]);
        } else {
            for (const Road &r : kRoads)
                if (onRoad(r, c.tip))
                    roads.push_back(&r);
            if (s.road == -2)
                std::reverse(roads.begin(), roads.end());
        }
        for (const Road *r : roads) {
            follow(main, explorer, *r);
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(explorer.keysThatDidNothing, QStringList{});
        EXPECT_EQ(missingKeys, QStringList{});
        EXPECT_EQ(askedForAFile, QStringList{});
        EXPECT_EQ(sorted(explorer.standInsOpened), QStringList{}) << "stand-ins on a document's road";
        for (const QString &t : roadBoxes.texts)
            EXPECT_FALSE(saysNotAvailable(t)) << t.toStdString();
    }

    QTemporaryDir out;
    RoadBoxes roadBoxes;
    std::optional<zv::ui::ScopedMessageBoxes> scopedRoadBoxes;
    QList<int> pages;
    QStringList missingKeys, askedForAFile, pressed;
    int named = 0;
    /// The stand-ins of the form printers.
    QTemporaryDir printers;

private:
    QString m_given;
    QMap<QString, int> m_asked;
    QStringList m_twice;
    QStringList m_keys;
    qsizetype m_next = 0;
    QWidget *m_atEnd = nullptr;
};

class KeyRoads : public KeyRoadsBase, public testing::WithParamInterface<Session> {};
class KeyRoadsMatrix : public KeyRoadsBase, public testing::WithParamInterface<Session> {};

TEST_P(KeyRoads, EachKeyReachesItsDocument) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Sessions, KeyRoads, testing::ValuesIn(sessions()), sessionName);

// The long part, under the label roadsmatrix (scripts/test.sh -L roadsmatrix).
TEST_P(KeyRoadsMatrix, DISABLED_EachKeyReachesItsDocument) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Sessions, KeyRoadsMatrix, testing::ValuesIn(matrix()), sessionName);

/// The transfers screen: every button pressed after "Calculeaza!"; and every employee action of
/// F11, each opening a window of the program.
TEST_F(KeyRoadsBase, TheTransfersScreensButtonsAndTheEmployeeActionsOfF11AreEachPressed)
{
    TfMain &main = session(kConfigs[0]);
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    Explorer explorer;
    QStringList transfers;
    int shown = 0; // every window a press opens, each time it opens
    explorer.onShown = [&](QWidget *w) {
        ++shown;
        if (nameOf(w) != QLatin1String("fViramente"))
            return;
        // "Calculeaza!" first, then the others
        QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
        std::stable_partition(buttons.begin(), buttons.end(),
                              [](QPushButton *b) { return b->text().contains(QLatin1String("Calculeaza")); });
        for (QPushButton *b : buttons) {
            if (!b->isVisible() || !b->isEnabled() || b->text().contains(QLatin1String("Inchide")) ||
                b->text().contains(QLatin1String("Renunta")))
                continue;
            const int before = shown;
            b->click();
            for (int i = 0; i < 4; ++i)
                QTest::qWait(5);
            transfers << b->text() + QStringLiteral(" -> ") + QString::number(shown - before);
        }
    };
    // '8' of the payroll menu, pressed as the clerk presses it
    const std::function<void(QWidget *)> transfersScreen = explorer.onShown;
    explorer.exploreMenus = false;
    explorer.onShown = [&](QWidget *w) {
        if (nameOf(w) != QLatin1String("fLichidare"))
            return transfersScreen(w);
        ++shown;
        for (zv::controls::VextorButton *b : Explorer::keyedButtons(w))
            if (b->firstCaption() == QLatin1String("8"))
                explorer.press(w, b->keyAction(), QStringLiteral("8"));
    };
    explorer.press(&main, buttonOf(main, QStringLiteral("2"))->keyAction(), QStringLiteral("2"));
    QStringList eight;
    for (const Explorer::Press &p : explorer.presses)
        if (p.window == QLatin1String("fLichidare") && p.key == QLatin1String("8"))
            eight = p.opened;
    EXPECT_EQ(eight.value(0), QStringLiteral("fViramente"));
    std::cout << transfers.join(QLatin1Char('\n')).toStdString() << std::endl;
    EXPECT_GE(transfers.size(), 4) << transfers.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(explorer.opened.contains(QStringLiteral("fDeclUnica"))) << sorted(explorer.opened).join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(explorer.opened.contains(QStringLiteral("fVextorPreview"))) << sorted(explorer.opened).join(QLatin1String(", ")).toStdString();

    // F11: the employee actions, each run once on the employee
    explorer.onShown = [&](QWidget *w) {
        ++shown;
        auto *actions = qobject_cast<zv::personnel::TfMeniuPersonal *>(w);
        if (!actions)
            return;
        for (int i = 0; i < zv::personnel::TfMeniuPersonal::actions().size(); ++i) {
            const int before = shown;
            actions->run(i);
            for (int k = 0; k < 4; ++k)
                QTest::qWait(5);
            EXPECT_GT(shown, before) << zv::personnel::TfMeniuPersonal::actions()[i].toStdString() << " opened nothing";
        }
    };
    explorer.press(&main, main.Action2, QStringLiteral("F11"));
    EXPECT_EQ(sorted(explorer.standInsOpened), QStringList{});
    for (const QString &t : roadBoxes.texts)
        EXPECT_FALSE(saysNotAvailable(t)) << t.toStdString();

    // an employee without a pay row of the month (taken over from another program, his row
    // deleted): the actions on the pay row say why they open nothing
    Tdm &d = *mainModule;
    const QVariant ionescu = db().scalar(
        QStringLiteral("insert into %1personal (idsectie, nume, prenume, marca) select idsectie, 'IONESCU', 'MARIA', '2' from %1personal"
                       " returning id")
            .arg(d.schema));
    d.tPersonal.close();
    d.tPersonal.open();
    explorer.onShown = [&](QWidget *w) {
        auto *actions = qobject_cast<zv::personnel::TfMeniuPersonal *>(w);
        if (!actions)
            return;
        ASSERT_TRUE(d.tPersonal.locate(QStringLiteral("id"), ionescu));
        for (const QString &action : {QStringLiteral("Drepturi &banesti"), QStringLiteral("&Pontaj"), QStringLiteral("Pri&me"),
                                      QStringLiteral("Alte &drepturi salariale")}) {
            const qsizetype before = roadBoxes.texts.size();
            actions->run(int(zv::personnel::TfMeniuPersonal::actions().indexOf(action)));
            ASSERT_EQ(roadBoxes.texts.size(), before + 1) << action.toStdString() << " said nothing";
            EXPECT_EQ(roadBoxes.texts.last(), QStringLiteral("Salariatul IONESCU MARIA nu are rand de salarizare in luna 01.2012: nu "
                                                             "are drepturi, pontaj sau prime de actualizat in aceasta luna."))
                << action.toStdString();
        }
    };
    explorer.press(&main, main.Action2, QStringLiteral("F11"));
}

} // namespace
