// The month's average head-count as a day-weight engine over attendance grids, with a look-back
// over the sheets of earlier months; and its reads and store over a company's tables.
#include "companyfixture.h"

#include <numarmediu.h>

#include <pgconnection.h>

#include <QDate>
#include <QMap>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

Decimal d(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }

/// A sheet of the month: the working days coded `lucru`, weekends "S"/"D", holidays as given.
std::array<QString, 31> grila(int an, int luna, const QString &lucru, const QMap<int, QString> &exceptii = {})
{
    std::array<QString, 31> g;
    for (int z = 1; z <= ZileLuna(an, luna); ++z) {
        const int zs = QDate(an, luna, z).dayOfWeek();
        g[z - 1] = exceptii.contains(z) ? exceptii.value(z) : zs == 6 ? QStringLiteral("S") : zs == 7 ? QStringLiteral("D") : lucru;
    }
    return g;
}

struct Foi {
    QMap<std::tuple<qint64, int, int>, std::array<QString, 31>> foi;
    CautaFoaie cauta() const
    {
        return [this](qint64 idpers, int an, int luna) -> std::optional<std::array<QString, 31>> {
            const auto it = foi.constFind({idpers, an, luna});
            if (it == foi.constEnd())
                return std::nullopt;
            return *it;
        };
    }
};

} // namespace

TEST(NumarMediu, WeightsAndRestDays)
{
    // March 2011: 31 days, starts on a Tuesday
    struct {
        const char *orepezi, *orenormale;
        const char *medie;
    } ponderi[] = {{"4", "8", "0.500"}, {"10", "8", "1.000"}, {"8", "0", "1.000"}, {"6", "8", "0.750"}};
    for (const auto &p : ponderi) {
        Foi f;
        f.foi[{1, 2011, 3}] = grila(2011, 3, QStringLiteral("LUC")); // the look-back reads the month's own sheet too
        const QList<FoaiePrezenta> foi = {{1, 5, grila(2011, 3, QStringLiteral("LUC"))}};
        const NumarMediu n = CalculeazaNumarMediu(2011, 3, foi, {{1, PonderePersoana(d(p.orepezi), d(p.orenormale))}}, f.cauta());
        EXPECT_EQ(n.medie, d(p.medie)) << p.orepezi << "/" << p.orenormale;
    }
    EXPECT_EQ(PonderePersoana(d("8"), std::nullopt), Decimal(1));
}

TEST(NumarMediu, LookBack)
{
    Foi f;
    // Friday 4 March 2011 on INV: the weekend after it counts 0; Friday 11 on CO: its weekend counts.
    // Monday 21 a legal holiday after a worked Friday 18: counts.
    const auto martie = grila(2011, 3, QStringLiteral("LUC"), {{4, "INV"}, {11, "CO"}, {21, "SL"}});
    f.foi[{1, 2011, 3}] = martie;
    f.foi[{1, 2011, 2}] = grila(2011, 2, QStringLiteral("LUC"));
    const NumarMediu n = CalculeazaNumarMediu(2011, 3, {{1, 5, martie}}, {{1, Decimal(1)}}, f.cauta());
    EXPECT_EQ(n.peZi[3], Decimal(1));   // INV itself counts
    EXPECT_EQ(n.peZi[4], Decimal(0));   // Saturday 5
    EXPECT_EQ(n.peZi[5], Decimal(0));   // Sunday 6
    EXPECT_EQ(n.peZi[11], Decimal(1));  // Saturday 12 after CO
    EXPECT_EQ(n.peZi[20], Decimal(1));  // the SL Monday, past Sunday and Saturday to Friday
    EXPECT_EQ(n.total, Decimal(29));
    EXPECT_EQ(n.text, "   0.935");      // 29 / 31

    // January 2011 starts on a Saturday: days 1 and 2 look into December 2010
    const auto ianuarie = grila(2011, 1, QStringLiteral("LUC"));
    f.foi[{1, 2011, 1}] = ianuarie;
    NumarMediu fara = CalculeazaNumarMediu(2011, 1, {{1, 5, ianuarie}}, {{1, Decimal(1)}}, f.cauta());
    EXPECT_EQ(fara.peZi[0], Decimal(0));
    EXPECT_EQ(fara.peZi[1], Decimal(0));
    f.foi[{1, 2010, 12}] = grila(2010, 12, QStringLiteral("LUC"));
    NumarMediu cu = CalculeazaNumarMediu(2011, 1, {{1, 5, ianuarie}}, {{1, Decimal(1)}}, f.cauta());
    EXPECT_EQ(cu.peZi[0], Decimal(1));
    EXPECT_EQ(cu.peZi[1], Decimal(1));
    EXPECT_EQ(cu.medie, Decimal(1));
}

