// The table-driven payslips against the payroll engine's functions, read back from their PDF:
// four to a row with their numbering, special captions, bank lines and the section's totals, and
// one to a band with the bonus lines before the gross total; the printing functions put the
// scratch query and the section back.
#include "reportsfixture.h"

#include <corespondente.h>
#include <qrfluturasitabel.h>

#include <company.h>
#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

// Prints the payslips of one month in two layouts and compares their text with the results of the
// engine's SQL functions. SetUp gives each of six employees at least one special case and leaves
// the section GOL empty. The printing functions work through state kept in the data module, the
// SQL of dm->qManevra and the current row of dm->tSectii, and must restore both afterwards, also
// when the preview throws. A test that prints the report object directly has to set both by hand.
class FluturasiTabel : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011, 3);
        RepuneCorespondente(zv::core::Company(db(), QStringLiteral("zovirav0001"), 1, 2011));
        facultate = sectie(QStringLiteral("FACULTATE"));
        gol = sectie(QStringLiteral("GOL"));
        const char *nume[] = {"ALBU", "BALAN", "CRISAN", "DUMITRESCU", "ENE", "FLORESCU"};
        // The salaries run from 1000 to 2500 in steps of 300, and six people fill one row of four
        // and half of the next. Index 1 gets 3 as the last argument, which comes back as "Deducere
        // -3". ids keeps this order, so ids[i] is payslip i + 1.
        for (int i = 0; i < 6; ++i)
            ids << angajat(facultate, QString::fromLatin1(nume[i]), 1000 + 300 * i, 1, 2011, i == 1 ? 3 : 0);
        // PostgreSQL takes several statements in one string only without parameters, so the rows
        // here hold literal ids and the inserts with $1 follow separately.
        db().exec(QStringLiteral(
            "insert into banci (id, denumire) values (5, 'BCR'), (3, 'BRD'), (9, 'ING'), (12, 'CEC');"
            "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0);"
            "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
            "(61, 'SINDICAT LIBER', true, 1, 3, false, true, false), (62, 'CHIRIE', false, 2, 0, false, false, false), "
            "(63, 'SINDICAT DOI', true, 3, 3, false, true, false), (64, 'SINDICAT TREI', true, 4, 3, false, true, false)"));
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 81, 1, 2011, 10, 0, 0)"),
                  {ids[0]});
        // Three employees pay three different union dues, one more than the two that the section's
        // totals show. The 40 of rent belongs to a single employee, so the section's total is 40
        // too.
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 1, 2011, 1, 0), ($1, 62, 1, 2011, 0, 40), ($2, 63, 1, 2011, 1, 0), "
                                 "($3, 64, 1, 2011, 1, 0)"),
                  {ids[4], ids[2], ids[3]});
        // One employee has three card amounts, and the one at bank 12 must not appear. Sorted by
        // name that bank would be third of the four, so the expected result also excludes an order
        // by name.
        db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) values "
                                 "($1, 1, 2011, 3, 300), ($1, 1, 2011, 9, 200), ($1, 1, 2011, 12, 50), ($2, 1, 2011, 5, 77)"),
                  {ids[1], ids[5]});
        db().exec(QStringLiteral("update personal set orepezi = 4 where id = $1"), {ids[2]});
        db().exec(QStringLiteral("update personal set orepezi = 6 where id = $1"), {ids[3]});
        db().exec(QStringLiteral("update salarizare set avans = 100 where idpers = $1"), {ids[0]});
    }

    /// A section's four-up rows, as text by column.
    QList<QMap<QString, QString>> randuriKerlado(int sectie)
    {
        // Each row holds up to four payslips: the first one's columns have plain names, the others
        // the suffixes 2, 3 and 4. So deducere2 of row 0 is the second employee and sindicat of
        // row 1 the fifth.
        const zv::db::PgResult r = db().exec(QStringLiteral("select * from prepare_fluturasi_kerlado(1, 2011, $1, 0)"), {sectie});
        QList<QMap<QString, QString>> out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QMap<QString, QString> m;
            for (int c = 0; c < r.columnCount(); ++c)
                m.insert(r.columnName(c), r.text(i, c));
            out << m;
        }
        return out;
    }

    int facultate = 0, gol = 0;
    QList<int> ids;
};

