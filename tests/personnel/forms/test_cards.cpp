// The employee's cards: the period lists of the income card, the birth date and marital status of
// the record card from the personal numeric code, and the record card's rows and PDF over a real
// company schema (read back with pdftotext).

#include <outsidereaders.h>
#include "companyfixture.h"
#include "../core/data/companyschema.h"

#include <cards.h>
#include <qrfisaevidenta.h>
#include <forms/tffisasalariat.h>

#include <udm.h>

#include <dataset.h>
#include <exporter.h>
#include <vextorgrid.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using namespace zv::personnel;

// Months count from 1 and the list of names from 0; a number outside the list gives an empty name,
// as value() does not fail on a bad index.
QStringList names(const QList<int> &months)
{
    QStringList out;
    for (int m : months)
        out << numeLuniFisa().value(m - 1);
    return out;
}

// Both ends are included, and a start above the end gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// The month lists first offered belong to the first year of the list, for the end of the period as
// well. Hired in October 2009, an employee gets October to December on both sides, although the
// years run to 2011. A departure or the work month cuts the lists short, and a hire after the work
// month leaves them all empty.
TEST(IncomeCardPeriod, TheListsOfferedForAnEmployee)
{
    // the work month March 2011
    struct Case {
        const char *what;
        // An empty plecare is a null date and means that the employee has not left.
        QDate angajare, plecare;
        // One list of years serves both ends of the period and is compared with aniStart and
        // aniSfarsit alike.
        QList<int> luniStart, ani, luniSfarsit;
    };
    const Case cases[] = {
        {"hired in the work year", QDate(2011, 2, 14), {}, {2, 3}, {2011}, {2, 3}},
        {"hired in the work month", QDate(2011, 3, 1), {}, {3}, {2011}, {3}},
        {"hired years before", QDate(2009, 10, 1), {}, {10, 11, 12}, {2009, 2010, 2011}, {10, 11, 12}},
        {"left in an earlier year", QDate(2008, 5, 1), QDate(2010, 7, 31), range(5, 12), {2008, 2009, 2010}, range(5, 12)},
        {"left in his hire year", QDate(2010, 4, 1), QDate(2010, 9, 30), range(4, 9), {2010}, range(4, 9)},
        {"no hire date", QDate(), {}, {1, 2, 3}, {2011}, {1, 2, 3}},
        {"hired after the work month", QDate(2011, 5, 1), {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const ListePerioada l = listePerioada(c.angajare, c.plecare, 3, 2011);
        EXPECT_EQ(l.luniStart, c.luniStart) << c.what;
        EXPECT_EQ(l.aniStart, c.ani) << c.what;
        EXPECT_EQ(l.aniSfarsit, c.ani) << c.what;
        EXPECT_EQ(l.luniSfarsit, c.luniSfarsit) << c.what;
    }
}

// Choosing a year again rebuilds its months. The start list honours the hire month, so 2009 begins
// at October, while the end list takes no hire date and begins at January. An end before the start
// can therefore be picked, and the window has to refuse it.
TEST(IncomeCardPeriod, TheMonthsOfAYearChosenAgain)
{
    const QDate hired(2009, 10, 1);
    struct Case {
        int an;
        QList<int> start, sfarsit;
    };
    // the work month March 2011: its year ends at March, the work month itself included
    const Case cases[] = {{2009, range(10, 12), range(1, 12)}, {2010, range(1, 12), range(1, 12)}, {2011, {1, 2, 3}, {1, 2, 3}}};
    for (const Case &c : cases) {
        EXPECT_EQ(luniStartAn(c.an, hired, 3, 2011), c.start) << c.an;
        EXPECT_EQ(luniSfarsitAn(c.an, 3, 2011), c.sfarsit) << c.an;
    }
    // hired in the work month: the work month alone can start the card
    EXPECT_EQ(luniStartAn(2011, QDate(2011, 3, 1), 3, 2011), QList<int>{3});
    EXPECT_EQ(names({1, 12}), (QStringList{"Ianuarie", "Decembrie"}));
    // The 12th stands for the whole month; the window builds both ends of the period this way.
    EXPECT_EQ(ziuaFisei(2, 2011), QDate(2011, 2, 12));
}

// The first digit gives sex and century, the next six the date as yymmdd: 2751231... is a woman
// born on 31 December 1975. Digits 1 and 2 mean the 1900s, 3 and 4 the 1800s, 5 and 6 the 2000s.
// For 7, 8 and 9 the work year 2011 decides: 01 is not above 11 and gives 2001, while 85 gives
// 1985.
TEST(RecordCard, BirthDateAndMaritalStatusFromTheCode)
{
    struct Case {
        const char *cnp;
        QDate nastere;
        // Both stay empty where the first digit tells no sex, as with 9, 0 or an empty code. The
        // short code "18013" has no readable date, yet its first digit is enough for the masculine
        // form.
        const char *casatorit, *necasatorit;
    };
    const Case cases[] = {
        {"1800101226701", QDate(1980, 1, 1), "casatorit", "necasatorit"},
        {"2751231226705", QDate(1975, 12, 31), "casatorita", "necasatorita"},
        {"5010315226702", QDate(2001, 3, 15), "casatorit", "necasatorit"},
        {"6050620226708", QDate(2005, 6, 20), "casatorita", "necasatorita"},
        {"3991105226704", QDate(1899, 11, 5), "casatorit", "necasatorit"},
        {"4991105226704", QDate(1899, 11, 5), "casatorita", "necasatorita"},
        // residents and foreigners carry no century: up to the work year's digits the 2000s
        {"7010315226700", QDate(2001, 3, 15), "casatorit", "necasatorit"},
        {"8850315226700", QDate(1985, 3, 15), "casatorita", "necasatorita"},
        {"9010315226700", QDate(2001, 3, 15), "", ""},
        {"0800101226701", QDate(), "", ""},
        {"", QDate(), "", ""},
        {"18013", QDate(), "casatorit", "necasatorit"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dataNasteriiDinCnp(QString::fromLatin1(c.cnp), 2011), c.nastere) << c.cnp;
        EXPECT_EQ(stareCivila(true, QString::fromLatin1(c.cnp)), QLatin1String(c.casatorit)) << c.cnp;
        EXPECT_EQ(stareCivila(false, QString::fromLatin1(c.cnp)), QLatin1String(c.necasatorit)) << c.cnp;
    }
    // a code of a day that does not exist gives no date
    EXPECT_FALSE(dataNasteriiDinCnp(QStringLiteral("1800231226701"), 2011).isValid());
}

/// pdftotext -layout of a PDF, all pages.
QString pdfText(const QString &path)
{
    return zv::test::pdfText(path);
}

// Checks the record card twice over: the values its two queries return, and the text of the PDF
// printed from them.
class RecordCardTest : public zv::test::CompanyTest {
protected:
    // This static function hides the one of the base class, so the base has to be called
    // explicitly, and first, before db() is used.
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        id = addEmployee(addSection("PRODUCTIE"), "POPESCU");
        // The code gives a man born on 15 March 2001 and starecivila = false makes him unmarried,
        // which the printed card must show as "necasatorit". Two of the language flags are set, so
        // that the card has to join their names.
        db().exec(QStringLiteral("update %1 set cnp = '5010315226702', starecivila = false, engleza = true, rusa = true, "
                                 "strada = 'Lalelelor', nr = '5' where id = $1").arg(t("personal")),
                  {id});
        // Only the connection is set here; the SQL comes from the interogare functions, which need
        // the employee's id.
        q.setConnection(&db());
        rows.setConnection(&db());
    }

    // The query must already have its SQL. It is closed again at the end so that the next column
    // can be read from a fresh open.
    QStringList column(zv::data::Query &query, const char *name)
    {
        query.open();
        QStringList values;
        for (query.first(); !query.eof(); query.next())
            values << query[QLatin1String(name)].asString();
        query.close();
        return values;
    }

    /// The card printed to PDF (a copy kept under ZOVIRAV_TEST_OUTPUT/personnel_cards) and read back.
    QString print(const QString &name)
    {
        // The SQL has to be set before each open, and both queries are open before the card is
        // built on them.
        interogareDateEvidenta(q, *company, id);
        q.open();
        interogareRanduriEvidenta(rows, *company, id);
        rows.open();
        TqrFisaEvidenta card(q, rows, QStringLiteral("ALFA SRL"), 2011);
        card.prepare();
        const QString path = out.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(card, path), zv::report::ExportResult::Success);
        // Without the variable the PDF lives only in the temporary directory, which is deleted
        // with the fixture.
        if (const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("personnel_cards"));
            const QString target = QDir(root).filePath(QStringLiteral("personnel_cards/") + name + QStringLiteral(".pdf"));
            // QFile::copy refuses to overwrite, so a copy from an earlier run has to go first.
            QFile::remove(target);
            QFile::copy(path, target);
        }
        return pdfText(path);
    }

    qlonglong id = 0;
    zv::data::Query q, rows;
    QTemporaryDir out;
};