TEST(NumarMediu, MonthLengthsTwoSheetsAndUnknownPersons)
{
    Foi f;
    for (int an : {2011, 2012}) {
        f.foi[{1, an, 1}] = grila(an, 1, QStringLiteral("CO"));
        std::array<QString, 31> feb = grila(an, 2, QStringLiteral("LUC"));
        feb[28] = feb[29] = feb[30] = QStringLiteral("LUC"); // never read beyond the month
        f.foi[{1, an, 2}] = feb;
        const NumarMediu n = CalculeazaNumarMediu(an, 2, {{1, 5, feb}, {1, 6, feb}, {9, 5, feb}}, {{1, Decimal(1)}}, f.cauta());
        EXPECT_EQ(n.total, Decimal(2 * ZileLuna(an, 2))) << an; // two sheets, the unknown person skipped
        EXPECT_EQ(n.medie, Decimal(2)) << an;
    }
    EXPECT_EQ(ZileLuna(2012, 2), 29);
    EXPECT_EQ(ZileLuna(2011, 2), 28);
    EXPECT_EQ(ZileLuna(2011, 4), 30);
}

TEST(NumarMediu, TypedValue)
{
    EXPECT_EQ(CitesteNumarTastat(QStringLiteral(" 45.5 ")), d("45.5"));
    EXPECT_FALSE(CitesteNumarTastat(QStringLiteral("abc")));
}

namespace {
class NumarMediuDb : public zv::test::CompanyTest {};
} // namespace

TEST_F(NumarMediuDb, SheetsOfTheSectionsAndTheStoredAverage)
{
    company->setPeriod(3, 2011);
    db().exec(QStringLiteral("insert into %1 (luna, anul, nr_mediu) values (3, 2011, 0)").arg(t("parametri")));
    const qlonglong s1 = addSection(QStringLiteral("A")), s2 = addSection(QStringLiteral("B"));
    const qlonglong mutat = addEmployee(s2, QStringLiteral("MUTAT")), ramas = addEmployee(s1, QStringLiteral("RAMAS"));
    db().exec(QStringLiteral("update %1 set orepezi = 4, orenormale = 8 where id = $1").arg(t("personal")), {ramas});
    // both sheets of March lie in section A; the first person has since moved to B
    for (qlonglong id : {mutat, ramas})
        db().exec(QStringLiteral("insert into %1 (idpers, idsect, luna, anul, causal_1, causal_5) values ($1, $2, 3, 2011, 'LUC', 'S')")
                      .arg(t("prezenta")),
                  {id, s1});
    db().exec(QStringLiteral("insert into %1 (idpers, idsect, luna, anul, causal_28) values ($1, $2, 2, 2011, 'LUC')").arg(t("prezenta")),
              {ramas, s1});
    EXPECT_EQ(CitesteFoiPrezenta(*company, {s1}, false).size(), 2);
    const QList<FoaiePrezenta> curenti = CitesteFoiPrezenta(*company, {s1}, true);
    ASSERT_EQ(curenti.size(), 1);
    EXPECT_EQ(curenti[0].idpers, ramas);
    EXPECT_EQ(curenti[0].coduri[0], "LUC");
    EXPECT_EQ(CitestePonderi(*company).value(ramas), d("0.5"));
    // the look-back reads a month's sheet in any section
    const CautaFoaie cauta = CautaFoaieInBaza(*company);
    ASSERT_TRUE(cauta(ramas, 2011, 2));
    EXPECT_EQ((*cauta(ramas, 2011, 2))[27], "LUC");
    EXPECT_FALSE(cauta(mutat, 2011, 2));

    const NumarMediu n = CalculeazaNumarMediu(2011, 3, CitesteFoiPrezenta(*company, {s1, s2}, false), CitestePonderi(*company), cauta);
    EXPECT_EQ(n.total, d("1.5")); // day 1 for both; day 5 (after an empty day 4) for none
    ScrieNumarMediu(*company, d("49.995"));
    EXPECT_EQ(db().scalar(QStringLiteral("select nr_mediu::text from %1 where luna = 3 and anul = 2011").arg(t("parametri"))).toString(),
              "49.995");
}
