// The lists menu as the program makes it: its keys, the section scan, the statements with the
// net transfers into the pay rows (skipped without a pay row, refused to the personnel right,
// not offered without bonuses paid apart, written in one go), and the shared query texts put
// back also when a preview fails.
#include "reportsfixture.h"

#include <listeprogram.h>
#include <sectiiliste.h>
#include <tfliste.h>

#include <messageboxes.h>

#include <QApplication>
#include <QTest>

#include <stdexcept>

using namespace zv::reports;

namespace {

class Liste : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        depozit = sectie(QStringLiteral("DEPOZIT"), 0); // not offered, not scanned
        vanzari = sectie(QStringLiteral("VANZARI"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(vanzari, QStringLiteral("BALAN"), 1000);
        db().exec(QStringLiteral("update salarizare set primabruta = 800, prima_somaj = 4, prima_cas = 84, prima_sanatate = 44, "
                                 "prima_impozit = 107, primaneta = 0 where idpers in ($1, $2)"),
                  {albu, balan});
        deschide();
        dm->primeAvans = true;
        liste = std::make_unique<ListeProgram>(*dm, *extra);
        liste->arataRaport = [this](zv::report::Report &r) {
            shown << r.name();
            if (fail)
                throw std::runtime_error("previzualizare");
        };
        liste->alegeSectii = [this] { return sections; };
    }
    void TearDown() override
    {
        liste.reset();
        ReportsTest::TearDown();
    }

    QString neta(int idpers)
    {
        return db().scalar(QStringLiteral("select primaneta::text from salarizare where idpers = $1"), {idpers}).toString();
    }

    int productie = 0, depozit = 0, vanzari = 0, albu = 0, balan = 0;
    std::unique_ptr<ListeProgram> liste;
    std::optional<QList<int>> sections;
    QStringList shown;
    bool fail = false;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(Liste, TheCheckListStandsForTheSectionsOfAType)
{
    // the table by name: DEPOZIT (type 0), PRODUCTIE, VANZARI; lines 0 and 1 are the last two
    const struct {
        QList<bool> bife;
        QList<int> alese;
    } cases[] = {
        {{true, false}, {1}},
        {{false, true}, {3}},
        {{true, true}, {1, 3}},
        {{false, false}, {}},
        {{true}, {1, 3}}, // past the last line, the last one
    };
    dm->tSectii.setSortedFields(QStringLiteral("denumire"));
    ASSERT_TRUE(dm->tSectii.locate(QStringLiteral("id"), vanzari));
    for (const auto &c : cases) {
        QList<int> expected;
        for (int i : c.alese)
            expected << (i == 1 ? productie : vanzari);
        EXPECT_EQ(SectiiAlese(dm->tSectii, int(c.bife.size()), [&](int k) { return c.bife.value(k); }), expected);
        EXPECT_EQ(dm->tSectii[QStringLiteral("id")].asInteger(), vanzari); // left where it stood
    }
}

TEST_F(Liste, TheBonusStatementTransfersTheNetsOnYesOnly)
{
    // Yes: each section's statement, then the nets of both written into the pay rows
    sections = QList<int>{productie, vanzari};
    boxes.answer(zv::ui::Answer::Yes);
    const QString sql = extra->qStatPrime.sql();
    liste->statPrime();
    EXPECT_EQ(shown, (QStringList{"qrStatPrime", "qrStatPrime"}));
    ASSERT_EQ(boxes.texts(), QStringList{"Doriti transfer al sumei nete pe prima acordata?"});
    EXPECT_NE(neta(albu), "0");
    EXPECT_EQ(neta(albu), neta(balan));
    EXPECT_EQ(extra->qStatPrime.sql(), sql);
    EXPECT_FALSE(extra->qStatPrime.isActive());

    // No: nothing written
    db().exec(QStringLiteral("update salarizare set primaneta = 0"));
    boxes.clear();
    boxes.answer(zv::ui::Answer::No);
    liste->statPrime();
    EXPECT_EQ(neta(albu), "0");

    // with the personnel right the writing is refused, and the statement still prints
    shown.clear();
    boxes.clear();
    dm->dreptPersonal = true;
    boxes.answer(zv::ui::Answer::Yes);
    liste->statPrime();
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti transfer al sumei nete pe prima acordata?",
                                          "Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(neta(albu), "0");
    dm->dreptPersonal = false;

    // without bonuses paid apart the statement comes from the pay rows: nothing is offered
    shown.clear();
    boxes.clear();
    dm->primeAvans = false;
    liste->statPrime();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(neta(albu), "0");
}

TEST_F(Liste, ATransferSkipsAMissingPayRowAndWritesWholeNumbers)
{
    const auto company = dm->company();
    ASSERT_TRUE(company);
    const int scrise = TransferaNete(*company, QStringLiteral("primaneta"),
                                     {{albu, zv::rtl::Decimal::fromString(QStringLiteral("561.50"))},
                                      {99999, zv::rtl::Decimal::fromString(QStringLiteral("10"))},
                                      {balan, zv::rtl::Decimal::fromString(QStringLiteral("562.50"))}});
    EXPECT_EQ(scrise, 2);
    // read as whole numbers, half to even
    EXPECT_EQ(neta(albu).toDouble(), 562);
    EXPECT_EQ(neta(balan).toDouble(), 562);
    // a column that is not a net is refused before anything is written
    EXPECT_THROW(TransferaNete(*company, QStringLiteral("salbrut; drop table x"), {{albu, {}}}), std::invalid_argument);
}

TEST_F(Liste, NoSectionOrACancelledPickerPrintsNothing)
{
    for (const auto &run : {std::function<void()>([this] { liste->statPrime(); }), std::function<void()>([this] { liste->statStimulente(); }),
                            std::function<void()>([this] { liste->fluturasiStimulente(); }),
                            std::function<void()>([this] { liste->statPrimeVacanta(); })}) {
        boxes.clear();
        boxes.answer(zv::ui::Answer::No);
        sections = QList<int>{};
        run();
        sections = std::nullopt;
        boxes.answer(zv::ui::Answer::No);
        run();
    }
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Liste, TheSharedTextsArePutBackAfterAFailedPreview)
{
    fail = true;
    sections = QList<int>{productie};
    const QString prime = extra->qStatPrime.sql(), centralizator = extra->qCentralizatorPrime.sql(),
                  manevra = dm->qManevra.sql();
    dm->primeAvans = false; // the statements from the pay rows replace the texts
    boxes.answer(zv::ui::Answer::No);
    EXPECT_THROW(liste->statPrimeVacanta(), std::runtime_error);
    EXPECT_THROW(liste->statPrime(), std::runtime_error);
    EXPECT_THROW(liste->centralizatorPrime(), std::runtime_error);
    EXPECT_THROW(liste->concediiMedicale(), std::runtime_error);
    EXPECT_EQ(shown, (QStringList{"qrStatPrime", "qrStatPrime", "qrCentralizatorPrime", "qrConcediiMedicale"}));
    EXPECT_EQ(extra->qStatPrime.sql(), prime);
    EXPECT_EQ(extra->qCentralizatorPrime.sql(), centralizator);
    EXPECT_EQ(dm->qManevra.sql(), manevra);
    EXPECT_FALSE(extra->qStatPrime.isActive());
    EXPECT_FALSE(dm->qManevra.isActive());
}

TEST_F(Liste, TheMenusKeys)
{
    QWidget owner;
    int actions = 0;
    TfListe *menu = liste->createForms(&owner, [&actions] { ++actions; });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(liste->createForms(&owner, {}), menu); // made once
    EXPECT_EQ(menu->objectName(), "fListe");
    EXPECT_EQ(menu->windowTitle(), "Liste Aplicatie");
    ASSERT_EQ(menu->butoane.size(), 15u);
    sections = QList<int>{productie};
    liste->alegeAngajati = [](int) { return std::optional<QList<int>>(QList<int>{}); };
    liste->alegeSpor = [] { return std::optional<std::pair<int, QString>>(std::pair{1, QStringLiteral("Spor")}); };
    // the key, the documents it shows (the answers: No)
    const struct {
        const char *key;
        QStringList shown;
    } cases[] = {
        {"1", {"qListaPersonal"}},
        {"5", {"qrStatPrime"}},
        {"6", {"qrFluturasPrime"}},
        {"7", {"qrCentralizatorPrime"}},
        {"9", {"qrStatStimulente"}},
        {"A", {"qrFluturasStimulente"}},
        {"B", {"qrCentralizatorStimulente"}},
        {"C", {"qrConcediiMedicale"}},
        {"D", {"qrStatPrime"}},
        {"F", {"qrAngajatiPlecati"}},
        {"8", {"qrListaVechime"}},
        {"G", {}},
    };
    for (const auto &c : cases) {
        shown.clear();
        boxes.clear();
        boxes.answer(zv::ui::Answer::No);
        menu->press(QString::fromLatin1(c.key));
        EXPECT_EQ(shown, c.shown) << c.key;
    }
    menu->show();
    QApplication::processEvents();
    QTest::keyClick(menu, Qt::Key_F11);
    EXPECT_EQ(actions, 1);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Liste, BonusPayslipsOfOneSectionsChosenEmployeesOrOfEachSectionsBonuses)
{
    const int costea = angajat(productie, QStringLiteral("COSTEA"), 900); // no bonus
    db().exec(QStringLiteral("update salarizare set primabruta = 1234567, primaneta = 1234567 where idpers = $1"), {albu});
    deschide();
    dm->primeAvans = true;
    liste = std::make_unique<ListeProgram>(*dm, *extra);
    liste->arataRaport = arata(QStringLiteral("fluturasiprime"));
    liste->alegeSectii = [this] { return sections; };
    QList<int> alesi;
    int intrebat = 0;
    liste->alegeAngajati = [&](int sectie) -> std::optional<QList<int>> {
        ++intrebat;
        EXPECT_EQ(sectie, productie);
        return alesi;
    };

    // one section, nobody ticked: every employee of the section, bonus or not
    sections = QList<int>{productie};
    liste->fluturasiPrime();
    ASSERT_EQ(printed.size(), 1);
    const QString toti = tot(printed[0]);
    EXPECT_TRUE(toti.contains("ALBU ION")) << toti.toStdString();
    EXPECT_TRUE(toti.contains("COSTEA ION"));
    EXPECT_EQ(toti.count("Decupati aici"), 2);
    // the bonus with the thousands separator, the net as it is
    EXPECT_TRUE(toti.contains("1,234,567")) << toti.toStdString();
    // the server's net of 1234567 less its contributions, without the separator
    EXPECT_TRUE(toti.contains(QRegularExpression(QStringLiteral("1,234,567 4 84 44 107 12\\d{5} 0 Decupati"))))
        << toti.toStdString();

    // one ticked employee
    printed.clear();
    alesi = {costea};
    liste->fluturasiPrime();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(tot(printed[0]).contains("ALBU"));
    EXPECT_TRUE(tot(printed[0]).contains("COSTEA ION"));

    // two sections: no picker, those with a bonus, one preview each
    printed.clear();
    sections = QList<int>{productie, vanzari};
    liste->fluturasiPrime();
    EXPECT_EQ(intrebat, 2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(tot(printed[0]).contains("ALBU ION"));
    EXPECT_FALSE(tot(printed[0]).contains("COSTEA"));
    EXPECT_TRUE(tot(printed[1]).contains("BALAN ION"));
    EXPECT_FALSE(extra->qStatPrime.isActive());
    EXPECT_FALSE(dm->tPersonal.filtered());
}

/// A second schema of the same company (a later copy of January) and one of another company.
class Diferente : public Liste {
protected:
    static void SetUpTestSuite()
    {
        Liste::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0002"));
        zv::test::createCompany(db(), QStringLiteral("zovirav0003"));
    }
    void SetUp() override
    {
        Liste::SetUp();
        for (const char *x : {"zovirav0002", "zovirav0003"}) {
            const zv::db::PgResult r = db().exec(
                QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ')"
                               " from pg_tables where schemaname = $1"),
                {QString::fromLatin1(x)});
            db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        }
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, luna, anul) values "
                                 "('zovirav0002', 'ALFA', '1234567', 2, 2011), ('zovirav0003', 'BETA', '7654321', 2, 2011)"));
        db().exec(QStringLiteral("update personal set cnp = '18001012267' || id"));
        // the other schema: the same section, ALBU with a raised salary, BALAN missing; the same
        // bonus of 10 % in both
        db().exec(QStringLiteral("insert into zovirav0002.parametri (luna, anul, zilelucratoare, salminim, salmediu, tipsalarizare,"
                                 " restplata_pozitiv) values (1, 2011, 21, 670, 2022, 0, true)"));
        db().exec(QStringLiteral("insert into zovirav0002.sectii (id, denumire, tip) values (1, 'PRODUCTIE', 1)"));
        db().exec(QStringLiteral("insert into zovirav0002.personal (id, idsectie, nume, prenume, marca, functia, cnp) "
                                 "select 1, 1, nume, prenume, marca, functia, cnp from personal where id = $1"),
                  {albu});
        db().exec(QStringLiteral("insert into zovirav0002.salarizare (idpers, luna, anul, tarifar, orelucrate) values (1, 1, 2011, 900, 168)"));
        for (const char *x : {"zovirav0001", "zovirav0002"}) {
            db().exec(QStringLiteral("insert into %1.sporuri (id, denumire) values (1, 'Spor vechime')").arg(QString::fromLatin1(x)));
            db().exec(QStringLiteral("insert into %1.persoanesporuri (idpers, idspor, luna, anul, procent) values (1, 1, 1, 2011, 10)")
                          .arg(QString::fromLatin1(x)));
        }
        db().exec(QStringLiteral("update persoanesporuri set idpers = $1"), {albu});
    }
    QString diferenta(const QString &coloana, int idpers)
    {
        return db().scalar(QStringLiteral("select %1::text from calcul_stat_diferente($1, 1, 2011, 'zovirav0002') where idpers = $2")
                               .arg(coloana),
                           {idpers == balan ? vanzari : productie, idpers})
            .toString();
    }
};

