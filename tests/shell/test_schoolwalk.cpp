// March 2012 of a school (salary type "Institutii de invatamant") walked through the main window's
// menus, offscreen, as its clerk works it in a new installation: a teacher with a 15 % seniority
// bonus and a dependant, a teacher paid by the hour in a second job, a secretary with three days
// of sick leave and a half-time janitor; the pay sheet and payslips, the school's staffing table,
// the transfers list, the single declaration through the authority's kit, the unemployment
// declaration's file, form 100 and the opening of April. Each document is read back by a reader of
// its own and checked against the others and against the law of 2012 computed by hand.

#include "institutionwalk.h"

#include <tfbaze.h>

using namespace zv::shell;
using namespace zv::shell::test::walk;

namespace {

const QList<Staff> kSchool = {
    {"POPESCU", "ION", "1800101123418", "01.09.2000", "PROFESOR S I", 8, true, "Personal didactic", 1800, 15},
    {"IONESCU", "MARIA", "2810101123426", "01.09.2011", "PROFESOR S I", 8, false, "Personal didactic", 0, 0},
    {"VASILE", "DAN", "1810101123416", "01.09.2005", "SECRETAR M I", 8, true, "Personal didactic-auxiliar", 1500, 0},
    {"GEORGESCU", "ANA", "2850316123425", "01.09.2008", "INGRIJITOR G I", 4, true, "Personal executie (nedidactic)", 700, 0},
};

class SchoolWalkTest : public InstitutionWalkTest {
protected:
    void SetUp() override
    {
        InstitutionWalkTest::SetUp();
        walkName = QStringLiteral("schoolwalk");
    }
};

} // namespace