TEST_F(FluturasiTabel, FourToARowNumberedAcrossRowsWithTheirSpecialCaptionsAndBankLines)
{
    deschide();
    TqrFlutKerlado f(*dm, *extra);
    TiparesteFluturasiKerlado(*dm, f, {facultate, gol}, arata(QStringLiteral("kerlado")));
    ASSERT_EQ(printed.size(), 2);
    const QString t = tot(printed.at(0));
    const char *nume[] = {"ALBU", "BALAN", "CRISAN", "DUMITRESCU", "ENE", "FLORESCU"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(t.contains(QStringLiteral("%1. %2 ION").arg(i + 1).arg(QLatin1String(nume[i])))) << nume[i];
    EXPECT_FALSE(t.contains(QStringLiteral("7.")));
    EXPECT_TRUE(t.contains(QStringLiteral("FACULTATE Ianuarie 2011")));
    // The second row: two payslips, the third and fourth columns empty.
    const PaginaPdf &page = printed.at(0).first();
    const Cuvant *ene = cauta(page, QStringLiteral("ENE"));
    ASSERT_NE(ene, nullptr);
    // A payslip is 1491 / 4 = 372.75 units wide, about 98.6 mm, so the third column starts near
    // 209.9 mm. The rectangle from there, 190 mm wide, covers both the third and the fourth column
    // in the second row.
    EXPECT_EQ(textIn(page, QRectF(12.7 + 2 * 1491 / 4.0 / 3.78, ene->loc.top() - 6, 190, 120)), QString());
    EXPECT_EQ(textIn(page, QRectF(12.7 + 1491 / 4.0 / 3.78, ene->loc.top() - 6, 98, 20)).left(11), QStringLiteral("FACULTATE I"));

    const QList<QMap<QString, QString>> rows = randuriKerlado(facultate);
    ASSERT_EQ(rows.size(), 2);
    // Union dues under the union's name, the dependants in the deduction's caption, the part-time
    // hours, the card amounts after the last item.
    EXPECT_TRUE(t.contains(QStringLiteral("SINDICAT LIBER ") + valoareOr(rows[1].value(QStringLiteral("sindicat")))))
        << t.toStdString();
    // Without this, a due of 0 on both sides would satisfy the check above.
    EXPECT_NE(valoareOr(rows[1].value(QStringLiteral("sindicat"))), QStringLiteral("0"));
    EXPECT_TRUE(t.contains(QStringLiteral("Deducere -3 ") + valoareOr(rows[0].value(QStringLiteral("deducere2")))));
    EXPECT_TRUE(t.contains(QStringLiteral("Timp lucrat(ore)-jumatate norma ") + valoareOr(rows[0].value(QStringLiteral("orelucrate3")))));
    EXPECT_TRUE(t.contains(QStringLiteral("Timp lucrat(ore)-6 pe zi")));
    EXPECT_TRUE(t.contains(QStringLiteral("Timp lucrat(ore) 168")));
    // The strip is the second column over the full page height. In it the two bank lines must
    // follow the "Rest plata" line directly, with nothing in between.
    const QString balan = textIn(page, QRectF(12.7 + 1491 / 4.0 / 3.78, 0, 1491 / 4.0 / 3.78, 297));
    EXPECT_TRUE(balan.contains(QStringLiteral("Rest plata ") + valoareOr(rows[0].value(QStringLiteral("restplata2"))) +
                               QStringLiteral(" BRD 300 ING 200")))
        << balan.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("CEC 50")));
    EXPECT_FALSE(t.contains(QStringLiteral("BCR 0")));
    // ALBU's bonus just above the anchor item, his deductions after the advance; union dues are
    // not among the deduction lines.
    const QString vechime = val(QStringLiteral("select sumastat::text from calcul_sporuri($1, 1, 2011, 168, 8, 1000, 0, 0) "
                                               "where idspor = 81"),
                                {ids[0]});
    EXPECT_TRUE(t.contains(QStringLiteral("VECHIME (10%) ") + vechime)) << vechime.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Avans 100")));

    // The section's totals: sums of the report's rows, the month's bonus totals, the section's
    // deduction totals with the union dues apart (two at most), the cards of the first three banks.
    const auto suma = [&](const char *c) {
        // The second row has only two payslips, so the columns with suffixes 3 and 4 are empty
        // there; they are skipped before Decimal::fromString gets an empty text.
        Decimal s;
        for (const auto &r : rows)
            for (const QString &x : {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})
                if (!r.value(QString::fromLatin1(c) + x).isEmpty())
                    s += Decimal::fromString(r.value(QString::fromLatin1(c) + x));
        return FormatGeneral(s);
    };
    // Only the last page is searched, where the totals band ends the section, because "Sal. net"
    // and other captions also occur on the payslips.
    const QString ts = tot({printed.at(0).last()});
    EXPECT_TRUE(ts.contains(QStringLiteral("Total FACULTATE")));
    const std::pair<const char *, const char *> fixe[] = {{"Sal. net", "salnet"}, {"Impozit", "impozit"}, {"Avans", "avans"},
                                                          {"Rest plata", "restplata"}, {"CAS", "cas"},
                                                          {"Total VBL", "brutfaramedicale"}};
    for (const auto &[titlu, col] : fixe)
        EXPECT_TRUE(ts.contains(QString::fromLatin1(titlu) + QLatin1Char(' ') + suma(col))) << titlu << " " << ts.toStdString();
    // One employee alone has this bonus, so the section's total equals his amount; here the line
    // has no percentage.
    EXPECT_TRUE(ts.contains(QStringLiteral("VECHIME ") + vechime));
    EXPECT_TRUE(ts.contains(QStringLiteral("CHIRIE 40")));
    EXPECT_TRUE(ts.contains(QStringLiteral("SINDICAT DOI")));
    EXPECT_TRUE(ts.contains(QStringLiteral("SINDICAT LIBER")));
    EXPECT_FALSE(ts.contains(QStringLiteral("SINDICAT TREI")));
    EXPECT_TRUE(ts.contains(QStringLiteral("BRD 300"))) << ts.toStdString();
    EXPECT_TRUE(ts.contains(QStringLiteral("BCR 77")));
    EXPECT_TRUE(ts.contains(QStringLiteral("ING 200")));
    // The empty section still prints its totals band, with zeros.
    const QString tg = tot(printed.at(1));
    EXPECT_TRUE(tg.contains(QStringLiteral("Total GOL")));
    EXPECT_TRUE(tg.contains(QStringLiteral("Sal. net 0")));
    EXPECT_TRUE(tg.contains(QStringLiteral("BRD 0")));
    EXPECT_FALSE(tg.contains(QStringLiteral("CHIRIE")));

    // Printing again from the preview numbers from 1.
    dm->qManevra.close();
    // The printing function has already put the scratch query and the section back, so a direct
    // print of f must load both again. The query is closed before its text changes.
    dm->qManevra.setSql(QStringLiteral("select * from zovirav0001.prepare_fluturasi_kerlado(1, 2011, %1, 0)").arg(facultate));
    dm->qManevra.open();
    ASSERT_TRUE(dm->tSectii.locate(QStringLiteral("id"), facultate));
    const QString din = tot(pdf(f, QStringLiteral("kerlado-din-nou")));
    EXPECT_TRUE(din.contains(QStringLiteral("1. ALBU ION")));
    // Six payslips were counted in the first print; a counter that went on would start here at 7.
    EXPECT_FALSE(din.contains(QStringLiteral("7. ALBU")));
}