TEST_F(Diferente, TheSheetIsTheOtherSchemasFiguresLessThisOnes)
{
    const auto brut = [this](const char *schema, int idpers) {
        return db().scalar(QStringLiteral("select salbrut from %1.calcul_stat(0, 1, 2011, 0, 0, 1) where idpers = $1")
                               .arg(QString::fromLatin1(schema)),
                           {idpers}).toDouble();
    };
    const double albuAici = brut("zovirav0001", albu), albuAcolo = brut("zovirav0002", 1), balanAici = brut("zovirav0001", balan);
    ASSERT_NE(albuAcolo, albuAici); // another salary there (and no bonus paid with the month)
    EXPECT_DOUBLE_EQ(diferenta(QStringLiteral("salbrut"), albu).toDouble(), albuAcolo - albuAici);
    EXPECT_DOUBLE_EQ(diferenta(QStringLiteral("salbrut"), balan).toDouble(), -balanAici); // only in this schema
    EXPECT_EQ(diferenta(QStringLiteral("nume"), albu), "ALBU");
    EXPECT_EQ(diferenta(QStringLiteral("idsectie"), albu).toInt(), productie);

    // the bonus lines with the eight arguments the sheet passes
    const zv::db::PgResult s = db().exec(
        QStringLiteral("select idspor, denumire, sumastat from calcul_sporuri_diferenta($1, 1, 2011, 168, 8, 700, 0, 'zovirav0002')"),
        {albu});
    ASSERT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.text(0, 1), "Spor vechime");
    EXPECT_GT(s.text(0, 2).toDouble(), 0); // 10 % of the raise

    // anything but a company schema is refused
    for (const char *rau : {"public", "zovirav0002; drop table personal", "zovirav9999"})
        EXPECT_THROW(db().exec(QStringLiteral("select * from calcul_stat_diferente($1, 1, 2011, $2)"), {productie, QString::fromLatin1(rau)}),
                     std::exception)
            << rau;
}

