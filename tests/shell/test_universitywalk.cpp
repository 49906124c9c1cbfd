// March 2012 of a university (salary type "Institutii de invatamant universitar") walked through
// the main window's menus, offscreen, as its clerk works it in a new installation: a professor
// with a dependant and a cumul, a lecturer paid only by the hour in a second job, an administrator;
// the hourly pay and the cumul typed as lines in "Plata cu ora/Cumul", their partial sheets, the
// pay sheet and payslips, the transfers list, the single declaration through the authority's kit,
// the unemployment declaration's file, form 100 and the opening of April. Each document is read
// back by a reader of its own and checked against the others and against the law of 2012 computed
// by hand.

#include "institutionwalk.h"

#include <exporter.h>
#include <tfaltestate.h>
#include <tfcumulsialtele.h>

#include <QButtonGroup>
#include <QRadioButton>
#include <QTableWidget>

using namespace zv::shell;
using namespace zv::shell::test::walk;

namespace {

const QList<Staff> kUniversity = {
    {"CONSTANTIN", "ION", "1800101123418", "01.10.1995", "PROFESOR", 8, true, "Personal didactic", 3000, 0},
    {"MUNTEANU", "ANA", "2850316123425", "01.10.2011", "LECTOR", 8, false, "Personal didactic", 0, 0},
    {"DUMITRU", "IOAN", "1780704123433", "01.10.2005", "ADMINISTRATOR", 8, true, "Personal TESA", 1600, 0},
};

class UniversityWalkTest : public InstitutionWalkTest {
protected:
    void SetUp() override
    {
        InstitutionWalkTest::SetUp();
        walkName = QStringLiteral("universitywalk");
    }
};

} // namespace