// The separator row comes from the query itself and is there even when the employee has neither
// dependants nor studies, so the list is not empty for him.
TEST_F(RecordCardTest, WithoutDependantsOrStudiesOnlyTheSeparatorRowPrints)
{
    interogareRanduriEvidenta(rows, *company, id);
    // The separator is recognised by its text in the cnp column; its name stays empty.
    EXPECT_EQ(column(rows, "cnp"), QStringList{kSeparatorStudii});
    EXPECT_EQ(column(rows, "nume"), QStringList{""});
    interogareDateEvidenta(q, *company, id);
    // A missing locality, function or grade comes back as a dash, not as null or an empty string.
    EXPECT_EQ(column(q, "localitate"), QStringList{"-"});
    EXPECT_EQ(column(q, "functie"), QStringList{"-"});
    EXPECT_EQ(column(q, "gradatie"), QStringList{"-"});
    // A language column holds the language's name when its flag is set and an empty string
    // otherwise.
    EXPECT_EQ(column(q, "engleza"), QStringList{"engleza"});
    EXPECT_EQ(column(q, "franceza"), QStringList{""});

    const QString text = print(QStringLiteral("fisa-evidenta-goala"));
    EXPECT_TRUE(text.contains(QLatin1String("FISA DE EVIDENTA NR:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("POPESCU"))) << text.toStdString();
    // born in 2001, unmarried man
    EXPECT_TRUE(text.contains(QLatin1String("15.03.2001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("necasatorit"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("STUDII SI SPECIALIZARI"))) << text.toStdString();
    // The two languages set are printed side by side, and the unset ones leave no gap between
    // them.
    EXPECT_TRUE(text.contains(QLatin1String("engleza rusa"))) << text.toStdString();
    // the separator row carries no dash between the dates
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("STUDII SI SPECIALIZARI"))) {
            EXPECT_FALSE(line.contains(QLatin1Char('-'))) << line.toStdString();
        }
    }
}

// Dependants and studies share one set of columns, with the separator between them. A study puts
// its locality in the cnp column and its graduation year in startintretinere.
TEST_F(RecordCardTest, DependantsThenTheSeparatorThenStudiesWithTheLocalityAndFunction)
{
    const qlonglong judet = db().scalar(QStringLiteral("insert into %1 (nume) values ('Sibiu') returning id").arg(t("judete"))).toLongLong();
    const qlonglong localitate = db().scalar(QStringLiteral("insert into %1 (nume, idjudet) values ('Cisnadie', $1) returning id")
                                                 .arg(t("localitati")),
                                             {judet})
                                     .toLongLong();
    const qlonglong functie = db().scalar(QStringLiteral("insert into %1 (denumire, gradatia) values ('ECONOMIST', 3) returning id")
                                              .arg(t("functii")))
                                  .toLongLong();
    // The marital status is turned to married here, over the value given in SetUp.
    db().exec(QStringLiteral("update %1 set idlocalitate = $2, id_functie = $3, starecivila = true where id = $1").arg(t("personal")),
              {id, localitate, functie});
    db().exec(QStringLiteral("insert into %1 (idpers, nume, prenume, cnp, startintretinere, stopintretinere) values "
                             "($1, 'POPESCU', 'ANA', '6050620226708', '2005-06-20', '2023-06-20'), "
                             "($1, 'POPESCU', 'DAN', '5080101226701', '2008-01-01', null)")
                  .arg(t("coasigurati")),
              {id});
    db().exec(QStringLiteral("insert into %1 (idpers, nume, specializare, localitate, promotia) values "
                             "($1, 'LICEUL 1', 'MATEMATICA', 'SIBIU', '2019')").arg(t("studii")),
              {id});
    interogareRanduriEvidenta(rows, *company, id);
    EXPECT_EQ(column(rows, "nume"), (QStringList{"POPESCU", "POPESCU", "", "LICEUL 1"}));
    EXPECT_EQ(column(rows, "cnp"), (QStringList{"6050620226708", "5080101226701", kSeparatorStudii, "SIBIU"}));
    EXPECT_EQ(column(rows, "startintretinere"), (QStringList{"20.06.2005", "01.01.2008", " ", "2019"}));
    // An open-ended dependant gives an empty end date, while the separator and the studies give a
    // single space, so the two kinds of row remain distinguishable.
    EXPECT_EQ(column(rows, "stopintretinere"), (QStringList{"20.06.2023", "", " ", " "}));

    const QString text = print(QStringLiteral("fisa-evidenta"));
    EXPECT_TRUE(text.contains(QLatin1String("Cisnadie"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Sibiu"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("ECONOMIST"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("casatorit"))) << text.toStdString();
    // the dependants' rows carry the dash, the study rows do not
    bool dependant = false, study = false;
    // The checks inside the loop run only on lines that are found, so the two flags make sure that
    // both rows were printed at all.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("6050620226708"))) {
            dependant = true;
            EXPECT_TRUE(line.contains(QLatin1String("20.06.2005 - 20.06.2023"))) << line.toStdString();
        }
        if (line.contains(QLatin1String("MATEMATICA"))) {
            study = true;
            EXPECT_FALSE(line.contains(QLatin1Char('-'))) << line.toStdString();
        }
    }
    EXPECT_TRUE(dependant && study) << text.toStdString();
    // printed a second time, the dependants still carry the dash
    EXPECT_TRUE(print(QStringLiteral("fisa-evidenta-2")).contains(QLatin1String("20.06.2005 - 20.06.2023")));
}

// The window over the real data module: Enter on an employee offers his period, "&Afiseaza"
// refuses a start after the end and reports an empty period.
class FisaSalariatTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        const qlonglong section = addSection("PRODUCTIE");
        id = addEmployee(section, "POP");
        db().exec(QStringLiteral("update %1 set dataangajarii = '2010-11-03' where id = $1").arg(t("personal")), {id});
        dm = std::make_unique<Tdm>(dir.path());
        // The data module opens a connection of its own with the settings of the test database,
        // and its tables can be opened only after that.
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 3);
        // The company and the data module each hold a work period; both are set to March 2011 so
        // that they agree.
        company->setPeriod(3, 2011);
        window = std::make_unique<TfFisaSalariat>(*dm, [this] { return std::optional<zv::core::Company>(*company); });
        // Stands in for the income card: it notes the employee, the two dates and the flag, and
        // hasRows decides whether the window believes that the period has data.
        window->fisaVenituri = [this](qlonglong idpers, const QDate &d1, const QDate &d2, bool cu) {
            asked << QStringLiteral("%1 %2 %3 %4").arg(idpers).arg(d1.toString(Qt::ISODate), d2.toString(Qt::ISODate)).arg(cu);
            return hasRows;
        };
        // Notes the report's name in place of showing it, so no preview opens during the test.
        window->arata = [this](zv::report::Report &r) { shown << r.name(); };
        // The window works for the employee in front of tPersonal.
        ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), id));
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    // Declared after dm, which it refers to, so that the window is destroyed first.
    std::unique_ptr<TfFisaSalariat> window;
    QStringList asked, shown;
    bool hasRows = true;
    qlonglong id = 0;
};