TEST_F(Diferente, TheButtonPrintsTheSectionsAgainstALaterSchemaOfTheCompanyOnly)
{
    liste->arataRaport = arata(QStringLiteral("diferente"));
    int pickers = 0;
    liste->alegeSectii = [&]() -> std::optional<QList<int>> {
        ++pickers;
        return QList<int>{productie};
    };
    const QString sql = extra->qCalcul.sql();

    // an empty picker, another company's schema and a name that is not a schema: nothing runs
    for (const std::optional<QString> &ales : {std::optional<QString>(), std::optional<QString>(QStringLiteral("zovirav0003")),
                                               std::optional<QString>(QStringLiteral("public"))}) {
        liste->alegeSchema = [ales] { return ales; };
        liste->statDiferenta();
    }
    EXPECT_EQ(pickers, 0);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(boxes.texts().size(), 2) << boxes.texts().join(" | ").toStdString();

    liste->alegeSchema = [] { return std::optional<QString>(QStringLiteral("zovirav0002")); };
    liste->statDiferenta();
    EXPECT_EQ(pickers, 1);
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains("ALBU")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total PRODUCTIE")) << t.toStdString();
    EXPECT_EQ(extra->qCalcul.sql(), sql);
    EXPECT_FALSE(extra->qCalcul.isActive());
}

} // namespace
