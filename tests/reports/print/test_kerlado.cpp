// The rows of the four-up table-driven payslip: the section's employees four to a row in the pay
// sheet's order, each position with its employee's pay-sheet columns, union dues and card amounts
// at the first three banks, and empty positions after the last employee.
#include "reportsfixture.h"

namespace {

// Needs nothing beyond the common fixture: the rows come straight from the SQL function, with no
// report and no page in between.
class Kerlado : public zv::test::ReportsTest {};

TEST_F(Kerlado, FourEmployeesToARowWithTheirColumns)
{
    parametri(1, 2011, 3);
    const int s = sectie(QStringLiteral("FACULTATE"));
    const int alta = sectie(QStringLiteral("ALTA"));
    // Created in alphabetical order, so the index is also the place in the pay sheet: employee i
    // is expected in row i / 4, at position i % 4.
    const char *nume[] = {"ALBU", "BALAN", "CRISAN", "DUMITRESCU", "ENE", "FLORESCU"};
    QList<int> ids;
    for (int i = 0; i < 6; ++i)
        ids << angajat(s, QString::fromLatin1(nume[i]), 1000 + 300 * i, 1, 2011, i % 2);
    // An employee of another section. If the section were not respected, GHEORGHE would come after
    // FLORESCU and fill the third position of the second row, which is checked to be null.
    angajat(alta, QStringLiteral("GHEORGHE"), 900);
    // The keys are not inserted in ascending order, so taking the banks as entered would give BCR
    // first. CEC, with the highest key, is the fourth bank and has no column. Of the two
    // deductions only the first is marked as union dues.
    db().exec(QStringLiteral(
        "insert into banci (id, denumire) values (5, 'BCR'), (3, 'BRD'), (9, 'ING'), (12, 'CEC');"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'SINDICAT LIBER', true, 1, 3, false, true, false), (62, 'CHIRIE', false, 2, 0, false, false, false)"));
    // ENE has both deductions, so a rent of 40 added to the union dues would show.
    db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                             "($1, 61, 1, 2011, 1, 0), ($1, 62, 1, 2011, 0, 40)"),
              {ids[4]});
    // BALAN also has 50 at the fourth bank, an amount that belongs in none of the three bank
    // columns.
    db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) values "
                             "($1, 1, 2011, 3, 300), ($1, 1, 2011, 9, 200), ($1, 1, 2011, 12, 50), ($2, 1, 2011, 5, 77)"),
              {ids[1], ids[5]});
    // Gives CRISAN a medical sum of 120, so the gross without medical differs from the gross for
    // at least one employee.
    db().exec(QStringLiteral("update salarizare set zile_crestere_copil = 4, suma_cmu = 120 where idpers = $1"), {ids[2]});

    const zv::db::PgResult r = db().exec(QStringLiteral("select * from prepare_fluturasi_kerlado(1, 2011, $1, 0)"), {s});
    ASSERT_EQ(r.rowCount(), 2);
    // Finds a column by name. A null comes back as "<null>", so it can be told from an empty text,
    // and an unknown column fails the test without stopping it.
    const auto col = [&](int row, const QString &c) {
        for (int k = 0; k < r.columnCount(); ++k)
            if (r.columnName(k) == c)
                return r.isNull(row, k) ? QStringLiteral("<null>") : r.text(row, k);
        ADD_FAILURE() << "no column " << c.toStdString();
        return QString();
    };
    // The first position has no suffix and the others have 2 to 4. The suffix comes after the
    // whole column name, so "sbanca12" is bank 1 of the second employee and not a twelfth bank.
    const QStringList sufixe = {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    for (int i = 0; i < 6; ++i) {
        const int row = i / 4;
        const QString sx = sufixe.at(i % 4);
        const QMap<QString, QString> st = randStat(ids[i]);
        EXPECT_EQ(col(row, QStringLiteral("nume") + sx), QString::fromLatin1(nume[i]));
        // These columns have the same name in the pay sheet; only the position's suffix is added
        // on the side of the row.
        for (const char *c : {"idpers", "marca", "functia", "tarifar", "orelucrate", "orepezi", "orenorma", "salbrut", "somaj",
                              "cas", "cass", "impozit", "salnet", "avans", "cardlichidare", "restplata", "sumacercetare",
                              "sumamasterat", "drnete", "deducere", "baza2009"})
            EXPECT_EQ(valoareOr(col(row, QString::fromLatin1(c) + sx)), valoareOr(st.value(QString::fromLatin1(c))))
                << c << " " << nume[i];
        EXPECT_EQ(valoareOr(col(row, QStringLiteral("zilecc") + sx)), valoareOr(st.value(QStringLiteral("zile_crestere_copil"))));
        // The gross less the five medical sums, worked out here from the pay-sheet row.
        EXPECT_EQ(valoareOr(col(row, QStringLiteral("brutfaramedicale") + sx)),
                  zv::reports::FormatGeneral(valoareRand(st, {QStringLiteral("salbrut")}) -
                                             valoareRand(st, {QStringLiteral("suma_cmu"), QStringLiteral("suma_cmru"),
                                                              QStringLiteral("suma_cma"), QStringLiteral("suma_cml"),
                                                              QStringLiteral("suma_cmr")})));
        // The company's first three banks by key: BRD, BCR, ING.
        EXPECT_EQ(col(row, QStringLiteral("banca1") + sx), QStringLiteral("BRD"));
        // The bank names are expected at every filled position, also for employees who have no
        // account there.
        EXPECT_EQ(col(row, QStringLiteral("banca2") + sx), QStringLiteral("BCR"));
        EXPECT_EQ(col(row, QStringLiteral("banca3") + sx), QStringLiteral("ING"));
    }
    // The second row holds only ENE and FLORESCU; positions three and four are null, not zero or
    // empty text.
    EXPECT_EQ(col(1, QStringLiteral("nume3")), QStringLiteral("<null>"));
    EXPECT_EQ(col(1, QStringLiteral("idpers4")), QStringLiteral("<null>"));
    EXPECT_EQ(valoareOr(col(0, QStringLiteral("sbanca12"))), QStringLiteral("300"));
    // Bank 3 at position 2 of the first row: BALAN's 200 at ING.
    EXPECT_EQ(valoareOr(col(0, QStringLiteral("sbanca32"))), QStringLiteral("200"));
    // Bank 2 at position 2 of the second row: FLORESCU's 77 at BCR.
    EXPECT_EQ(valoareOr(col(1, QStringLiteral("sbanca22"))), QStringLiteral("77"));
    // ALBU has no account, and a filled position then shows 0, unlike an empty one.
    EXPECT_EQ(valoareOr(col(0, QStringLiteral("sbanca1"))), QStringLiteral("0"));
    EXPECT_EQ(valoareOr(col(0, QStringLiteral("zilecc3"))), QStringLiteral("4"));
    // The union dues of ENE (the first of the second row), as the deductions' function withholds them.
    const QString sindicat = val(QStringLiteral("select coalesce(sum(r.sumastat), 0)::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, "
                                                "calcul_retineri($1, 1, 2011, c.salnet, c.tarifar, c.salbaza, c.salbrut, c.salnet, 0, "
                                                "true, false) r where r.idretinere = 61"),
                                 {ids[4]});
    // Guards the next comparison, which would prove nothing with dues of 0.
    EXPECT_NE(sindicat, QStringLiteral("0"));
    EXPECT_EQ(valoareOr(col(1, QStringLiteral("sindicat"))), sindicat);
    EXPECT_EQ(valoareOr(col(1, QStringLiteral("sindicat2"))), QStringLiteral("0"));
    // The section's order: by order number when asked.
    db().exec(QStringLiteral("update personal set ordine = 10 - id"));
    const zv::db::PgResult o = db().exec(QStringLiteral("select nume, nume2 from prepare_fluturasi_kerlado(1, 2011, $1, 1)"), {s});
    EXPECT_EQ(o.text(0, 0), QStringLiteral("FLORESCU"));
    EXPECT_EQ(o.text(0, 1), QStringLiteral("ENE"));
    // A section without employees gives no row at all, rather than one with four empty positions.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from prepare_fluturasi_kerlado(1, 2011, 999, 0)")).toInt(), 0);
}

} // namespace