// One window goes through all the steps in order, and the lists asked and boxes keep growing, so
// each check builds on the counts left by the steps before it.
TEST_F(FisaSalariatTest, ThePeriodRunsFromTheHireMonthAndTheCardsPrintOrRefuse)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    window->show();
    window->PregatestePerioada();
    EXPECT_TRUE(window->panel->isEnabled());
    EXPECT_FALSE(window->dbg->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Fisa salariat pentru : POP ION");
    EXPECT_EQ(window->c1an->currentText(), "2010");
    EXPECT_EQ(window->c1luna->currentText(), "Noiembrie");
    EXPECT_EQ(window->c2an->currentText(), "2011");
    // The window starts on the last entry of each end list. The months are still those of the hire
    // year 2010, so December stands beside 2011 although the work month is March.
    EXPECT_EQ(window->c2luna->currentText(), "Decembrie");
    window->cb->setChecked(true);
    window->b1Click();
    // Both dates fall on the 12th, and the closing 1 is the flag checked above.
    EXPECT_EQ(asked, QStringList{QStringLiteral("%1 2010-11-12 2011-12-12 1").arg(id)});

    // the end year chosen again: its months end at the work month and one has to be picked
    window->c2anExit();
    EXPECT_EQ(window->c2luna->count(), 3);
    // No month is chosen after the refill, so the click that follows is refused instead of taking
    // a month by default.
    EXPECT_EQ(window->c2luna->currentIndex(), -1);
    window->b1Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Atentie la selectarea datelor!!!!"});
    // a start after the end
    window->c2an->setCurrentIndex(0);
    window->c2anExit();
    window->c2luna->setCurrentIndex(0);  // January 2010
    window->b1Click();
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().last(), "Atentie la selectarea datelor!!!!");
    // an empty period
    window->c2an->setCurrentIndex(1);
    window->c2anExit();
    // Index 2 of January to March is the work month, which gives the end date 2011-03-12.
    window->c2luna->setCurrentIndex(2);
    hasRows = false;
    window->cb->setChecked(false);
    window->b1Click();
    EXPECT_EQ(asked.last(), QStringLiteral("%1 2010-11-12 2011-03-12 0").arg(id));
    EXPECT_EQ(boxes.texts().last(), "Nu exista inregistrari");
    // the record card ignores the period
    window->r_evidenta->setChecked(true);
    window->b1Click();
    // Only the record card passes through arata; the income cards asked for earlier went to the
    // other hook and left no name here.
    EXPECT_EQ(shown, QStringList{"qrFisaEvidenta"});
    // Leaving the edit mode takes the employee's name off the title and gives the grid back for
    // another choice.
    window->ModEditare(false);
    EXPECT_EQ(window->windowTitle(), "Fisa salariat");
    EXPECT_TRUE(window->dbg->isEnabled());
}

} // namespace
