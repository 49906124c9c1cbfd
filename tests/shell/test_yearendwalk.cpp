// The end of 2012 of a company started in November, walked through the main window's menus,
// offscreen: November's timesheet, the opening of December, December's pay sheet,
// the tax sheets made in December ("Completare venit brut!", "Eliminare sume in afara intervalului
// de activitate", "Verificare impozit", "Salvare fise fiscale") and the opening of January 2013.
// The form 210 file is read back by a reader of its own and its months compared with November's
// pay rows, closed, and December's sheet; the tax check list and December's printed sheet with
// them. December is then consolidated with a second company, made from the company list and
// worked in December at another work-accident rate: each company saves its unemployment, pension
// and health declarations and its transfers into a folder of its own, the first company lists
// both folders ("Directoare Cumul") and consolidates them ("Cumul"); the consolidated files (read
// by python3-dbfread) and the group's transfers list (pdftotext) are the sums of the two
// companies' own, and so are the group's annexes as they print.

#include "walksupport.h"

#include <forms/tfcumulfirme.h>
#include <forms/tfdirectoarecumul.h>
#include <forms/tfpensii.h>
#include <forms/tfsanatate.h>
#include <forms/tfsomaj.h>
#include <tfconfigurari.h>

#include <exporter.h>

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>

using namespace zv::shell;
using namespace zv::shell::test::walk;

namespace {

struct Employee {
    const char *nume, *prenume, *cnp, *hired;
    int salary;
};

const Employee kEmployees[] = {
    {"POPESCU", "ION", "1800101123418", "03.01.2011", 2500},
    {"VASILE", "DAN", "1810101123416", "01.09.2010", 3000},
};
/// The second company's employee.
const Employee kSecond = {"IONESCU", "ANA", "2820305123457", "01.02.2010", 3520};

/// The records of a dBase file as python3-dbfread reads them, each field by its name in lower
/// case.
QList<QJsonObject> dbfRecords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1], lowernames=True)\n"
                            "print(json.dumps([{k: (None if v is None else str(v)) for k, v in r.items()} for r in t]))"),
             path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << path.toStdString() << ": " << p.readAllStandardError().toStdString();
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out << v.toObject();
    return out;
}

/// A field of a dBase record as whole lei (0 when empty).
qlonglong lei(const QJsonObject &r, const char *field) { return qRound64(r.value(QLatin1String(field)).toString().toDouble()); }
/// The sum of a field over a file's records.
qlonglong sumOf(const QList<QJsonObject> &rows, const char *field)
{
    qlonglong s = 0;
    for (const QJsonObject &r : rows)
        s += lei(r, field);
    return s;
}

/// One employee's line of a form 210 file (the company's first line left out): the personal code and, for each month 1 to 12 and the
/// year (13), the gross income and the tax, read from the 65 amounts that end the line.
struct Sheet210 {
    QString cnp;
    QList<qlonglong> gross, tax; // [0] unused, 1..13
};

QList<Sheet210> read210(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Sheet210> out;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 70 || fields[0] == QLatin1String("0")) // the company's line
            continue;
        Sheet210 s;
        s.cnp = fields.value(1);
        s.gross = s.tax = QList<qlonglong>(14, 0);
        const qsizetype first = fields.size() - 65;
        for (int k = 1; k <= 13; ++k) {
            s.gross[k] = fields[first + (k - 1) * 5].toLongLong();
            s.tax[k] = fields[first + (k - 1) * 5 + 4].toLongLong();
        }
        out << s;
    }
    return out;
}

class YearEndWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        // the program's folder as an installation lays it out: the declarations' templates and the
        // transfers' file beside update.xml (before the data modules copy the transfers' file)
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        for (const QString &f : QDir(QStringLiteral(DECLARATION_TEMPLATES)).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
            const QString to = QDir(folder.path()).filePath(QStringLiteral("Data/") + f);
            QFile::copy(QDir(QStringLiteral(DECLARATION_TEMPLATES)).filePath(f), to);
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("ZOVIRAV_DEFAULTS_DIR", folder.path().toLocal8Bit());
        WalkTest::SetUp();
        walkName = QStringLiteral("yearendwalk");
    }
    void TearDown() override
    {
        WalkTest::TearDown();
        qunsetenv("ZOVIRAV_DEFAULTS_DIR");
    }
    /// The section, the job and the health fund of the company open.
    void nomenclatures()
    {
        Tdm &d = *mainModule;
        db().exec(QStringLiteral("insert into %1sectii (denumire, tip) values ('PRODUCTIE', 1)").arg(d.schema));
        db().exec(QStringLiteral("insert into %1functii (denumire) values ('ECONOMIST')").arg(d.schema));
        db().exec(QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu) values ('CAS IASI', 'IS', true)").arg(d.schema));
        for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tFunctii),
                                     static_cast<zv::data::DataSet *>(&d.tCaseAsigurari)}) {
            t->close();
            t->open();
        }
    }

    /// "Operatii banca date", "Salariati": the employees hired; their salaries of the month
    /// `luna` of 2012 set. Their ids.
    QList<qlonglong> hire(TfMain &main, const QList<Employee> &employees, int luna)
    {
        {
            Walk walk;
            walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_2); });
            walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
            walk.then(QStringLiteral("fPersonal"), [&employees](QWidget *w) {
                auto *f = static_cast<zv::personnel::TfPersonal *>(w);
                for (const Employee &e : employees) {
                    QTest::keyClick(f->dbg, Qt::Key_Insert);
                    typeInto(f->DBEdit1, QString::fromLatin1(e.nume));
                    typeInto(f->DBEdit2, QString::fromLatin1(e.prenume));
                    typeInto(f->DBEdit3, QString::fromLatin1(e.cnp));
                    typeDate(f->JvDBDateTimePicker1, QString::fromLatin1(e.hired));
                    typeInto(f->ZANBOAutoCompletitionEdit1, QStringLiteral("ECONOMIST"));
                    typeInto(f->ZANBOAutoCompletitionEdit3, QStringLiteral("CAS IASI"));
                    typeInto(f->DBEdit19, QStringLiteral("8"));
                    f->nav->Apasa(3); // "De acord"
                }
            });
            onMain(main, Qt::Key_5, walk);
        }
        QList<qlonglong> ids;
        for (const Employee &e : employees) {
            ids << sql(QStringLiteral("select id from $s.personal where nume = $1"), {QString::fromLatin1(e.nume)}).toLongLong();
            db().exec(QStringLiteral("update %1salarizare set tarifar = $1 where idpers = $2 and luna = $3 and anul = 2012")
                          .arg(mainModule->schema),
                      {e.salary, ids.last(), luna});
        }
        return ids;
    }

    /// "Deschidere luna", "De acord"; the month opened.
    void openNextMonth(TfMain &main)
    {
        Walk walk;
        walk.leftAlone << QStringLiteral("zv::admin::Bzip2Window");
        walk.then(QStringLiteral("fDescluna"), [](QWidget *w) { static_cast<zv::monthend::TfDescluna *>(w)->j1->click(); });
        onMain(main, Qt::Key_8, walk);
    }

    /// The company bar of the main window double-clicked: in the company list `choose` makes or
    /// picks the company, Enter opens it.
    void switchCompany(TfMain &main, const std::function<void(TfMonitor &)> &choose)
    {
        for (int i = 0; i < 500 && QApplication::activeModalWidget(); ++i)
            QTest::qWait(10);
        Walk walk;
        walk.then(QStringLiteral("fMonitor"), [choose](QWidget *w) {
            auto *m = static_cast<TfMonitor *>(w);
            choose(*m);
            m->dbg->setFocus();
            QTest::keyClick(m->dbg, Qt::Key_Return); // "Salarizare pentru firma selectata (ENTER)"
        });
        QTest::mouseDClick(main.Panel1, Qt::LeftButton);
        for (int i = 0; i < 200 && !walk.done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(walk.done()) << walk.seen.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(walk.outOfTurn, QStringList{}) << walk.seen.join(QLatin1Char(',')).toStdString();
    }

    /// "Date Societate": the fiscal code and the address in Iasi.
    void companyData(TfMain &main, const QString &cui)
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fInstalareAplicatie"), [cui](QWidget *w) {
            auto *f = static_cast<zv::admin::TfInstalareAplicatie *>(w);
            typeInto(f->JvDBMaskEdit2, cui);
            for (const auto &[field, text] : {std::pair{"localitate", "Iasi"}, std::pair{"strada", "Lapusneanu"},
                                              std::pair{"nr", "3"}})
                typeInto(f->findChild<QLineEdit *>(QString::fromLatin1(field)), QString::fromLatin1(text));
            auto *judet = f->findChild<QComboBox *>(QStringLiteral("judet"));
            judet->setCurrentIndex(judet->findText(QStringLiteral("Iasi")));
            emit judet->activated(judet->currentIndex());
            f->jvx3->click();
        });
        onMain(main, Qt::Key_7, walk);
    }

    /// "Parametrii aplicatiei": "Valori implicite", the CAEN class and its work-accident rate.
    void parameters(TfMain &main, const QString &caen)
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fParametrii"), [caen](QWidget *w) {
            auto *f = static_cast<zv::admin::TfParametrii *>(w);
            f->JvXPButton4->click(); // "Valori implicite"
            f->caen->setCurrentIndex(f->caen->findText(caen));
            emit f->caen->activated(f->caen->currentIndex());
            f->caen->setFocus();
            QTest::keyClick(f->caen, Qt::Key_Return);
            f->JvXPButton3->click(); // "De acord"
        });
        onMain(main, Qt::Key_7, walk);
    }

    /// The month's timesheet of every employee: `hours` worked.
    void timesheet(TfMain &main, const QList<qlonglong> &ids, const QString &hours)
    {
        Tdm &d = *mainModule;
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPontajSalarizare"), [&d, &ids, hours](QWidget *w) {
            auto *f = static_cast<zv::timesheet::TfPontajSalarizare *>(w);
            for (qlonglong id : ids) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), id));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                typeInto(f->edit("DBEdit1"), hours);
                press(f->edit("DBEdit1"), Qt::Key_F12);
                ASSERT_FALSE(f->editing());
            }
        });
        onMain(main, Qt::Key_2, walk);
    }

    /// What each company does for the consolidation, into its own folder: "Raportari", the
    /// unemployment, pension and health declarations saved ("Salvare declaratie", "Salveaza
    /// declaratii"); "Lichidare", "Lista viramente": the list to PDF (`transfers`), "Salveaza
    /// pentru cumulare".
    void saveForConsolidation(TfMain &main, const QString &folder, const QString &transfers)
    {
        const auto chooseFolder = [folder](QWidget *w) {
            auto *f = static_cast<QFileDialog *>(w);
            f->setDirectory(folder);
            static_cast<QDialog *>(f)->accept(); // QFileDialog::accept, the folder shown
        };
        {
            Walk walk;
            walk.then(QStringLiteral("fRaportari"), [](QWidget *m) {
                press(m, Qt::Key_1);
                press(m, Qt::Key_2);
                press(m, Qt::Key_3);
            });
            walk.then(QStringLiteral("fSomaj"), [](QWidget *w) { static_cast<zv::declarations::TfSomaj *>(w)->j3->click(); });
            walk.then(QStringLiteral("QFileDialog"), chooseFolder);
            walk.then(QStringLiteral("fPensii"), [](QWidget *w) { static_cast<zv::declarations::TfPensii *>(w)->JvXPButton3->click(); });
            walk.then(QStringLiteral("QFileDialog"), chooseFolder);
            walk.then(QStringLiteral("fSanatate"), [](QWidget *w) { static_cast<zv::declarations::TfSanatate *>(w)->j13->click(); });
            walk.then(QStringLiteral("QFileDialog"), chooseFolder);
            onMain(main, Qt::Key_4, walk);
        }
        fVextorPreview->chooseExportFile = [transfers](QString &name, zv::preview::ExportType &type) {
            name = transfers;
            type = zv::preview::ExportType::Pdf;
            return true;
        };
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_8); });
        walk.then(QStringLiteral("fViramente"), [](QWidget *w) {
            auto *v = static_cast<zv::budget::TfViramente *>(w);
            v->j1->click();          // "Afiseaza lista viramente"
            v->JvXPButton2->click(); // "Salveaza pentru cumulare"
        });
        walk.then(QStringLiteral("fVextorPreview"), [](QWidget *w) { static_cast<TfVextorPreview *>(w)->exportuClick(); });
        walk.then(QStringLiteral("QFileDialog"), chooseFolder);
        onMain(main, Qt::Key_2, walk);
    }
};

