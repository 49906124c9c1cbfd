// The end of 2012 of a company started in November, walked through the main window's menus,
// offscreen: November's timesheet, the opening of December, December's pay sheet,
// the tax sheets made in December ("Completare venit brut!", "Eliminare sume in afara intervalului
// de activitate", "Verificare impozit", "Salvare fise fiscale") and the opening of January 2013.
// The form 210 file is read back by a reader of its own and its months compared with November's
// pay rows, closed, and December's sheet; the tax check list and December's printed sheet with
// them.

#include "walksupport.h"

#include <QFileDialog>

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
        WalkTest::SetUp();
        walkName = QStringLiteral("yearendwalk");
    }
    /// "Deschidere luna", "De acord"; the month opened.
    void openNextMonth(TfMain &main)
    {
        Walk walk;
        walk.leftAlone << QStringLiteral("zv::admin::Bzip2Window");
        walk.then(QStringLiteral("fDescluna"), [](QWidget *w) { static_cast<zv::monthend::TfDescluna *>(w)->j1->click(); });
        onMain(main, Qt::Key_8, walk);
    }
};

} // namespace

TEST_F(YearEndWalkTest, FromNovemberToJanuaryTheTaxSheetsHoldTheClosedMonthAndDecember)
{
    TfMain &main = started(QStringLiteral("11.2012"));
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    db().exec(QStringLiteral("insert into %1sectii (denumire, tip) values ('PRODUCTIE', 1)").arg(d.schema));
    db().exec(QStringLiteral("insert into %1functii (denumire) values ('ECONOMIST')").arg(d.schema));
    db().exec(QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu) values ('CAS IASI', 'IS', true)").arg(d.schema));
    for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tFunctii),
                                 static_cast<zv::data::DataSet *>(&d.tCaseAsigurari)}) {
        t->close();
        t->open();
    }

    ASSERT_EQ(d.luna, 11);
    // November: the company's data, the employees, the parameters, the timesheet (21 working days)
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fInstalareAplicatie"), [](QWidget *w) {
            auto *f = static_cast<zv::admin::TfInstalareAplicatie *>(w);
            typeInto(f->JvDBMaskEdit2, QStringLiteral("123453"));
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
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPersonal"), [](QWidget *w) {
            auto *f = static_cast<zv::personnel::TfPersonal *>(w);
            for (const Employee &e : kEmployees) {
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
    for (const Employee &e : kEmployees)
        ids << sql(QStringLiteral("select id from $s.personal where nume = $1"), {QString::fromLatin1(e.nume)}).toLongLong();
    ASSERT_EQ(ids.size(), 2);
    ASSERT_GT(ids[1], 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 2; ++i)
        db().exec(QStringLiteral("update %1salarizare set tarifar = $1 where idpers = $2 and luna = 11 and anul = 2012").arg(d.schema),
                  {kEmployees[i].salary, ids[i]});
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fParametrii"), [](QWidget *w) {
            auto *f = static_cast<zv::admin::TfParametrii *>(w);
            f->JvXPButton4->click(); // "Valori implicite"
            f->caen->setCurrentIndex(f->caen->findText(QStringLiteral("0111")));
            emit f->caen->activated(f->caen->currentIndex());
            f->caen->setFocus();
            QTest::keyClick(f->caen, Qt::Key_Return);
            f->JvXPButton3->click(); // "De acord"
        });
        onMain(main, Qt::Key_7, walk);
    }
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPontajSalarizare"), [&d, &ids](QWidget *w) {
            auto *f = static_cast<zv::timesheet::TfPontajSalarizare *>(w);
            for (qlonglong id : ids) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), id));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                typeInto(f->edit("DBEdit1"), QStringLiteral("168"));
                press(f->edit("DBEdit1"), Qt::Key_F12);
                ASSERT_FALSE(f->editing());
            }
        });
        onMain(main, Qt::Key_2, walk);
    }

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

    // January 2013 opens with the employees and their salaries
    openNextMonth(main);
    EXPECT_EQ(d.luna, 1);
    EXPECT_EQ(d.anul, 2013);
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Luna 01/2013 a fost deschisa."))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("select string_agg(tarifar::bigint::text, ',' order by idpers) from $s.salarizare"
                                 " where luna = 1 and anul = 2013")),
              QStringLiteral("2500,3000"));
}