TEST_F(SchoolWalkTest, MarchOfASchoolThroughTheWindowsToTheOpeningOfApril)
{
    TfMain &main = started(QStringLiteral("03.2012"));
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    ASSERT_EQ(d.luna, 3);
    ASSERT_EQ(d.anul, 2012);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    nomenclatures(QStringLiteral("CATEDRA"), {{"PROFESOR", "S", 1}, {"SECRETAR", "M", 2}, {"INGRIJITOR", "G", 3}});

    // the school's data and salary type, its staff, their salaries and the seniority bonus
    companyData(main, QStringLiteral("123453"), 1);
    const QList<qlonglong> ids = hire(main, kSchool, QStringLiteral("POPESCU"), QStringLiteral("01.01.2012"));
    ASSERT_FALSE(HasFailure()) << "the staff is needed for the rest of the walk";
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(nume, '/', orepezi, '/', arefunctiedebaza, '/', tipcadru, '/',"
                                 " plateste_garantare), ',' order by id) from $s.personal")),
              QStringLiteral("POPESCU/8/t/1/f,IONESCU/8/f/1/f,VASILE/8/t/2/f,GEORGESCU/4/t/3/f"));
    parameters(main, QStringLiteral("8531"), QStringLiteral("POPESCU"));
    EXPECT_EQ(sql(QStringLiteral("select concat(zilelucratoare, '/', caen, '/', procentfambp::float8, '/', tipsalarizare)"
                                 " from $s.parametri where luna = 3 and anul = 2012")),
              QStringLiteral("22/8531/0.15/1"));
    seniorityBonusType(main);
    entitlements(main, kSchool, ids);
    ASSERT_FALSE(HasFailure());

    // the month's timesheet: the hourly teacher's hours on the school's page, the secretary's
    // certificate (Monday 12 to Wednesday 14 March, paid by the school)
    timesheet(main, ids, [](zv::timesheet::TfPontajSalarizare *f, int i) {
        const char *hours[] = {"176", "0", "152", "88"};
        typeInto(f->edit("DBEdit1"), QString::fromLatin1(hours[i]));
        if (i == 1) {
            EXPECT_TRUE(f->edit("DBEdit12")->isVisible());
            typeInto(f->edit("DBEdit12"), QStringLiteral("20"));  // "Ore plata cu ora"
            typeInto(f->edit("DBEdit28"), QStringLiteral("500")); // "Suma plata cu ora"
        }
        if (i == 2)
            f->b1->click(); // "Adauga certificat"
    }, {{QStringLiteral("fConcediiMedicale"), [this](QWidget *w) {
        auto *c = static_cast<TfConcediiMedicale *>(w);
        typeInto(c->DBEdit2, QStringLiteral("AB"));
        typeInto(c->DBEdit1, QStringLiteral("123456"));
        typeDate(c->data1, QStringLiteral("12.03.2012"));
        typeDate(c->JvDBDateTimePicker2, QStringLiteral("14.03.2012"));
        EXPECT_EQ(c->DBEdit4->text(), QStringLiteral("3"));
        // a new installation knows no earlier month: the message opens the bases, as the guide says
        EXPECT_TRUE(c->Label15->isVisible());
        QTest::mouseClick(c->Label15, Qt::LeftButton);
        EXPECT_EQ(c->Label13->text(), QStringLiteral("Media zilnica curenta este: 70.87"));
        readable(w);
        c->j1->click();      // "Calcul concediu !": the three days the employer's
        c->Button1->click(); // "De acord"
    }}, {QStringLiteral("fBazaCm"), [this](QWidget *w) {
        // September 2011 to February 2012 at the secretary's 1,500 lei, their working days
        auto *b = static_cast<zv::timesheet::TfBazaCm *>(w);
        const int days[] = {22, 21, 22, 20, 21, 21};
        for (int k = 0; k < 6; ++k) {
            const int month = (8 + k) % 12 + 1;
            const int i = b->luna[k]->findData(month);
            ASSERT_GE(i, 0);
            b->luna[k]->setCurrentIndex(i);
            emit b->luna[k]->activated(i);
            typeInto(b->anul[k], month >= 9 ? QStringLiteral("2011") : QStringLiteral("2012"));
            typeInto(b->zc[k], QString::number(days[k]));
            typeInto(b->zl[k], QString::number(days[k]));
            typeInto(b->bazacm[k], QStringLiteral("1500"));
        }
        readable(w);
        b->j4->click(); // "De acord"
    }}});
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(orelucrate::bigint, '/', oreplora::bigint, '/', sumaplora::bigint),"
                                 " ',' order by idpers) from $s.salarizare where luna = 3 and anul = 2012")),
              QStringLiteral("176/0/0,0/20/500,152/0/0,88/0/0"));
    EXPECT_EQ(sql(QStringLiteral("select concat(nrzile, '/', zilecmu, '/', zilecma) from $s.concediimedicale where idpers = $1"),
                  {ids[2]}),
              QStringLiteral("3/3/0"));

    // the sheet by the law of 2012: the teacher's 1,800 lei and 15 % (270) with one dependant,
    // the hourly teacher's 500 lei of a second job (no personal deduction)
    sheetIsTheLaw(ids[0], handPay(2070, true, 1), QStringLiteral("POPESCU"));
    sheetIsTheLaw(ids[1], handPay(500, false, 0), QStringLiteral("IONESCU"));
    EXPECT_EQ(sheetOf("salbrut", ids[3]), 700);
    // the secretary's 19 days of 22 and 3 days at 75 % of 9,000 lei / 127 days = 70.87 a day
    EXPECT_EQ(sheetOf("suma_cmu", ids[2]), 159);
    EXPECT_EQ(sheetOf("salbrut", ids[2]), 1295 + 159);

    Documents docs;
    sheetsPayslipsTransfers(main, docs);

    // 3 "Personal", 4 "Stat functii", 3 "Stat functii personal didactic" to PDF
    {
        QString table = out.filePath(QStringLiteral("statfunctii.pdf"));
        fVextorPreview->chooseExportFile = [table](QString &name, zv::preview::ExportType &type) {
            name = table;
            type = zv::preview::ExportType::Pdf;
            return true;
        };
        Walk walk;
        walk.then(QStringLiteral("fEPersonal"), [](QWidget *m) { press(m, Qt::Key_4); });
        walk.then(QStringLiteral("fModulStateFunctii"), [](QWidget *m) { press(m, Qt::Key_3); });
        walk.then(QStringLiteral("fVextorPreview"), [](QWidget *w) { static_cast<TfVextorPreview *>(w)->exportuClick(); });
        onMain(main, Qt::Key_3, walk);
        const QString text = pdfText(table);
        // the school year of March 2012; the teachers under "Personal didactic", before the others
        EXPECT_TRUE(text.contains(QStringLiteral("2011-2012"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("2012-2013"))) << text.toStdString();
        const qsizetype teaching = text.indexOf(QStringLiteral("Personal didactic")),
                        other = text.indexOf(QStringLiteral("nedidactic"));
        EXPECT_GE(teaching, 0) << text.toStdString();
        for (const char *name : {"POPESCU", "IONESCU"}) {
            const qsizetype at = text.indexOf(QLatin1String(name));
            EXPECT_GT(at, teaching) << name << "\n" << text.toStdString();
            if (other >= 0)
                EXPECT_LT(at, other) << name << "\n" << text.toStdString();
        }
        // the seniority bonus printed in its column on the teacher's line, which its total counts
        const QString line = text.split(QLatin1Char('\n')).filter(QStringLiteral("POPESCU")).value(0);
        EXPECT_TRUE(printed(line, 270)) << line.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(printed(line, 2070)) << line.toStdString();
    }

    declarations(main, QStringLiteral("123453"), docs);
    ASSERT_FALSE(HasFatalFailure());
    form100(main);
    documentsAgree(docs, {QStringLiteral("POPESCU"), QStringLiteral("IONESCU"), QStringLiteral("VASILE"), QStringLiteral("GEORGESCU")},
                   QStringLiteral("0.15"));
    // the hourly teacher's 20 hours are hours worked, in the declaration and the unemployment file
    hoursDeclared(docs, QString::fromLatin1(kSchool[1].cnp), QStringLiteral("IONESCU"), 20, 176, 500);
    hoursDeclared(docs, QString::fromLatin1(kSchool[0].cnp), QStringLiteral("POPESCU"), 176, 176, 2070);

    // April: 20 working days (Easter Monday the 16th); the hourly teacher gets no hours of time
    // work, the others a full month with their salaries and the teacher's bonus
    openNextMonth(main);
    EXPECT_EQ(d.luna, 4);
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Luna 04/2012 a fost deschisa."))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(tarifar::bigint, '/', orelucrate::bigint), ',' order by idpers)"
                                 " from $s.salarizare where luna = 4 and anul = 2012")),
              QStringLiteral("1800/160,0/0,1500/160,700/80"));
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(idpers, '/', procent::bigint), ',') from $s.persoanesporuri"
                                 " where luna = 4 and anul = 2012")),
              QStringLiteral("%1/15").arg(ids[0]));
    EXPECT_EQ(unreadable, QStringList{}) << unreadable.join(QLatin1Char('\n')).toStdString();
}
