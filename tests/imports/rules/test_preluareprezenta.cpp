// The attendance rebuild of the time-clock variant: the day codes, hours and totals of one
// employee's time-clock rows as a table of cases, then the month's sheet of a company rebuilt
// through a scripted time-clock source: the sites kept by their code with stable ids, the same
// sheet twice, an employee without rows, one whose register number is no number, and a failure
// part-way that leaves the former sheet whole.
#include "../../reports/reportsfixture.h"

#include <preluareprezenta.h>

#include <stdexcept>

using namespace zv::imports;

namespace {

/// One time-clock row: the day and up to ten (cause, minutes) slots.
RandPontaj rand(const QDate &zi, const QList<std::pair<QString, int>> &sloturi, int profil = 0, const QString &sediu = QString())
{
    RandPontaj r;
    r.insert(QStringLiteral("data"), zi.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    r.insert(QStringLiteral("codprofilo"), QString::number(profil));
    r.insert(QStringLiteral("sedeappa"), sediu);
    for (int j = 0; j < 10; ++j) {
        r.insert(QStringLiteral("causale_%1").arg(j), j < sloturi.size() ? sloturi[j].first : QStringLiteral("0"));
        r.insert(QStringLiteral("risultato_%1").arg(j), QString::number(j < sloturi.size() ? sloturi[j].second : 0));
    }
    return r;
}

// In March 2011 the 5th is a Saturday, the 6th a Sunday and the 7th a Monday; the weekend cases
// below depend on it.
QDate martie(int zi) { return QDate(2011, 3, zi); }

TEST(PreluarePrezenta, BadgesAndRounding)
{
    // A badge is 001 followed by the register number padded to six digits: 42 becomes 001 +
    // 000042. A longer number is kept whole, and one with a letter has no badge.
    EXPECT_EQ(EcusonPontaj(QStringLiteral("42")), std::optional<QString>(QStringLiteral("001000042")));
    EXPECT_EQ(EcusonPontaj(QStringLiteral("1234567")), std::optional<QString>(QStringLiteral("0011234567")));
    EXPECT_EQ(EcusonPontaj(QStringLiteral("A7")), std::nullopt);
    // Minutes round to the nearest hour with halves up: 89 is still 1 and 90 is already 2.
    // Negative minutes give 0.
    const std::pair<int, int> ore[] = {{0, 0}, {29, 0}, {30, 1}, {89, 1}, {90, 2}, {480, 8}, {-1, 0}};
    for (const auto &[minute, h] : ore)
        EXPECT_EQ(OreRotunjite(minute), h) << minute;
}

TEST(PreluarePrezenta, DayCodesHoursAndTotals)
{
    const auto q = [](const char *s) { return QString::fromLatin1(s); };
    // Each case is one day's row. Work of 450 minutes already counts as 8 hours, and the unpaid
    // half hour after it adds no hour of leave, though alone it counts as 1. A free weekend day
    // keeps S or D at 0 or 30 minutes but turns into LI at 60. Night minutes feed only their own
    // total: 480 sick and 120 night minutes leave the day at 8 hours.
    const struct Caz {
        const char *nume;
        QList<RandPontaj> randuri;
        // Day of the month counted from 1: its entry is at zi - 1, and zi % 31 is the entry of the
        // day after, wrapping from the 31st to the first.
        int zi;
        const char *cod;
        int ore;
        // Only the totals listed are checked. An expected 0 also passes when the key is absent,
        // because value() then returns 0.
        QMap<QString, qint64> totaluri;
    } cazuri[] = {
        {"a worked day", {rand(martie(2), {{q("1"), 480}})}, 2, "LUC", 8,
         {{"total_lucrate", 8}, {"total_lucrate_norma", 8}, {"total_nelucrate", 0}}},
        {"rest leave", {rand(martie(2), {{q("101"), 480}})}, 2, "CO", 8, {{"co", 8}, {"total_nelucrate", 8}, {"total_lucrate", 0}}},
        {"half an hour unpaid after work", {rand(martie(2), {{q("1"), 450}, {q("30"), 30}})}, 2, "LUC", 8,
         {{"invoire_neretribuita", 0}}},
        {"half an hour unpaid alone", {rand(martie(2), {{q("30"), 30}})}, 2, "IVN", 1,
         {{"invoire_neretribuita", 1}, {"total_nelucrate", 1}}},
        {"free on a Saturday", {rand(martie(5), {{q("0"), 0}})}, 5, "S", 0, {}},
        {"free on a Sunday", {rand(martie(6), {{q("35"), 30}})}, 6, "D", 1, {}},
        {"free on a weekday", {rand(martie(7), {{q("0"), 0}})}, 7, "LI", 0, {}},
        {"free for an hour on a Saturday", {rand(martie(5), {{q("35"), 60}})}, 5, "LI", 1, {}},
        {"a code outside the table", {rand(martie(7), {{q("999"), 120}})}, 7, "", 0, {}},
        {"a cause that is no number", {rand(martie(7), {{q("X1"), 0}})}, 7, "LI", 0, {}},
        {"sick leave and night hours", {rand(martie(8), {{q("200"), 480}, {q("400"), 120}})}, 8, "BO", 8,
         {{"bo", 8}, {"noapte", 2}, {"total_nelucrate", 8}}},
        {"overtime of a profile over the norm", {rand(martie(9), {{q("1"), 10200}}, 301)}, 9, "LUC", 170,
         {{"suplim1", 2}, {"total_lucrate_norma", 168}, {"total_lucrate", 170}}},
        {"the same hours without a profile", {rand(martie(9), {{q("1"), 10200}, {q("300"), 90}}, 100)}, 9, "LUC", 172,
         {{"suplim1", 2}, {"total_lucrate_norma", 170}}},
    };
    for (const Caz &c : cazuri) {
        QStringList erori;
        // 31 is the number of days in the month; 21 working days of 8 hours give the norm of 168.
        // With profile 301, 10200 minutes are 170 hours, split into 168 within the norm and 2 of
        // overtime. With profile 100 the 170 stay whole, and the overtime comes from cause 300: 90
        // minutes -> 2.
        const FoaiePrezenta f = CalculeazaPrezenta(c.randuri, 2011, 3, 31, 21, 8, &erori);
        ASSERT_EQ(f.coduri.size(), 31) << c.nume;
        EXPECT_EQ(f.coduri[c.zi - 1], QString::fromLatin1(c.cod)) << c.nume;
        EXPECT_EQ(f.ore[c.zi - 1], c.ore) << c.nume;
        for (auto it = c.totaluri.begin(); it != c.totaluri.end(); ++it)
            EXPECT_EQ(f.totaluri.value(it.key()), it.value()) << c.nume << " " << it.key().toStdString();
        // The single case that must report an error is recognised by its text, so renaming it in
        // the table means changing it here too. A numeric code outside the table, 999, reports
        // nothing.
        EXPECT_EQ(erori.isEmpty(), QLatin1String(c.nume) != QLatin1String("a cause that is no number")) << c.nume;
        // the other days have no row
        EXPECT_EQ(f.coduri[(c.zi % 31)], QString()) << c.nume;
    }
    // February of a leap year has 29 days
    EXPECT_EQ(CalculeazaPrezenta({}, 2012, 2, 29, 21, 8).coduri.size(), 29);
}

/// A time-clock source with scripted rows by badge; it can fail on one badge.
class SursaScriptata : public SursaPontaj {
public:
    QStringList coduriSedii;
    QMap<QString, QList<RandPontaj>> peEcuson;
    QString esueazaLa;
    bool deschide(const QString &) override { return true; }
    bool deschisa() const override { return true; }
    void inchide() override {}
    QStringList sedii() override { return coduriSedii; }
    QList<RandPontaj> randuri(const QString &badge, const QDate &from, const QDate &to) override
    {
        // Throws when this badge is asked for, so a rebuild can break off after other employees
        // have been handled.
        if (badge == esueazaLa)
            throw std::runtime_error("pontaj");
        QList<RandPontaj> r;
        for (const RandPontaj &x : peEcuson.value(badge)) {
            const QDate d = QDate::fromString(x.value(QStringLiteral("data")).left(10), QStringLiteral("yyyy-MM-dd"));
            // Both ends of the period are included, and the time part is cut off before the
            // comparison. ANA's row of 1 April is therefore left out of a March request.
            if (d >= from && d <= to)
                r << x;
        }
        return r;
    }
};

// The three employees cover the ways to a sheet row: ANA (42) has clocked rows, DAN (7) has a
// badge but no rows and sits in a section of type 0, EVELINA (E1) cannot have a badge.
class RefacerePrezenta : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(3, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        plecati = sectie(QStringLiteral("PLECATI"), 0);
        ana = angajat(productie, QStringLiteral("ANA"), 2000, 3);
        dan = angajat(plecati, QStringLiteral("DAN"), 2000, 3);
        eva = angajat(productie, QStringLiteral("EVELINA"), 2000, 3);
        db().exec(QStringLiteral("update personal set marca = '42', orepezi = 8 where id = $1"), {ana});
        db().exec(QStringLiteral("update personal set marca = '7' where id = $1"), {dan});
        db().exec(QStringLiteral("update personal set marca = 'E1' where id = $1"), {eva});
        // a site an earlier month's sheet points at
        vechi = db().scalar(QStringLiteral("insert into contracte_cercetare (numar) values ('S1') returning id")).toInt();
        // The source writes s1 in small letters while the table already holds S1, so matching by
        // exact case would add a second site.
        sursa.coduriSedii = {QStringLiteral("s1"), QStringLiteral("S2")};
        // The first row of March is at S2 and the second at S1, which shows that the sheet takes
        // the site of the first. Counting the April row would raise the worked total from 8 to 16.
        sursa.peEcuson[QStringLiteral("001000042")] = {rand(martie(1), {{QStringLiteral("1"), 480}}, 0, QStringLiteral("S2")),
                                                       rand(martie(2), {{QStringLiteral("101"), 480}}, 0, QStringLiteral("S1")),
                                                       rand(QDate(2011, 4, 1), {{QStringLiteral("1"), 480}})};
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 3, 2011);
    }
    // Puts the month's sheet into one string, ordered by register number, so two runs can be
    // compared whole. concat_ws leaves out nulls, so the causes are coalesced to an empty text to
    // keep the fields in place. Despite its name minute_1 holds hours: 480 minutes appear as 8.
    QString foaie()
    {
        return db().scalar(QStringLiteral("select string_agg(concat_ws(':', marca, idsect, plecat::text, coalesce(causal_1, ''), minute_1, "
                                          "coalesce(causal_2, ''), minute_2, coalesce(causal_31, ''), total_lucrate, co, gresit::text), "
                                          "'|' order by marca) from prezenta "
                                          "where luna = 3 and anul = 2011"))
            .toString();
    }
    int productie = 0, plecati = 0, ana = 0, dan = 0, eva = 0, vechi = 0;
    SursaScriptata sursa;
    std::unique_ptr<zv::core::Company> company;
};