/// The amount of the transfers list's line of `caption` ("caption 0.5% x base = amount"), as
/// pdftotext reads it; -1 without one. A longer caption ("TOTAL C.A.S." for "TOTAL") is another
/// line.
qlonglong amountOf(const QString &text, const QString &caption)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*%1[^\\n=A-Z]*=\\s*(-?\\d+)").arg(QRegularExpression::escape(caption)),
                           QRegularExpression::MultilineOption)
            .match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

/// The first amount after `caption` at the start of a line ("Impozit 724", "TOTAL GENERAL
/// 3206"); -1 without one.
qlonglong firstAmount(const QString &text, const QString &caption)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*%1\\s+(-?\\d+)(\\s|$)").arg(QRegularExpression::escape(caption)),
                           QRegularExpression::MultilineOption)
            .match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

TEST_F(YearEndWalkTest, FromNovemberToJanuaryTheTaxSheetsHoldTheYearAndTheConsolidationAddsUpTwoCompanies)
{
    TfMain &main = started(QStringLiteral("11.2012"));
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    nomenclatures();

    ASSERT_EQ(d.luna, 11);
    // November: the company's data, the employees, the parameters, the timesheet (21 working days)
    companyData(main, QStringLiteral("123453"));
    const QList<qlonglong> ids = hire(main, {kEmployees[0], kEmployees[1]}, 11);
    ASSERT_EQ(ids.size(), 2);
    ASSERT_GT(ids[1], 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    parameters(main, QStringLiteral("0111"));
    timesheet(main, ids, QStringLiteral("168"));

    // December, with the hours the opening gives
    openNextMonth(main);
    ASSERT_EQ(d.luna, 12) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(d.anul, 2012);

    // December's pay sheet, its company total to PDF
    QString exported;
    fVextorPreview->chooseExportFile = [&exported](QString &name, zv::preview::ExportType &type) {
        name = exported;
        type = zv::preview::ExportType::Pdf;
        return true;
    };
    QStringList previewed;
    const auto exportPreview = [&](QWidget *w) {
        auto *p = static_cast<TfVextorPreview *>(w);
        previewed << (p->raport ? p->raport->name() : QString());
        p->exportuClick();
    };
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_3); });
        walk.then(QStringLiteral("fIntrebareStat"), [](QWidget *w) { static_cast<TfIntrebareStat *>(w)->j1->click(); });
        walk.then(QStringLiteral("fCereSectii"), [](QWidget *w) {
            auto *s = static_cast<TfCereSectii *>(w);
            s->jclb->setAll(true);
            s->accept();
        });
        walk.then(QStringLiteral("fVextorPreview"));
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("total.pdf"));
            exportPreview(w);
        });
        onMain(main, Qt::Key_2, walk);
    }
    const qlonglong decemberGross = sheet("salbrut", 12), decemberTax = sheet("impozit", 12);
    EXPECT_GT(decemberGross, 0);
    const QString totalText = pdfText(out.filePath(QStringLiteral("total.pdf")));
    EXPECT_TRUE(totalText.contains(QRegularExpression(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(decemberGross))))
        << decemberGross << "\n" << totalText.toStdString();

    // "Raportari", "Fise fiscale": the two corrections, the tax check list, the form 210 file
    boxes.rules << std::pair{QStringLiteral("Doriti completarea venitului brut"), zv::ui::Answer::Ok}
                << std::pair{QStringLiteral("Doriti stergerea inregistrarii in afara"), zv::ui::Answer::Ok}
                << std::pair{QStringLiteral("Defalcat pe sectii"), zv::ui::Answer::No};
    {
        Walk walk;
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) { press(m, Qt::Key_6); });
        walk.then(QStringLiteral("fFiseFiscale"), [](QWidget *m) {
            press(m, Qt::Key_7); // "Completare venit brut!"
            press(m, Qt::Key_8); // "Eliminare sume in afara intervalului de activitate"
            press(m, Qt::Key_6); // "Verificare impozit"
            press(m, Qt::Key_4); // "Salvare fise fiscale"
        });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("impozit.pdf"));
            exportPreview(w);
        });
        walk.then(QStringLiteral("QFileDialog"), [this](QWidget *w) {
            auto *f = static_cast<QFileDialog *>(w);
            f->setDirectory(out.path());
            static_cast<QDialog *>(f)->accept(); // QFileDialog::accept, the folder shown
        });
        onMain(main, Qt::Key_4, walk);
    }
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Salvare incheiata cu succes!"))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    const QList<Sheet210> sheets = read210(out.filePath(QStringLiteral("210_2012_123453.txt")));
    ASSERT_EQ(sheets.size(), 2) << boxes.texts.join(QLatin1Char('|')).toStdString();

    // November is the employee's pay row of the month, closed, December the sheet as it stands;
    // the months before the company are empty; the year's column is their sum
    qlonglong yearTax = 0;
    for (int i = 0; i < 2; ++i) {
        const Sheet210 &s = sheets[i];
        EXPECT_EQ(s.cnp, QString::fromLatin1(kEmployees[i].cnp));
        qlonglong gross = 0, tax = 0;
        for (int luna = 1; luna <= 10; ++luna)
            EXPECT_EQ(s.gross[luna] + s.tax[luna], 0) << kEmployees[i].nume << " month " << luna;
        for (int luna = 11; luna <= 12; ++luna) {
            const zv::db::PgResult r =
                luna < 12 ? db().exec(QStringLiteral("select tb::bigint, impozit::bigint from %1salarizare where idpers = $1 and luna = $2"
                                                     " and anul = 2012").arg(d.schema), {ids[i], luna})
                          : db().exec(QStringLiteral("select (salbrut + stimulente)::bigint, impozit::bigint from %1calcul_stat(0, 12, 2012, 0, 0, 1)"
                                                     " where idpers = $1").arg(d.schema), {ids[i]});
            ASSERT_EQ(r.rowCount(), 1) << luna;
            EXPECT_EQ(s.gross[luna], r.text(0, 0).toLongLong()) << kEmployees[i].nume << " month " << luna;
            EXPECT_EQ(s.tax[luna], r.text(0, 1).toLongLong()) << kEmployees[i].nume << " month " << luna;
            EXPECT_GT(s.gross[luna], 0) << kEmployees[i].nume << " month " << luna;
            gross += s.gross[luna];
            tax += s.tax[luna];
        }
        EXPECT_EQ(s.gross[13], gross) << kEmployees[i].nume;
        EXPECT_EQ(s.tax[13], tax) << kEmployees[i].nume;
        yearTax += tax;
    }
    EXPECT_EQ(sheets[0].tax[12] + sheets[1].tax[12], decemberTax);
    // the tax check list prints the year's tax
    const QString taxText = pdfText(out.filePath(QStringLiteral("impozit.pdf")));
    EXPECT_TRUE(taxText.contains(QRegularExpression(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(yearTax))))
        << yearTax << "\n" << taxText.toStdString();

    // December's consolidation. The first company's files for it, in a folder of its own.
    const QDir folders(out.path());
    for (const char *f : {"walk", "second", "group"})
        ASSERT_TRUE(folders.mkpath(QString::fromLatin1(f)));
    const QString walkFolder = folders.filePath(QStringLiteral("walk")), secondFolder = folders.filePath(QStringLiteral("second")),
                  groupFolder = folders.filePath(QStringLiteral("group"));
    saveForConsolidation(main, walkFolder, out.filePath(QStringLiteral("viramente_walk.pdf")));

    // The second company, made from the company list, starting in December 2012: its data, its
    // employee, the parameters of another CAEN class (another work-accident rate), December's
    // timesheet (19 working days), its files for the consolidation in its own folder
    names.answer(QStringLiteral("SC CUMUL SRL"));
    names.answer(QStringLiteral("12.2012"));
    switchCompany(main, [](TfMonitor &m) {
        m.dbg->setFocus();
        QTest::keyClick(m.dbg, Qt::Key_Insert); // "Firma noua (INS)"
    });
    ASSERT_EQ(d.firma.numefirma, QStringLiteral("SC CUMUL SRL")) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(d.luna, 12);
    nomenclatures();
    companyData(main, QStringLiteral("246804"));
    const QList<qlonglong> second = hire(main, {kSecond}, 12);
    ASSERT_GT(second.value(0), 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    parameters(main, QStringLiteral("4120"));
    timesheet(main, second, QStringLiteral("152"));
    saveForConsolidation(main, secondFolder, out.filePath(QStringLiteral("viramente_second.pdf")));

    // Back in the first company: "Directoare Cumul" lists the two folders, "Cumul" consolidates
    // them, saves the group's declarations and prints the group's transfers list
    switchCompany(main, [](TfMonitor &m) {
        for (int r = 0; r < m.dbg->rowCount(); ++r)
            if (m.dbg->item(r, 0) && m.dbg->item(r, 0)->text() == QLatin1String("SC WALK SRL"))
                m.dbg->selectRow(r);
    });
    ASSERT_EQ(d.firma.numefirma, QStringLiteral("SC WALK SRL"));
    ASSERT_EQ(d.luna, 12);
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_A); });
        walk.then(QStringLiteral("fConfigurari"), [](QWidget *w) { static_cast<zv::admin::TfConfigurari *>(w)->JvXPButton3->click(); });
        walk.then(QStringLiteral("fDirectoareCumul"), [&](QWidget *w) {
            auto *f = static_cast<zv::declarations::TfDirectoareCumul *>(w);
            for (const auto &[label, folder] : {std::pair{QStringLiteral("SC WALK SRL"), walkFolder},
                                                std::pair{QStringLiteral("SC CUMUL SRL"), secondFolder}}) {
                f->nav->Apasa(0); // "Adauga"
                typeInto(f->DBEdit1, label);
                typeInto(f->DBEdit2, folder);
                f->nav->Apasa(3); // "De acord"
            }
        });
        onMain(main, Qt::Key_7, walk);
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) from $s.directoare")), QStringLiteral("2"));
    // the group's transfers list exported to PDF; then its health-fund annex 3c, pension annex 2
    // and unemployment annex 2, forms without rows to export, their pages as the preview shows
    // them to PDF
    const QString groupTransfers = out.filePath(QStringLiteral("viramente_grup.pdf"));
    fVextorPreview->chooseExportFile = [groupTransfers](QString &name, zv::preview::ExportType &type) {
        name = groupTransfers;
        type = zv::preview::ExportType::Pdf;
        return true;
    };
    QStringList groupPdfs{groupTransfers};
    const qsizetype boxesBefore = boxes.texts.size();
    {
        Walk walk;
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) { press(m, Qt::Key_7); });
        walk.then(QStringLiteral("fCumulFirme"), [](QWidget *w) {
            auto *c = static_cast<zv::declarations::TfCumulFirme *>(w);
            c->j1->click(); // "Cumuleaza"
            ASSERT_TRUE(c->b_salvare->isEnabled());
            c->b_salvare->click();      // "Salvare declaratii"
            c->b_vir->click();          // "Viramente"
            c->actiuniItems2->click();  // "Anexa 3c"
            c->JvXPBar1Items1->click(); // "Listare anexa2"
            c->JvXPBar2Items1->click(); // "Listare Anexa2"
        });
        walk.then(QStringLiteral("QFileDialog"), [&groupFolder](QWidget *w) {
            auto *f = static_cast<QFileDialog *>(w);
            f->setDirectory(groupFolder);
            static_cast<QDialog *>(f)->accept();
        });
        walk.then(QStringLiteral("fVextorPreview"), [](QWidget *w) { static_cast<TfVextorPreview *>(w)->exportuClick(); });
        for (int i = 1; i <= 3; ++i)
            walk.then(QStringLiteral("fVextorPreview"), [this, &groupPdfs, i](QWidget *w) {
                auto *p = static_cast<TfVextorPreview *>(w);
                ASSERT_TRUE(p->raport);
                groupPdfs << out.filePath(QStringLiteral("grup%1.pdf").arg(i));
                EXPECT_EQ(zv::report::exportPdf(*p->raport, groupPdfs.last()), zv::report::ExportResult::Success);
            });
        onMain(main, Qt::Key_4, walk);
    }
    ASSERT_EQ(groupPdfs.size(), 4);
    // every company's files found under its own fiscal code, nothing refused: the group's list
    // exported is the one message
    EXPECT_EQ(boxes.texts.mid(boxesBefore), QStringList{QStringLiteral("Exportul s-a incheiat cu succes!")})
        << boxes.texts.join(QLatin1Char('|')).toStdString();

    // The group's files are the sums of the companies' own: the persons of both, the employer's
    // pension and work-accident amounts, the unemployment contribution, the health funds' bases
    // and amounts, the sick-leave totals
    const auto records = [](const QString &folder, const QString &file) { return dbfRecords(QDir(folder).filePath(file)); };
    const QString health = QStringLiteral("%1_1212_%2.dbf");
    const struct {
        QString walk, second, group;
        QList<const char *> sums;
    } files[] = {
        {QStringLiteral("a11.dbf"), QStringLiteral("a11.dbf"), QStringLiteral("a11.dbf"), {"tv", "casat"}},
        {QStringLiteral("a12.dbf"), QStringLiteral("a12.dbf"), QStringLiteral("a12.dbf"), {"nrm", "fs", "fsn", "casan", "casvir", "caambp"}},
        {QStringLiteral("cap1.dbf"), QStringLiteral("cap1.dbf"), QStringLiteral("cap1.dbf"), {}},
        {QStringLiteral("cap2.dbf"), QStringLiteral("cap2.dbf"), QStringLiteral("cap2.dbf"), {"fs1", "cad1", "tcad"}},
        {health.arg(QStringLiteral("1c"), QStringLiteral("123453")), health.arg(QStringLiteral("1c"), QStringLiteral("246804")),
         health.arg(QStringLiteral("1c"), QStringLiteral("123453")), {"sdla", "svta"}},
        {health.arg(QStringLiteral("1a"), QStringLiteral("123453")), health.arg(QStringLiteral("1a"), QStringLiteral("246804")),
         health.arg(QStringLiteral("1a"), QStringLiteral("123453")), {}},
        {health.arg(QStringLiteral("a1"), QStringLiteral("123453")), health.arg(QStringLiteral("a1"), QStringLiteral("246804")),
         health.arg(QStringLiteral("a1"), QStringLiteral("123453")), {"nr_angaj", "tot_dud_br"}},
    };
    for (const auto &f : files) {
        const QList<QJsonObject> a = records(walkFolder, f.walk), b = records(secondFolder, f.second), g = records(groupFolder, f.group);
        ASSERT_FALSE(a.isEmpty()) << f.walk.toStdString();
        ASSERT_FALSE(b.isEmpty()) << f.second.toStdString();
        if (f.sums.isEmpty() || f.walk == QLatin1String("a11.dbf"))
            EXPECT_EQ(g.size(), a.size() + b.size()) << f.group.toStdString(); // one record a person
        else
            EXPECT_EQ(g.size(), 1) << f.group.toStdString(); // the employer's, the one health fund
        for (const char *field : f.sums) {
            EXPECT_EQ(sumOf(g, field), sumOf(a, field) + sumOf(b, field)) << f.group.toStdString() << " " << field;
            if (f.walk != QLatin1String("a11.dbf"))
                EXPECT_GT(sumOf(b, field), 0) << f.second.toStdString() << " " << field;
        }
    }
    // the group's annexes print its sums: the health funds' contribution (annex 3c), the
    // work-accident fund (pension annex 2), the employer's unemployment contribution (annex 2)
    const auto printed = [](const QString &pdf, qlonglong amount) {
        return pdfText(pdf).contains(QRegularExpression(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(amount)));
    };
    const auto groupSum = [&](const char *file, const char *field) {
        return sumOf(records(groupFolder, QString::fromLatin1(file)), field);
    };
    EXPECT_TRUE(printed(groupPdfs.value(1), groupSum("1c_1212_123453.dbf", "sdla"))) << pdfText(groupPdfs.value(1)).toStdString();
    EXPECT_TRUE(printed(groupPdfs.value(2), groupSum("a12.dbf", "caambp"))) << pdfText(groupPdfs.value(2)).toStdString();
    EXPECT_TRUE(printed(groupPdfs.value(3), groupSum("cap2.dbf", "tcad"))) << pdfText(groupPdfs.value(3)).toStdString();

    // each company's work-accident fund at its own class's rate
    EXPECT_EQ(records(walkFolder, QStringLiteral("a12.dbf")).value(0).value(QStringLiteral("pcambp")).toString().toDouble(), 0.242);
    EXPECT_EQ(records(secondFolder, QStringLiteral("a12.dbf")).value(0).value(QStringLiteral("pcambp")).toString().toDouble(), 0.279);

    // the group's transfers list: each contribution the sum of the companies' own lists (the
    // work-accident fund at each one's rate, the inspectorate's commission rounded for each)
    const QString walkText = pdfText(out.filePath(QStringLiteral("viramente_walk.pdf"))),
                  secondText = pdfText(out.filePath(QStringLiteral("viramente_second.pdf"))), groupText = pdfText(groupTransfers);
    // (here 13 + 10 = 23 where the first company's rate on the group's base would give 22, and
    // 41 + 26 = 67 where one rounding of the group's base would give 68), and the amounts withheld
    for (const char *caption : {"Somaj (CAD1)", "Fond garantare", "TOTAL C.A.S.", "Sanatate", "F.A.M.B.P.", "F.A.M.B.P. de virat",
                                "C.C.I.", "I.T.M.", "TOTAL"}) {
        const QString c = QString::fromLatin1(caption);
        const qlonglong a = amountOf(walkText, c), b = amountOf(secondText, c);
        EXPECT_GT(a, 0) << caption << "\n" << walkText.toStdString();
        EXPECT_GT(b, 0) << caption << "\n" << secondText.toStdString();
        EXPECT_EQ(amountOf(groupText, c), a + b) << caption << "\n" << groupText.toStdString();
    }
    for (const char *caption : {"Somaj", "C.A.S.", "Sanatate", "Impozit", "TOTAL", "TOTAL GENERAL"}) {
        const QString c = QString::fromLatin1(caption);
        const qlonglong a = firstAmount(walkText, c), b = firstAmount(secondText, c);
        EXPECT_GT(a, 0) << caption << "\n" << walkText.toStdString();
        EXPECT_GT(b, 0) << caption << "\n" << secondText.toStdString();
        EXPECT_EQ(firstAmount(groupText, c), a + b) << caption << "\n" << groupText.toStdString();
    }
    EXPECT_TRUE(groupText.contains(QRegularExpression(QStringLiteral("F\\.A\\.M\\.B\\.P\\.\\s+0\\.242% / 0\\.279%"))))
        << groupText.toStdString();

    // January 2013 opens with the employees and their salaries
    openNextMonth(main);
    EXPECT_EQ(d.luna, 1);
    EXPECT_EQ(d.anul, 2013);
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Luna 01/2013 a fost deschisa."))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("select string_agg(tarifar::bigint::text, ',' order by idpers) from $s.salarizare"
                                 " where luna = 1 and anul = 2013")),
              QStringLiteral("2500,3000"));
}