TEST_F(FluturasiTabel, OneToABandWithTheBonusesBeforeTheGrossAndEveryDeduction)
{
    deschide();
    TqrFlutVistrel f(*dm, *extra);
    TiparesteFluturasiVistrel(*dm, f, {facultate}, arata(QStringLiteral("vistrel")));
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("1. ALBU ION")));
    EXPECT_TRUE(t.contains(QStringLiteral("6. FLORESCU ION")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA - FACULTATE Ianuarie 2011")));
    const QMap<QString, QString> albu = randStat(ids[0]);
    const QString vechime = val(QStringLiteral("select sumastat::text from calcul_sporuri($1, 1, 2011, 168, 8, 1000, 0, 0) "
                                               "where idspor = 81"),
                                {ids[0]});
    // The one-up layout's items are the engine's columns of the employee.
    const std::pair<const char *, const char *> articole[] = {
        {"Salariu baza", "tarifar"}, {"Salariu net", "salnet"}, {"C.A.S.S.", "cass"}, {"Rest plata", "restplata"}, {"Avans", "avans"}};
    for (const auto &[titlu, col] : articole)
        EXPECT_TRUE(t.contains(QString::fromLatin1(titlu) + QLatin1Char(' ') + valoareOr(albu.value(QString::fromLatin1(col)))))
            << titlu;
    // Union dues among the deductions of ENE (all types on this payslip).
    const QString sindicat = val(QStringLiteral("select coalesce(sum(r.sumastat), 0)::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, "
                                                "calcul_retineri($1, 1, 2011, c.salnet, c.tarifar, c.salbaza, c.salbrut, c.salnet, 0, "
                                                "true, false) r where r.idretinere = 61"),
                                 {ids[4]});
    EXPECT_TRUE(t.contains(QStringLiteral("SINDICAT LIBER ") + sindicat)) << t.toStdString();
    // The bonus line just before "Total VBL+CB" in line order: the same block, the line above.
    const PaginaPdf &page = printed.at(0).first();
    const Cuvant *v = cauta(page, QStringLiteral("VECHIME"));
    const Cuvant *total = cauta(page, QStringLiteral("VBL+CB"));
    ASSERT_TRUE(v && total);
    // Both items in one block: one line of 14 units, about 3.7 mm, apart and with nearly the same
    // left edge. If the bonus is the last line of its block, the total opens the next one, more
    // than 30 mm to the right; either place keeps the order.
    const bool linieaUrmatoare = std::abs(total->loc.top() - v->loc.top() - 14 / 3.78) < 0.4 &&
                                 std::abs(total->loc.left() - v->loc.left()) < 15;
    const bool bloculUrmator = total->loc.left() > v->loc.left() + 30;
    EXPECT_TRUE(linieaUrmatoare || bloculUrmator);
    EXPECT_TRUE(t.contains(QStringLiteral("VECHIME (10%) ") + vechime));
}

TEST_F(FluturasiTabel, TheScratchQueryAndTheSectionArePutBackAfterAFailure)
{
    deschide();
    dm->qManevra.close();
    // This text differs from what the reports load, so finding it again proves that it was
    // restored. The section is set to GOL while FACULTATE is printed, for the same reason.
    dm->qManevra.setSql(QStringLiteral("select 1 as x"));
    ASSERT_TRUE(dm->tSectii.locate(QStringLiteral("id"), gol));
    TqrFlutKerlado k(*dm, *extra);
    TqrFlutVistrel v(*dm, *extra);
    // prepare() runs the report before the throw, so the query and the section are in use when the
    // exception leaves the callback.
    const auto esueaza = [](zv::report::Report &r) {
        r.prepare();
        throw std::runtime_error("preview failed");
    };
    EXPECT_THROW(TiparesteFluturasiKerlado(*dm, k, {facultate}, esueaza), std::runtime_error);
    EXPECT_EQ(dm->qManevra.sql(), QStringLiteral("select 1 as x"));
    EXPECT_EQ(dm->tSectii[QStringLiteral("id")].asInteger(), gol);
    EXPECT_THROW(TiparesteFluturasiVistrel(*dm, v, {facultate}, esueaza), std::runtime_error);
    EXPECT_EQ(dm->qManevra.sql(), QStringLiteral("select 1 as x"));
    // The query was closed before printing, so it must end closed too.
    EXPECT_FALSE(dm->qManevra.isActive());
}

} // namespace
