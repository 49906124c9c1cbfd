// The item lines of the table-driven payslips: zero items leave no gap, the bonus lines go before
// the anchor's line and the deduction lines after the advance's, thirty lines at most with the
// counted lines past them, a missing column prints nothing, and the bonus and deduction lines.
#include <articolefluturas.h>

#include <gtest/gtest.h>

#include <QMap>

using namespace zv::reports;
using zv::rtl::Decimal;

namespace {

// Column source given to LiniiArticole as s.coloana. It keeps an absent column (nullopt) apart
// from one that holds zero (a Decimal 0), so the cases can feed both.
struct Rand {
    QMap<QString, QString> coloane;
    std::optional<Decimal> operator()(const QString &c) const
    {
        if (!coloane.contains(c))
            return std::nullopt;
        return Decimal::fromString(coloane.value(c));
    }
};

// The caption is derived from the name, tarifar giving T_tarifar, so an expected line shows which
// item it came from.
QList<ArticolFluturas> layout(const QStringList &nume)
{
    QList<ArticolFluturas> l;
    for (const QString &n : nume)
        l.append({n, QStringLiteral("T_") + n});
    return l;
}

// Drops the lines whose title and value are both empty, so a padded list compares as its printed
// lines in order. Line positions are lost; a test that needs them indexes the list.
QStringList text(const QList<LinieArticol> &linii)
{
    QStringList out;
    for (const LinieArticol &l : linii)
        if (!l.titlu.isEmpty() || !l.valoare.isEmpty())
            out << l.titlu + QLatin1Char('=') + l.valoare;
    return out;
}

TEST(ArticoleFluturas, ZeroItemsMoveUpAndTheAnchorAndTheAdvanceTakeTheirLines)
{
    // Three of the seven items asked for below print nothing: orelucrate is 0, restplata is 0.4
    // and lipsa has no column.
    Rand r{{{"tarifar", "1500"}, {"orelucrate", "0"}, {"salbrut", "1650.40"}, {"avans", "200"}, {"restplata", "0.4"},
            {"salnet", "1200"}}};
    SursaArticole s;
    s.coloana = r;
    s.ancora = QStringLiteral("salbrut");
    s.areAngajat = true;
    s.sporuri = [] { return QList<LinieArticol>{{QStringLiteral("VECHIME (10%)  "), QStringLiteral("150")}}; };
    s.retineri = [] { return QList<LinieArticol>{{QStringLiteral("CHIRIE"), QStringLiteral("40")}}; };
    s.titluriSpeciale = {{QStringLiteral("salnet"), QStringLiteral("NET")}};
    const QList<LinieArticol> l =
        LiniiArticole(layout({"tarifar", "orelucrate", "lipsa", "salbrut", "avans", "restplata", "salnet"}), s);
    ASSERT_EQ(l.size(), 30);
    EXPECT_EQ(text(l), (QStringList{"T_tarifar=1500", "VECHIME (10%)  =150", "T_salbrut=1650.4", "T_avans=200", "CHIRIE=40",
                                    "NET=1200"}));
    // Without an employee neither the bonus nor the deduction lines.
    s.areAngajat = false;
    // Both callbacks are still set, so areAngajat alone holds their lines back.
    EXPECT_EQ(text(LiniiArticole(layout({"tarifar", "salbrut", "avans"}), s)),
              (QStringList{"T_tarifar=1500", "T_salbrut=1650.4", "T_avans=200"}));
    // The suffix of the payslip names the advance item.
    s.areAngajat = true;
    // With this suffix plain avans is no longer the advance's item, so CHIRIE does not follow it
    // although areAngajat is true again.
    s.sufix = QStringLiteral("2");
    EXPECT_EQ(text(LiniiArticole(layout({"avans"}), s)), (QStringList{"T_avans=200"}));
}

TEST(ArticoleFluturas, ThirtyLinesAtMostAndTheCountedLinesPastThem)
{
    QMap<QString, QString> c;
    QStringList nume;
    for (int i = 1; i <= 35; ++i) {
        c.insert(QStringLiteral("a%1").arg(i), QString::number(i));
        nume << QStringLiteral("a%1").arg(i);
    }
    SursaArticole s;
    s.coloana = Rand{c};
    // Items a1 to a28 fill indexes 0 to 27, which leaves two lines for the three bonus lines that
    // come before a29.
    s.ancora = QStringLiteral("a29");
    s.areAngajat = true;
    s.sporuri = [] {
        return QList<LinieArticol>{{QStringLiteral("S1"), QStringLiteral("1")}, {QStringLiteral("S2"), QStringLiteral("2")},
                                   {QStringLiteral("S3"), QStringLiteral("3")}};
    };
    const QList<LinieArticol> l = LiniiArticole(layout(nume), s);
    ASSERT_EQ(l.size(), 30);
    EXPECT_EQ(l[27].titlu, QStringLiteral("T_a28"));
    EXPECT_EQ(l[28].titlu, QStringLiteral("S1"));
    EXPECT_EQ(l[29].titlu, QStringLiteral("S2"));
    // S3 took line 31: a29 and after print nothing.
    EXPECT_EQ(text(l).filter(QStringLiteral("a29")).size(), 0);
}

TEST(ArticoleFluturas, BonusAndDeductionLines)
{
    const QList<TipDetaliu> tipuri = {{QStringLiteral("81"), QStringLiteral("VECHIME")},
                                      {QStringLiteral("82"), QStringLiteral("GARDA")},
                                      {QStringLiteral("83"), QStringLiteral("FIX")},
                                      {QStringLiteral("84"), QStringLiteral("ZERO")}};
    // GARDA (82) has no row and the row of code 99 has no type; neither gives a line.
    QList<RandDetaliu> randuri(4);
    randuri[0] = {QStringLiteral("81"), Decimal::fromString(QStringLiteral("12.5")), 1, QStringLiteral("16"), Decimal(80)};
    // A zero rate leaves the parentheses out of the bonus caption, and 150.4 prints as 150, where
    // the item lines keep their decimals (1650.4).
    randuri[1] = {QStringLiteral("83"), Decimal(0), 2, {}, Decimal::fromString(QStringLiteral("150.4"))};
    // 0.4 comes to zero in whole units, so ZERO gets no line even with a rate of 5.
    randuri[2] = {QStringLiteral("84"), Decimal(5), 0, {}, Decimal::fromString(QStringLiteral("0.4"))};
    randuri[3] = {QStringLiteral("99"), Decimal(5), 0, {}, Decimal(7)};
    EXPECT_EQ(text(LiniiSporuriArticole(tipuri, randuri)),
              (QStringList{QStringLiteral("VECHIME (12.5%)  =80"), QStringLiteral("FIX=150")}));
    // The same rows as deductions: the rate of 12.5 stays out of the caption, and so do the
    // trailing spaces.
    EXPECT_EQ(text(LiniiRetineriArticole(tipuri, randuri)), (QStringList{QStringLiteral("VECHIME=80"), QStringLiteral("FIX=150")}));
}

} // namespace