TEST_F(RefacerePrezenta, TheMonthsSheetFromTheTimeClockTwiceTheSame)
{
    const RezultatPrezenta r = RefacePrezenta(*company, sursa, 21);
    // An employee without a badge is still counted and gets an empty row; the bad register number
    // shows up only in the errors, and DAN's lack of rows is no error.
    EXPECT_EQ(r.angajati, 3);
    // the site kept by its code whatever its letter case, the new one added
    const int s2 = db().scalar(QStringLiteral("select id from contracte_cercetare where numar = 'S2'")).toInt();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from contracte_cercetare")).toInt(), 2);
    const QString dupa = foaie();
    // ANA: her first row's site, a worked day, a leave day; DAN (a section of type 0) and EVA
    // (no badge) without rows
    EXPECT_EQ(dupa, QStringLiteral("42:%1:false:LUC:8:CO:8::8:8:false|7:%2:true::0::0::0:0:false|E1:%3:false::0::0::0:0:false")
                        .arg(s2).arg(plecati).arg(productie))
        << dupa.toStdString();
    ASSERT_EQ(r.erori.size(), 1);
    EXPECT_TRUE(r.erori[0].contains(QStringLiteral("E1"))) << r.erori[0].toStdString();
    // a second run: the same sheet, the same sites
    RefacePrezenta(*company, sursa, 21);
    EXPECT_EQ(foaie(), dupa);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from contracte_cercetare")).toInt(), 2);
    // The id must survive as well as the code, since sheets of earlier months refer to the site by
    // it.
    EXPECT_EQ(db().scalar(QStringLiteral("select id from contracte_cercetare where numar = 'S1'")).toInt(), vechi);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from prezenta")).toInt(), 3);
}

TEST_F(RefacerePrezenta, AFailurePartWayLeavesTheFormerSheet)
{
    RefacePrezenta(*company, sursa, 21);
    const QString inainte = foaie();
    // ANA's rows are emptied and a site S3 is added before the failing run, so anything written
    // ahead of the error would show: her days would vanish from the sheet or the sites would
    // number 3. Both must be undone together.
    sursa.peEcuson[QStringLiteral("001000042")] = {};
    sursa.esueazaLa = QStringLiteral("001000007");
    sursa.coduriSedii << QStringLiteral("S3");
    EXPECT_THROW(RefacePrezenta(*company, sursa, 21), std::runtime_error);
    EXPECT_EQ(foaie(), inainte);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from contracte_cercetare")).toInt(), 2);
}

} // namespace