TEST_F(UniversityWalkTest, MarchOfAUniversityWithItsHourlyPayAndCumulThroughTheWindowsToTheOpeningOfApril)
{
    TfMain &main = started(QStringLiteral("03.2012"));
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    ASSERT_EQ(d.luna, 3);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    nomenclatures(QStringLiteral("FACULTATE"), {});

    companyData(main, QStringLiteral("123453"), 3);
    const QList<qlonglong> ids = hire(main, kUniversity, QStringLiteral("CONSTANTIN"), QStringLiteral("01.01.2012"));
    ASSERT_FALSE(HasFailure()) << "the staff is needed for the rest of the walk";
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(nume, '/', functia, '/', arefunctiedebaza, '/', tipcadru), ','"
                                 " order by id) from $s.personal")),
              QStringLiteral("CONSTANTIN/PROFESOR/t/1,MUNTEANU/LECTOR/f/1,DUMITRU/ADMINISTRATOR/t/2"));
    // the class of higher education, whose rate the program does not know: the clerk is told to
    // check it and types the annex's 0.205 %
    parameters(main, QStringLiteral("8542"), QStringLiteral("CONSTANTIN"), QStringLiteral("0.205"));
    EXPECT_TRUE(boxes.texts.join(QLatin1Char('|')).contains(
        QStringLiteral("Tariful de risc pentru accidente de munca al clasei CAEN 8542 nu este cunoscut de program")))
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("select concat(caen, '/', procentfambp::float8) from $s.parametri where luna = 3 and anul = 2012")),
              QStringLiteral("8542/0.205"));
    entitlements(main, kUniversity, ids);
    ASSERT_FALSE(HasFailure());
    timesheet(main, ids, [](zv::timesheet::TfPontajSalarizare *f, int i) {
        const char *hours[] = {"176", "0", "176"};
        typeInto(f->edit("DBEdit1"), QString::fromLatin1(hours[i]));
    });

    // 2 "Lichidare", 6 "Plata cu ora/Cumul": the lecturer's hourly pay (4 hours of course and 2
    // of seminar at a lecturer's base of 2,000 lei: (2 x 4 + 2) x 2,000 / 44 = 455 lei), the
    // professor's cumul (10 hours, 300 lei)
    const auto marca = [this](qlonglong id) { return sql(QStringLiteral("select marca from $s.personal where id = $1"), {id}); };
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_6); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fCumulSiAltele"), [this, &ids, &marca](QWidget *w) {
            auto *f = static_cast<zv::reports::TfCumulSiAltele *>(w);
            readable(w);
            f->pagini[0]->click(); // "Plata cu ora"
            typeInto(f->Edit1, marca(ids[1]));
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            ASSERT_TRUE(f->panel->isVisible()) << "a first line at once";
            f->functie->button(6)->click(); // "6 - LECTOR"
            typeInto(f->eOre, QStringLiteral("4"));
            typeInto(f->eOreSeminar, QStringLiteral("2"));
            typeInto(f->eBaza, QStringLiteral("2000"));
            f->bCalcul->click();
            EXPECT_EQ(f->eSuma->text(), QStringLiteral("455"));
            readable(w);
            f->jx1->click(); // "De acord (Validare)"
            QTest::keyClick(f->dbg2, Qt::Key_Escape);
            f->pagini[1]->click(); // "Cumul"
            typeInto(f->Edit1, marca(ids[0]));
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            ASSERT_TRUE(f->panel->isVisible());
            typeInto(f->eOre, QStringLiteral("10"));
            typeInto(f->eSuma, QStringLiteral("300"));
            f->jx1->click();
            QTest::keyClick(f->dbg2, Qt::Key_Escape);
            f->inchide->click();
        });
        onMain(main, Qt::Key_2, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(idpers, '/', tip, '/', suma::bigint), ',' order by tip)"
                                     " from $s.cumulsialtele")),
                  QStringLiteral("%1/0/455,%2/1/300").arg(ids[1]).arg(ids[0]));
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(sumaplora::bigint, '/', sumacumul::bigint), ',' order by idpers)"
                                     " from $s.salarizare where luna = 3 and anul = 2012")),
                  QStringLiteral("0/300,455/0,0/0"));
    }

    // 2 "Lichidare", F "Stat plata cu ora/Cumul": the statements of hourly pay and of cumul
    {
        QStringList pages;
        const auto read = [&pages](QWidget *w) {
            auto *p = static_cast<TfVextorPreview *>(w);
            const QString file = QDir::temp().filePath(QStringLiteral("zv-partial-%1.pdf").arg(pages.size()));
            if (p->raport && zv::report::exportPdf(*p->raport, file) == zv::report::ExportResult::Success)
                pages << pdfText(file);
            QFile::remove(file);
        };
        const auto allSections = [](QWidget *w) {
            auto *s = static_cast<TfCereSectii *>(w);
            s->jclb->setAll(true);
            s->accept();
        };
        for (int kind = 0; kind < 2; ++kind) {
            Walk walk;
            walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_F); });
            walk.then(QStringLiteral("fAlteState"), [kind](QWidget *w) {
                auto *a = static_cast<zv::reports::TfAlteState *>(w);
                a->r1->setChecked(true); // "State"
                (kind == 0 ? a->plataCuOra : a->cumul)->click();
            });
            walk.then(QStringLiteral("fCereSectii"), allSections);
            walk.then(QStringLiteral("fVextorPreview"), read);
            onMain(main, Qt::Key_2, walk);
        }
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("MUNTEANU"))) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains(QStringLiteral("CONSTANTIN"))) << pages[0].toStdString();
        EXPECT_TRUE(printed(pages[0], 455)) << pages[0].toStdString();
        EXPECT_TRUE(pages[1].contains(QStringLiteral("CONSTANTIN"))) << pages[1].toStdString();
        EXPECT_TRUE(printed(pages[1], 300)) << pages[1].toStdString();
    }

    // the sheet by the law of 2012: the professor's 3,000 lei and the cumul's 300 (no deduction
    // over 3,000 lei), the lecturer's 455 lei of a second job
    sheetIsTheLaw(ids[0], handPay(3300, true, 1), QStringLiteral("CONSTANTIN"));
    sheetIsTheLaw(ids[1], handPay(455, false, 0), QStringLiteral("MUNTEANU"));

    Documents docs;
    sheetsPayslipsTransfers(main, docs, false); // a university's payslips list the section whole
    declarations(main, QStringLiteral("123453"), docs);
    ASSERT_FALSE(HasFatalFailure());
    form100(main);
    documentsAgree(docs, {QStringLiteral("CONSTANTIN"), QStringLiteral("MUNTEANU"), QStringLiteral("DUMITRU")},
                   QStringLiteral("0.205"));
    // the lecturer's six hours of lines are hours worked
    hoursDeclared(docs, QString::fromLatin1(kUniversity[1].cnp), QStringLiteral("MUNTEANU"), 6, 176, 455);

    // April: the lecturer paid only by the hour gets no hours of time work; his lines stay March's
    openNextMonth(main);
    EXPECT_EQ(d.luna, 4);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(tarifar::bigint, '/', orelucrate::bigint, '/', sumaplora::bigint,"
                                 " '/', sumacumul::bigint), ',' order by idpers) from $s.salarizare where luna = 4 and anul = 2012")),
              QStringLiteral("3000/160/0/0,0/0/0/0,1600/160/0/0"));
    EXPECT_EQ(unreadable, QStringList{}) << unreadable.join(QLatin1Char('\n')).toStdString();
}
