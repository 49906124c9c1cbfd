// The takeovers of a company from Ledro and Ledrox folders and of Ledro's archives, against a
// real company schema: fixture folders written from the layout tables, a full takeover checked
// field by field, the refused folders leaving every table as it was, a second run giving the
// same company, and the archives' months.
#include "recordlayouts.h"

#include <companyfixture.h>
#include <seedtexts.h>

#include <arhiva.h>
#include <company.h>
#include <preluare.h>

#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using namespace zv::imports::ledro;
namespace L = zv::test::layouts;
using L::Rec;
using zv::imports::records::RecordError;

namespace {

// Each test writes a fixture folder, reads it into a Preluare and writes that to the company
// zovirav0001. Reading and writing are separate calls, so a test can look at the messages of the
// reading before anything is stored, or make the writing alone fail.
class TakeoverTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
        db().tryExec(schemaseed::caenText());
    }

    // The company's row and the activity code lie in the public schema, outside the company's own
    // tables, so they are put back to a known state before each test. The row starts as VECHE in
    // January 2011 with BANCA VECHE in b2; later checks rely on the name and period changing and
    // on b2 staying.
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, luna, anul, b2) values ('zovirav0001', 'VECHE', 1, 2011, 'BANCA VECHE')"));
        // The delete comes first so that 7777 has the one rate of 0.413, whatever the table held
        // before.
        db().exec(QStringLiteral("delete from public.caen where caen = '7777'"));
        db().exec(QStringLiteral("insert into public.caen (caen, tarif) values ('7777', 0.413)"));
        // The code and rate are read back rather than kept as literals, so the tests compare with
        // the form in which the database stores them.
        const zv::db::PgResult c = db().exec(QStringLiteral("select caen, tarif from public.caen where caen = '7777'"));
        ASSERT_GT(c.rowCount(), 0);
        caen = c.text(0, 0);
        tarif = c.text(0, 1);
    }

    QVariant one(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params); }
    // A null result becomes an empty string, so queries that must tell null from empty use
    // coalesce with a dash or ask isNull on the row.
    QString text(const QString &sql, const QVariantList &params = {}) { return one(sql, params).toString(); }

    /// Every company table and the company's row, as text, to compare before and after.
    QString snapshot()
    {
        QString out;
        // Tables and rows are both sorted, the rows by their own text, so two snapshots of
        // unchanged data are equal even if the server returns rows in another order. Ids are part
        // of the text: a table emptied and filled again with the same values but new ids would
        // differ.
        const zv::db::PgResult tables =
            db().exec(QStringLiteral("select tablename from pg_tables where schemaname = 'zovirav0001' order by 1"));
        for (int i = 0; i < tables.rowCount(); ++i)
            out += tables.text(i, 0) + QLatin1Char(':') +
                   text(QStringLiteral("select coalesce(string_agg(x::text, '|' order by x::text), '') from %1 x").arg(company->table(tables.text(i, 0)))) +
                   QLatin1Char('\n');
        // The public row is added because a takeover changes it as well, and it is not among the
        // tables of the company's schema.
        return out + text(QStringLiteral("select x::text from public.scheme_zovirav x"));
    }

    /// A company already worked in: a section, an employee with a pay row and a bank account,
    /// a contract.
    void existingCompany()
    {
        // Each insert hands its id to the next: the section to the employee, the employee to the
        // pay row and the bank account. The contract has its own chain below, from dda to sdda,
        // and these are the old rows whose fate the takeover tests check.
        const QVariant s = one(QStringLiteral("insert into %1 (denumire, tip) values ('VECHE', 1) returning id").arg(t("sectii")));
        const QVariant p = one(QStringLiteral("insert into %1 (idsectie, nume, marca) values ($1, 'VECHI', '1') returning id").arg(t("personal")), {s});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar) values ($1, 1, 2011, 900)").arg(t("salarizare")), {p});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, nr_cont) values ($1, 1, 2011, 'RO01')").arg(t("conturilabanci")), {p});
        const QVariant k = one(QStringLiteral("insert into %1 (nume) values ('CONTRACT') returning id").arg(t("dda")));
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, venit) values ($1, 1, 2011, 10)").arg(t("sdda")), {k});
    }

    /// A Ledro folder: three sections, two employees taken over and one of a missing section,
    /// two dependants (one of the missing employee), the funds, banks and pay day, period March
    /// 2011.
    void ledroFolder(const QString &f, int luna = 3)
    {
        // The name holds the single byte 8C, which is î in code page 852 and has to be converted.
        // The fiscal code is written with blanks on both sides and the town with one after it; the
        // takeover trims the first and keeps the second as it is.
        L::write(f, QStringLiteral("BENEF.STA"),
                 {Rec(L::ledroBenef).set("numefirma", "ALFA \x8c SRL").set("anul", 2011).set("luna", luna).set("cui", "  RO1234 ")
                      .set("localitate", "Iasi ").set("judet", "Iasi").set("strada", "Lunga").set("nr", "3").set("email", "a@b.ro")
                      .set("caen", caen.toLatin1())});
        // An employee's casa is a position in this file, counted from 0 with the empty slot
        // included. So casa 2 means IS, although IS becomes the second fund stored.
        L::write(f, QStringLiteral("codcase.sat"),
                 {Rec(L::codcase).set("abreviere", "CJ").set("denumire", "CASA CLUJ").set("juridic", "POP"), Rec(L::codcase),
                  Rec(L::codcase).set("abreviere", "IS").set("denumire", "CASA IASI")});
        // The kinds are translated, not copied: 1 stays 1, 5 becomes 2 with the ten percent tax
        // mark set, and 4 becomes 0. The third section has no name and is still taken over.
        L::write(f, QStringLiteral("sectie.sat"),
                 {Rec(L::ledroSectie).set("cod", 1).set("denumire", "PRODUCTIE").set("tip", 1),
                  Rec(L::ledroSectie).set("cod", 2).set("denumire", "CAR").set("tip", 5),
                  Rec(L::ledroSectie).set("cod", 3).set("denumire", "").set("tip", 4)});
        // The records of one person are joined by cheie across personal, ff1, xpersona and
        // intretin: 100 is the employee with full data, 200 the one with sparse data, 300 the one
        // whose section 9 does not exist.
        Rec a(L::ledroPersonal), b(L::ledroPersonal), c(L::ledroPersonal);
        // Values with decimals show how they are stored: 7.9 hours become 7 and 1234.99 becomes
        // 1234. The array slots count from 0 while the columns count from 1, so slot 11 of bazacm
        // ends in bazacm12 and slot 2 of bazaco in bazaco3.
        a.set("sectie", 1).set("marca", 7).set("cheie", 100).set("functia", "Sudor").set("tarifar", 1500).set("orelucrate", 168)
            .set("zileco", 2).set("zilecfs", 200).set("casa", 2).set("orepezi", 7.9).set("pensionar", 1).set("functiedebaza", 0)
            .set("bazacm", 1234.99, 0).set("bazacm", 99.5, 11).set("zc", 21, 0).set("zl", 20, 0).set("bazaco", 800, 2).set("zco", 5, 2)
            .set("cassperantv", 12).set("indcs", 3);
        // Casa 25 lies beyond the three slots of codcase.sat, which leads to the seat's fund. The
        // function differs from the first employee's in case alone, so both must end at the same
        // row of functii.
        b.set("sectie", 2).set("marca", 8).set("cheie", 200).set("functia", "SUDOR").set("casa", 25).set("orepezi", 8.0);
        c.set("sectie", 9).set("marca", 9).set("cheie", 300);
        L::write(f, QStringLiteral("personal.sat"), {a, b, c});
        Rec fa(L::ledroFf1), fb(L::ledroFf1), fc(L::ledroFf1);
        // The personal code is stored as a floating number; thirteen digits are below 2 to the
        // power 53, so a double holds them exactly. The sector is the character 2, not the number
        // 2, and must come out as 2 all the same. The leaving date names a day that February does
        // not have.
        fa.set("cheie", 100).set("nume", "POPESCU").set("prenume", "ION").set("cnp", 1800101226701.0).set("oras", "Iasi").set("judet", "Iasi")
            .set("strada", "Mare").set("bloc", "B1").set("sector", int('2')).set("angajare", "05.11.1998").set("plecare", "31.02.2005")
            .set("codpostal", "700100").set("handicap", 1);
        // Here the slot number is the month itself, from 1 to 12, unlike the arrays of
        // personal.sat that start at 0. Each month gets its own amounts, so a shift by one month
        // would show: February has 1002 and an impozit of 82.
        for (int m = 1; m <= 12; ++m)
            fa.set("tb", 1000 + m, m).set("venitnet", 800 + m, m).set("deducere", 250, m).set("venitdebaza", 500 + m, m).set("impozit", 80 + m, m);
        fb.set("cheie", 200).set("nume", "IONESCU").set("prenume", "ANA").set("cnp", 2800101226702.0).set("angajare", "0000000000").set("oras", "");
        fc.set("cheie", 300).set("nume", "LIPSA").set("prenume", "X");
        L::write(f, QStringLiteral("ff1.sat"), {fa, fb, fc});
        // The month and year in slot 0 go with slot 0 of the calculation bases and end in luna1
        // and anul1.
        Rec xa(L::ledroXpersona);
        xa.set("cheie", 100).set("luna", 2, 0).set("anul", 2010, 0);
        L::write(f, QStringLiteral("xpersona.sat"), {xa});
        // The first dependant hangs on the employee with key 100; the second on key 300, who is
        // not taken over, so the dependant must go as well. The start date uses slashes and puts
        // the day first: 01/02/2010 is 1 February.
        Rec d1(L::ledroIntretin), d2(L::ledroIntretin);
        d1.set("cheie", 100).set("nume", "POPESCU").set("prenume", "MIHAI").set("cnp", 5100101226703.0).set("start", "01/02/2010")
            .set("rudenie", 0).set("cass", 1).set("oras", "Pascani").set("judet", "Iasi").set("valoare", 1.0, luna);
        d2.set("cheie", 300).set("nume", "ALTUL");
        L::write(f, QStringLiteral("intretin.sat"), {d1, d2});
        // The record is cut to its first 70 bytes, which hold the first bank alone. The reader has
        // to accept the short file, and the banks beyond its end keep what the company row had.
        L::writeBytes(f, QStringLiteral("banci.sat"), Rec(L::banci).set("b1", "BCR").set("f1", "IASI").set("c1", "RO49").bytes().left(70));
        // The month of the pay day follows the luna parameter, so it equals the period's month;
        // the takeover test then expects lichidareainluna to be true.
        L::write(f, QStringLiteral("cnpa.sat"), {Rec(L::cnpa).set("zi", 15).set("luna", luna)});
    }

    /// A Ledrox folder, period May 2011: an employees' section with two employees (banks 4 and
    /// 13, bonuses), a civil contracts' section with one contract, a passive section; a
    /// dependant; three bonus types of which one is skipped; no banci.sat nor cnpa.sat.
    void ledroxFolder(const QString &f)
    {
        // This record carries just the period. The name, fiscal code and activity code of a Ledrox
        // company come from firma.sat, written last.
        L::write(f, QStringLiteral("benef.sta"), {Rec(L::ledroxBenef).set("anul", 2011).set("luna", 5)});
        L::write(f, QStringLiteral("codcase.sat"), {Rec(L::codcase).set("abreviere", "CJ").set("denumire", "CASA CLUJ")});
        // AB is the type that is skipped, and it gives up its slot: SPOR DOI moves to slot 1. The
        // slots of persspor.sat count the kept types, not the records of this file.
        L::write(f, QStringLiteral("sporuri.sat"), {Rec(L::ledroxSporuri).set("denumire", "SP1").set("permanent", 1),
                                                   Rec(L::ledroxSporuri).set("denumire", "AB"),
                                                   Rec(L::ledroxSporuri).set("denumire", "SPOR DOI")});
        // The kinds do not mean the same as in a Ledro folder: 5 is a passive section here and
        // becomes 0, while there it became 2. People of the kind 7 section become contracts
        // instead of employees.
        L::write(f, QStringLiteral("sectie.sat"), {Rec(L::ledroxSectie).set("cod", 1).set("denumire", "PRODUCTIE").set("tip", 1),
                                                  Rec(L::ledroxSectie).set("cod", 7).set("denumire", "CONVENTII").set("tip", 7),
                                                  Rec(L::ledroxSectie).set("cod", 5).set("denumire", "PASIVI").set("tip", 5)});
        Rec a(L::ledroxPersonal), b(L::ledroxPersonal), k(L::ledroxPersonal);
        // Casa -1 points to no slot, so the employee gets the seat's fund, as with a number that
        // is too high.
        a.set("sectie", 1).set("marca", 11).set("cheie", 100).set("functia", "ING").set("tarifar", 2000).set("orepezi", 7.9).set("salbrut", 2100)
            .set("suma_cml", 40).set("zilecfs", 2).set("casa", -1);
        b.set("sectie", 1).set("marca", 12).set("cheie", 200).set("functia", "ING");
        // This record feeds a contract: tarifar 700 becomes its income of the month, impozit 1
        // becomes a rate of 16, and scutitsanatate 1 turns the health contribution off while somaj
        // 1 turns unemployment on.
        k.set("sectie", 7).set("marca", 13).set("cheie", 300).set("tarifar", 700).set("impozit", 1).set("scutitsanatate", 1).set("somaj", 1);
        L::write(f, QStringLiteral("personal.sat"), {a, b, k});
        Rec fa(L::ledroxFf1), fb(L::ledroxFf1), fk(L::ledroxFf1);
        // The town has one letter, which is too little to name a town, and the sector is a plain
        // number here rather than a character.
        fa.set("cheie", 100).set("nume", "POP").set("prenume", "ION").set("cnp", 1800101226701.0).set("oras", "I").set("judet", "Iasi")
            .set("sector", 3).set("angajare", "01.02.2003").set("plecare", "31.02.2005");
        // All twelve months are filled, but the period is May, so the pay rows expected below take
        // January to April from here and leave out May and later.
        for (int m = 1; m <= 12; ++m)
            fa.set("tb", 100 * m, m).set("altededuceri", m, m);
        fb.set("cheie", 200).set("nume", "RUS").set("prenume", "ANA").set("oras", "Iasi");
        // The apostrophe in the name would end a string literal early if the name were pasted into
        // a statement, so it has to arrive in dda unchanged.
        fk.set("cheie", 300).set("nume", "O'NEIL").set("prenume", "DAN").set("cnp", 1700101226709.0).set("angajare", "31.12.2005");
        L::write(f, QStringLiteral("ff1.sat"), {fa, fb, fk});
        Rec xa(L::ledroxXpersona), xb(L::ledroxXpersona);
        // Bank code 4 leads to an existing bank with a name, code 13 in the next record to one
        // with an empty name. The bases have decimals, 1500.7 and 99.9, which are cut to 1500 and
        // 99.
        xa.set("cheie", 100).set("banca", 4).set("simbol", "S1").set("nr_cont", "RO02").set("bazacm", 1500.7, 0).set("bazaco", 99.9, 0)
            .set("cassperantd", 7).set("luna", 4, 0).set("anul", 2011, 0);
        xb.set("cheie", 200).set("banca", 13).set("nr_cont", "RO03");
        L::write(f, QStringLiteral("xpersona.sat"), {xa, xb});
        Rec sa(L::persspor);
        // Four slots are set: 0 and 1 belong to the two kept types, 2 belongs to none and its 70
        // is dropped, and 18, the slot after the eighteen of the file, belongs to Sp. conducere.
        sa.set("cheie", 100).set("procent", 12.9, 0).set("suma", 50, 1).set("suma", 70, 2).set("suma", 100, 18);
        L::write(f, QStringLiteral("persspor.sat"), {sa});
        // Relationship 4 has no translation of its own and leaves the type at 2, while 0 in the
        // Ledro folder became 1.
        L::write(f, QStringLiteral("intretin.sat"), {Rec(L::ledroxIntretin).set("cheie", 100).set("nume", "POP").set("rudenie", 4).set("oras", "X")});
        L::write(f, QStringLiteral("firma.sat"), {Rec(L::firma).set("numefirma", "BETA SA").set("cui", " RO9 ").set("caen", caen.toLatin1())});
    }

    // Text as read back from public.caen in SetUp. The Ledro test formats the rate with four
    // decimals, 0.413 as 0.4130, to match how procentfambp prints.
    QString caen, tarif;
};

TEST_F(TakeoverTest, LedroFolderTakenOverFieldByField)
{
    QTemporaryDir dir;
    ledroFolder(dir.path());
    existingCompany();
    db().exec(QStringLiteral("insert into %1 (denumire) values ('sudor')").arg(t("functii"))); // reused whatever its case
    const Preluare p = citesteLedro(dir.path());
    bool defaults = false;
    // The first callback stands for the creation of the default parameters, and the flag proves
    // that the writing calls it. The second is left empty, which must be allowed.
    scriePreluare(*company, p, {[&] { defaults = true; }, {}});
    EXPECT_TRUE(defaults);

    // the company row: name (CP852), period, address, trimmed fiscal code, banks of 70 bytes, pay day
    const zv::db::PgResult f = db().exec(QStringLiteral("select numefirma, luna, anul, localitate, cui, email, b1, f1, c1, b2, ziualichidarii,"
                                                        " lichidareainluna from public.scheme_zovirav where nume = 'zovirav0001'"));
    EXPECT_EQ(f.text(0, 0), QStringLiteral("ALFA î SRL"));
    EXPECT_EQ(f.text(0, 1), "3");
    EXPECT_EQ(f.text(0, 2), "2011");
    // The blank after the town stays, while the fiscal code on the next line has lost its own.
    EXPECT_EQ(f.text(0, 3), "Iasi ");
    EXPECT_EQ(f.text(0, 4), "RO1234");
    EXPECT_EQ(f.text(0, 5), "a@b.ro");
    // The file gave the first bank, so b1, f1 and c1 are new; b2 still has the value from SetUp.
    EXPECT_EQ((QStringList{f.text(0, 6), f.text(0, 7), f.text(0, 8), f.text(0, 9)}), (QStringList{"BCR", "IASI", "RO49", "BANCA VECHE"}));
    EXPECT_EQ(f.text(0, 10), "15");
    EXPECT_EQ(f.text(0, 11), "t");
    // the funds: the empty slot skipped, the first the seat's
    EXPECT_EQ(text(QStringLiteral("select string_agg(abreviere || ':' || sediu::text || ':' || coalesce(juridic, ''), ',' order by id) from %1").arg(t("casesanatate"))),
              "CJ:true:POP,IS:false:");
    // The third entry begins with a colon because the section has an empty name, not a null one; a
    // null would make the whole entry null and string_agg would leave it out.
    EXPECT_EQ(text(QStringLiteral("select string_agg(denumire || ':' || tip || ':' || coalesce(impozit10::text, '-'), ',' order by id) from %1").arg(t("sectii"))),
              "PRODUCTIE:1:false,CAR:2:true,:0:false");
    // the employees of the sections, not the one of a missing section; the old rows gone
    EXPECT_EQ(text(QStringLiteral("select string_agg(marca, ',' order by id) from %1").arg(t("personal"))), "7,8");
    // These are inner joins, so an employee without a function, fund, town, county or section
    // would not be returned at all. The row count checked below therefore proves the links as well
    // as the employee.
    const zv::db::PgResult a = db().exec(
        QStringLiteral("select p.nume, p.prenume, p.cnp, p.functia, f.denumire, p.orepezi, p.pensionar, p.arefunctiedebaza, p.dataangajarii,"
                       " p.dataplecarii, p.sector, p.codpostal, p.handicapat, p.indcs, c.abreviere, l.nume, j.nume, p.bloc, s.denumire, p.tipcadru,"
                       " p.grupamunca from %1 p join %2 f on f.id = p.id_functie join %3 c on c.id = p.idcasaasigurari join %4 l on l.id = p.idlocalitate"
                       " join %5 j on j.id = l.idjudet join %6 s on s.id = p.idsectie where p.marca = '7'")
            .arg(t("personal"), t("functii"), t("casesanatate"), t("localitati"), t("judete"), t("sectii")));
    ASSERT_EQ(a.rowCount(), 1);
    // In the order of the selected columns. The employee keeps the function as the file writes it,
    // Sudor, while the linked row keeps the spelling it had before, sudor.
    const QStringList expected = {"POPESCU", "ION", "1800101226701", "Sudor", "sudor", "7", "t", "f", "1998-11-05", "", "2", "700100",
                                  "t", "3", "IS", "Iasi", "Iasi", "B1", "PRODUCTIE", "0", "3"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(a.text(0, i), expected.at(i)) << a.columnName(i).toStdString();
    EXPECT_TRUE(a.isNull(0, 9)); // 31.02.2005 names no day: empty, not 1899
    // The existing sudor, the first employee's Sudor and the second's SUDOR share this one row.
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("functii"))).toInt(), 1);
    // the second: slot 25 is the seat's fund, "0000000000" leaves the hire date empty, no town
    const zv::db::PgResult b = db().exec(QStringLiteral("select c.abreviere, p.dataangajarii, p.idlocalitate from %1 p join %2 c on c.id = p.idcasaasigurari"
                                                        " where p.marca = '8'").arg(t("personal"), t("casesanatate")));
    EXPECT_EQ(b.text(0, 0), "CJ");
    EXPECT_TRUE(b.isNull(0, 1));
    // The town's id is read from the employee's own row; a join with the towns would have dropped
    // this employee.
    EXPECT_TRUE(b.isNull(0, 2));
    // the pay rows: the period's, then February and January with their tax data
    EXPECT_EQ(text(QStringLiteral("select string_agg(s.luna || ':' || s.tarifar::int || ':' || s.orelucrate::int || ':' || s.zilecfs || ':' || s.tb || ':'"
                                  " || s.impozit || ':' || s.cassperantv, ',' order by s.luna desc) from %1 s join %2 p on p.id = s.idpers where p.marca = '7'")
                       .arg(t("salarizare"), t("personal"))),
              "3:1500:168:200:0:0:12,2:0:0:0:1002:82:0,1:0:0:0:1001:81:0");
    // The fractions are cut, not rounded: 99.5 gives 99, where rounding would give 100. The month
    // and year come from xpersona.sat, the bases from personal.sat, and both meet in one row.
    EXPECT_EQ(text(QStringLiteral("select b.bazacm1 || ':' || b.bazacm12 || ':' || b.zc1 || ':' || b.zl1 || ':' || b.luna1 || ':' || b.anul1 || ':' || b.bazaco3"
                                  " || ':' || b.zco3 from %1 b join %2 p on p.id = b.idpers where p.marca = '7'").arg(t("bazacalcul"), t("personal"))),
              "1234:99:21:20:2:2010:800:5");
    // the dependant of a taken employee; the other's skipped
    const zv::db::PgResult d = db().exec(QStringLiteral("select c.nume, c.prenume, c.cnp, c.tip, c.startintretinere, c.seraporteazalacass, c.esteinintretinere,"
                                                        " l.nume, p.marca from %1 c join %2 p on p.id = c.idpers join %3 l on l.id = c.idlocalitate")
                                             .arg(t("coasigurati"), t("personal"), t("localitati")));
    ASSERT_EQ(d.rowCount(), 1);
    // The relationship 0 is stored as type 1, and cass 1 in the file turns seraporteazalacass off,
    // so the two have opposite senses.
    EXPECT_EQ((QStringList{d.text(0, 0), d.text(0, 1), d.text(0, 2), d.text(0, 3), d.text(0, 4), d.text(0, 5), d.text(0, 6), d.text(0, 7), d.text(0, 8)}),
              (QStringList{"POPESCU", "MIHAI", "5100101226703", "1", "2010-02-01", "f", "t", "Pascani", "7"}));
    // the old bank rows and contracts: no stale bank row; Ledro leaves the contracts
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("conturilabanci"))).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("dda"))).toInt(), 1);
    // the period's parameters with the activity code's rate; the null fill: numbers only, not the ids
    EXPECT_EQ(text(QStringLiteral("select caen || ':' || procentfambp from %1 where luna = 3 and anul = 2011").arg(t("parametri"))),
              caen + QLatin1Char(':') + QString::number(tarif.toDouble(), 'f', 4));
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1 where cor is null").arg(t("personal"))).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1 where idcompartiment is null and telefon is null").arg(t("personal"))).toInt(), 2);
}

TEST_F(TakeoverTest, ARefusedFolderLeavesTheCompanyAsItWas)
{
    existingCompany();
    // Taken once and compared after each case, so a row left behind is reported in the case that
    // left it.
    const QString before = snapshot();
    const struct {
        const char *name;
        // Runs on a folder that was just written complete, so the one change it makes is the one
        // reason for the refusal.
        std::function<void(const QString &)> spoil;
        bool ledrox;
        const char *message;
    } cases[] = {
        {"ff1.sat missing", [](const QString &f) { QFile::remove(QDir(f).filePath(QStringLiteral("ff1.sat"))); }, false, "Nu pot deschide"},
        {"a month of 13", [](const QString &f) { L::write(f, QStringLiteral("BENEF.STA"), {Rec(L::ledroBenef).set("anul", 2011).set("luna", 13)}); }, false,
         "trebuie sa fie intre 1 si 12"},
        {"a year of letters", [](const QString &f) {
             L::write(f, QStringLiteral("ff1.sat"), {Rec(L::ledroFf1).set("cheie", 100).set("angajare", "05.11.19x8")});
         }, false, "ff1.sat, inregistrarea 1"},
        {"19 bonus names", [](const QString &f) {
             // Nineteen names are one more than the eighteen slots a Ledrox folder may use.
             QList<Rec> names;
             for (int i = 0; i < 19; ++i)
                 names << Rec(L::ledroxSporuri).set("denumire", QByteArray("SPOR ") + QByteArray::number(i));
             L::write(f, QStringLiteral("sporuri.sat"), names);
         }, true, "mai mult de 18"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        if (c.ledrox)
            ledroxFolder(dir.path());
        else
            ledroFolder(dir.path());
        c.spoil(dir.path());
        try {
            // Reading and writing share the try block because the test does not depend on which of
            // them refuses; what counts is the message and the untouched company.
            const Preluare p = c.ledrox ? citesteLedrox(dir.path(), true) : citesteLedro(dir.path());
            scriePreluare(*company, p);
            ADD_FAILURE() << c.name << " taken over";
        } catch (const RecordError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    // a damaged personal code (a float in the older programs' files) is refused as any damaged
    // number: of an employee, of a dependant, of a contract's person
    const double damaged[] = {std::numeric_limits<double>::quiet_NaN(), 1e20, -5.5, 12.25};
    // Each entry replaces one file with a single record that carries the damaged code. Keys 100
    // and 300 in the Ledrox ff1.sat reach the two kinds of person, an employee and a contract,
    // whose codes end in different tables.
    const struct {
        const char *file;
        bool ledrox;
        std::function<Rec(double)> record;
        const char *where;
    } codes[] = {
        {"ff1.sat", false, [](double v) { return Rec(L::ledroFf1).set("cheie", 100).set("nume", "POPESCU").set("cnp", v); }, "ff1.sat, inregistrarea 1"},
        {"intretin.sat", false, [](double v) { return Rec(L::ledroIntretin).set("cheie", 100).set("nume", "POPESCU").set("cnp", v); },
         "intretin.sat, inregistrarea 1"},
        {"ff1.sat", true, [](double v) { return Rec(L::ledroxFf1).set("cheie", 100).set("nume", "POP").set("cnp", v); }, "ff1.sat, inregistrarea 1"},
        {"ff1.sat", true, [](double v) { return Rec(L::ledroxFf1).set("cheie", 300).set("nume", "O'NEIL").set("cnp", v); }, "ff1.sat, inregistrarea 1"},
    };
    for (const auto &c : codes)
        for (const double v : damaged) {
            // Names the file, the program and the value in each failure below, since sixteen
            // combinations run through the same lines.
            SCOPED_TRACE(std::string(c.file) + (c.ledrox ? " ledrox " : " ledro ") + std::to_string(v));
            QTemporaryDir dir;
            if (c.ledrox)
                ledroxFolder(dir.path());
            else
                ledroFolder(dir.path());
            // Overwrites one file of a complete folder, so its bad record is always number 1, as
            // the expected message says.
            L::write(dir.path(), QString::fromLatin1(c.file), {c.record(v)});
            try {
                const Preluare p = c.ledrox ? citesteLedrox(dir.path(), true) : citesteLedro(dir.path());
                scriePreluare(*company, p);
                ADD_FAILURE() << "taken over";
            } catch (const RecordError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Codul numeric personal din ") + QLatin1String(c.where)))
                    << e.message().toStdString();
            }
            EXPECT_EQ(snapshot(), before);
        }

    // a failure while writing (the default parameters here) rolls all back
    QTemporaryDir dir;
    ledroFolder(dir.path());
    // The error of the callback must reach the caller in its own type, not turned into a
    // RecordError.
    EXPECT_THROW(scriePreluare(*company, citesteLedro(dir.path()), {[] { throw std::runtime_error("parametri"); }, {}}), std::runtime_error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TakeoverTest, LedroxFolderWithBonusesBanksAndContractsTwiceGivesTheSameCompany)
{
    QTemporaryDir dir;
    ledroxFolder(dir.path());
    existingCompany();
    // This bank exists before the takeover with report type 99, a value the files do not contain.
    // Finding 99 later proves that the row was reused and not overwritten.
    db().exec(QStringLiteral("insert into %1 (denumire, tip_raportare) values ('b.c.r.', 99)").arg(t("banci")));
    // Reads the folder again on each run, so the second run starts from the files, as a user
    // repeating the takeover would.
    const auto run = [&] {
        const Preluare p = citesteLedrox(dir.path(), true);
        EXPECT_EQ(p.mesaje.size(), 3) << p.mesaje.join(QLatin1Char('|')).toStdString(); // banci.sat, cnpa.sat, 31.02.2005
        scriePreluare(*company, p);
    };
    run();
    // Holds for the first run and the second alike, so a row that the second run doubled or lost
    // would fail here.
    const auto check = [&] {
        // the bonus types: the file's kept two in slots 0 and 1, then the two the takeover adds
        EXPECT_EQ(text(QStringLiteral("select string_agg(denumire || ':' || permanent, ',' order by id) from %1").arg(t("sporuri"))),
                  "SP1:true,SPOR DOI:false,Sp. conducere:true,Sp. vechime:false");
        // The percentage 12.9 was cut before it was stored: the cast in this query would round
        // 12.9 to 13, not 12.
        EXPECT_EQ(text(QStringLiteral("select string_agg(s.denumire || ':' || b.procent::int || ':' || b.suma::int, ',' order by b.id) from %1 b join %2 s on s.id = b.idspor")
                           .arg(t("persoanesporuri"), t("sporuri"))),
                  "SP1:12:0,SPOR DOI:0:50,Sp. conducere:0:100"); // slot 2 stands for no type
        // the sections: the contracts' one holds no employee; kind 5 passive
        EXPECT_EQ(text(QStringLiteral("select string_agg(denumire || ':' || tip, ',' order by id) from %1").arg(t("sectii"))),
                  "PRODUCTIE:1,CONVENTII:1,PASIVI:0");
        EXPECT_EQ(text(QStringLiteral("select string_agg(marca, ',' order by id) from %1").arg(t("personal"))), "11,12");
        // the contract: one dda row and one sdda row of the period
        EXPECT_EQ(text(QStringLiteral("select string_agg(d.nume || ':' || d.cnp || ':' || d.dataangajarii || ':' || d.platestesanatate || ':' || d.platestesomaj"
                                      " || ':' || d.procentimpozit::int || ':' || s.luna || ':' || s.anul || ':' || s.zile || ':' || s.venit, ',')"
                                      " from %1 d join %2 s on s.idpers = d.id").arg(t("dda"), t("sdda"))),
                  "O'NEIL:1700101226709:2005-12-31:false:true:16:5:2011:1:700");
        // Counts without the join used above, so a monthly row left from the old contract would be
        // seen even if its contract were gone.
        EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("sdda"))).toInt(), 1);
        // the banks: code 4 reuses "b.c.r." with its report type, 13 an empty name with type 0
        EXPECT_EQ(text(QStringLiteral("select string_agg(p.marca || ':' || b.denumire || ':' || b.tip_raportare || ':' || c.nr_cont, ',' order by p.marca)"
                                      " from %1 c join %2 p on p.id = c.idpers join %3 b on b.id = c.idbanca").arg(t("conturilabanci"), t("personal"), t("banci"))),
                  "11:b.c.r.:99:RO02,12::0:RO03");
        // After the second run there are still two banks, so the one with the empty name is found
        // again as well and not added once more.
        EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("banci"))).toInt(), 2);
        // the employee: a one-letter town gives none (not another person's), slot -1 the seat's fund
        const zv::db::PgResult a = db().exec(QStringLiteral("select p.orepezi, p.idlocalitate, p.sector, p.dataangajarii, p.dataplecarii, c.abreviere"
                                                            " from %1 p join %2 c on c.id = p.idcasaasigurari where p.marca = '11'").arg(t("personal"), t("casesanatate")));
        EXPECT_EQ(a.text(0, 0), "7");
        EXPECT_TRUE(a.isNull(0, 1));
        // The number 3 comes out as 3, just as the character 2 of the Ledro folder came out as 2.
        EXPECT_EQ(a.text(0, 2), "3");
        EXPECT_EQ(a.text(0, 3), "2003-02-01");
        EXPECT_TRUE(a.isNull(0, 4));
        EXPECT_EQ(a.text(0, 5), "CJ");
        // its pay rows: May with the gross salary, then April to January with the other deductions
        EXPECT_EQ(text(QStringLiteral("select string_agg(s.luna || ':' || s.salbrut || ':' || s.suma_cml || ':' || s.zilecfs || ':' || s.cassperantd || ':' || s.tb"
                                      " || ':' || s.altededuceri, ',' order by s.luna desc) from %1 s join %2 p on p.id = s.idpers where p.marca = '11'")
                           .arg(t("salarizare"), t("personal"))),
                  "5:2100:40:2:7:0:0,4:0:0:0:0:400:4,3:0:0:0:0:300:3,2:0:0:0:0:200:2,1:0:0:0:0:100:1");
        // Slot 0 of the bases, month and year goes to the columns ending in 1; here the bases
        // stand in xpersona.sat, while Ledro keeps them in personal.sat.
        EXPECT_EQ(text(QStringLiteral("select b.bazacm1 || ':' || b.bazaco1 || ':' || b.luna1 || ':' || b.anul1 from %1 b join %2 p on p.id = b.idpers"
                                      " where p.marca = '11'").arg(t("bazacalcul"), t("personal"))),
                  "1500:99:4:2011");
        // the dependant: kind 4 keeps the default, a one-letter town gives none
        EXPECT_EQ(text(QStringLiteral("select tip || ':' || coalesce(idlocalitate::text, '-') from %1").arg(t("coasigurati"))), "2:-");
        // the company record: floor and flat bytes as text, the fiscal code trimmed, the activity code as stored
        EXPECT_EQ(text(QStringLiteral("select numefirma || ':' || cui || ':' || etaj || ':' || apartament || ':' || luna || ':' || anul || ':' || b2"
                                      " from public.scheme_zovirav")),
                  "BETA SA:RO9:0:0:5:2011:BANCA VECHE");
        EXPECT_EQ(text(QStringLiteral("select caen from %1 where luna = 5 and anul = 2011").arg(t("parametri"))), caen);
        // the default county and town of the lists
        EXPECT_EQ(one(QStringLiteral("select count(*) from %1 where nume = 'IASI'").arg(t("localitati"))).toInt(), 1);
    };
    check();
    // Kept to compare the amount of data, not its text, because the second run gives new ids.
    const QString first = snapshot();
    run();
    check();
    // the same company again, ids apart
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("dda"))).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("conturilabanci"))).toInt(), 2);
    // The bar separates the rows of a table in the snapshot, so n rows give n - 1 bars; equal
    // totals before and after mean that the second run did not pile up rows. This works because no
    // text in the fixture contains a bar.
    EXPECT_EQ(first.count(QLatin1Char('|')), snapshot().count(QLatin1Char('|')));
}

TEST_F(TakeoverTest, LedroxWithoutBonusesAndItsMissingFiles)
{
    QTemporaryDir dir;
    ledroxFolder(dir.path());
    QFile::remove(dir.filePath(QStringLiteral("persspor.sat")));
    QFile::remove(dir.filePath(QStringLiteral("sporuri.sat")));
    // without the bonuses neither file is needed, and no bonus type is left
    db().exec(QStringLiteral("insert into %1 (denumire) values ('VECHI')").arg(t("sporuri")));
    // With false the reader does not look for sporuri.sat or persspor.sat, both removed above.
    scriePreluare(*company, citesteLedrox(dir.path(), false));
    // Neither the old type VECHI nor the two types that a takeover with bonuses adds may be there.
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("sporuri"))).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1").arg(t("persoanesporuri"))).toInt(), 0);
    // with them, the missing file is named; so is a missing firma.sat
    EXPECT_THROW(citesteLedrox(dir.path(), true), RecordError);
    // The next reading again leaves out the bonuses, so their absent files cannot be what causes
    // the error.
    QFile::remove(dir.filePath(QStringLiteral("firma.sat")));
    try {
        citesteLedrox(dir.path(), false);
        FAIL();
    } catch (const RecordError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("firma.sat !"))) << e.message().toStdString();
    }
}

TEST_F(TakeoverTest, LedroFolderWithoutItsOptionalFilesAndAnUnknownActivityCode)
{
    QTemporaryDir dir;
    // January has no earlier month in its year, so the takeover has no past pay rows to write.
    ledroFolder(dir.path(), 1);
    QFile::remove(dir.filePath(QStringLiteral("banci.sat")));
    QFile::remove(dir.filePath(QStringLiteral("cnpa.sat")));
    // Replaces the company record with one whose activity code is in no list. The rest of the
    // folder stays, so the code is the one thing about the company that cannot be resolved.
    L::write(dir.path(), QStringLiteral("BENEF.STA"), {Rec(L::ledroBenef).set("anul", 2011).set("luna", 1).set("caen", "ZZZZ")});
    const Preluare p = citesteLedro(dir.path());
    // The absence of these two files gives messages, in the order of reading, and the reading
    // still succeeds; paths are shown with the separators of the platform.
    EXPECT_EQ(p.mesaje, (QStringList{QStringLiteral("Nu pot deschide %1 !").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("banci.sat")))),
                                     QStringLiteral("Nu pot deschide %1 !").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("cnpa.sat"))))}));
    // The parameters of the month exist beforehand with a code and rate of their own, so it can be
    // seen whether an unknown code overwrites them.
    db().exec(QStringLiteral("insert into %1 (luna, anul, caen, procentfambp) values (1, 2011, '9999', 0.25)").arg(t("parametri")));
    scriePreluare(*company, p);
    // January: no earlier month; the company row keeps its banks and pay day; the code not found changes nothing
    EXPECT_EQ(one(QStringLiteral("select count(*) from %1 where luna <> 1").arg(t("salarizare"))).toInt(), 0);
    EXPECT_EQ(text(QStringLiteral("select b2 || ':' || coalesce(ziualichidarii::text, '-') from public.scheme_zovirav")), "BANCA VECHE:-");
    // Both values are the ones inserted above; 0.25 prints as 0.2500 because the column has four
    // decimals.
    EXPECT_EQ(text(QStringLiteral("select caen || ':' || procentfambp from %1 where luna = 1").arg(t("parametri"))), "9999:0.2500");
}

TEST_F(TakeoverTest, LedroArchivesFillThePayRowsOfTheYear)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    // personal.dat: number 5 twice (the first counts), -1; a partial record at the end
    L::writeBytes(f, QStringLiteral("personal.dat"), Rec(L::arhivaPersonal).set("marca", 5).set("cheie", 11).bytes() +
                                                         Rec(L::arhivaPersonal).set("marca", 5).set("cheie", 12).bytes() +
                                                         Rec(L::arhivaPersonal).set("marca", -1).set("cheie", 13).bytes() + QByteArray(100, '\1'));
    // The tax sheet belongs to key 11, the first record of number 5. Had the second record won,
    // key 12 would find neither a sheet nor a line in the archives.
    Rec sheet(L::arhivaFf1);
    sheet.set("cheie", 11);
    for (int m = 1; m <= 12; ++m)
        sheet.set("venitnet", 100 + m, m).set("deducere", 10, m).set("venitdebaza", 90 + m, m).set("impozit", m, m);
    L::write(f, QStringLiteral("FF1.DAT"), {sheet});
    // The files are named with two digits, arhiva01.dat to arhiva12.dat. The record of key 13
    // comes before that of key 11, so people have to be found by key and not by position. The four
    // gross parts add up to 1 + 2 + 3 + 4 = 10.
    for (int m = 1; m <= 12; ++m)
        if (m != 3) // no archive of March
            L::write(f, QStringLiteral("arhiva%1.dat").arg(m, 2, 10, QLatin1Char('0')),
                     {Rec(L::arhivaLuna).set("cheie", 13).set("salbaza", 700), Rec(L::arhivaLuna).set("cheie", 11).set("salbaza", 1000 + m)
                          .set("brut1", 1).set("brut2", 2).set("brut3", 3).set("brut4", 4)});
    const QVariant s = one(QStringLiteral("insert into %1 (denumire) values ('S') returning id").arg(t("sectii")));
    const auto person = [&](const char *marca) {
        return one(QStringLiteral("insert into %1 (idsectie, nume, marca) values ($1, 'P', $2) returning id").arg(t("personal")), {s, QString::fromLatin1(marca)}).toLongLong();
    };
    // One employee with a plain number, one whose marca is no number at all, and one whose number
    // does not fit 16 bits, which must not be cut down to some other number.
    const qlonglong five = person("5"), text5 = person("X"), other = person("70000");
    // an existing pay row keeps its other columns
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, salbaza) values ($1, 2, 2011, 900, 1)").arg(t("salarizare")), {five});
    // Gives the year's pay rows of one employee in month order, or an empty string if there are
    // none. The column tarifar is not filled by the archives and is there to show what an existing
    // row keeps.
    const auto rows = [&](qlonglong id) {
        return text(QStringLiteral("select coalesce(string_agg(luna || ':' || salbaza || ':' || salbazalucrat || ':' || tb || ':' || venitnet || ':' || impozit"
                                   " || ':' || tarifar::int, ',' order by luna), '') from %1 where idpers = $1 and anul = 2011").arg(t("salarizare")), {id});
    };

    // N = 1: January alone
    EXPECT_EQ(preiaArhive(*company, citesteArhive(f, 1), 1), 2);
    // February still has the base of 1 and tarifar 900 from the insert above, although the tax
    // sheet holds data for it: with N = 1 no later month is touched. The result 2 counts
    // employees, as the same number for twelve months shows.
    EXPECT_EQ(rows(five), "1:1001:1001:10:101:1:0,2:1:0:0:0:0:900");
    // N = 12: every month; March without its archive keeps its base and gross, gets the tax sheet
    EXPECT_EQ(preiaArhive(*company, citesteArhive(f, 12), 12), 2);
    const QStringList months = rows(five).split(QLatin1Char(','));
    // Stops the test here if a month is absent, because the checks below take the months by
    // position.
    ASSERT_EQ(months.size(), 12);
    // The base went from 1 to 1002 while tarifar stayed 900, so the existing row was updated and
    // not replaced.
    EXPECT_EQ(months.at(1), "2:1002:1002:10:102:2:900");
    // The row of March did not exist and is created all the same, with net income 103 and tax 3
    // from the sheet and zeros where the archive would have given the base and gross.
    EXPECT_EQ(months.at(2), "3:0:0:0:103:3:0");
    EXPECT_EQ(months.at(11), "12:1012:1012:10:112:12:0");
    // a marca that is not a number matches the record numbered -1: no tax sheet, the base alone
    EXPECT_TRUE(rows(text5).startsWith(QStringLiteral("1:700:700:0:0:0:0,2:700:700:0:0:0:0,3:0:0:0:0:0:0"))) << rows(text5).toStdString();
    // a marca beyond 16 bits matches nothing: no row
    EXPECT_EQ(rows(other), "");
    // personal.dat missing: named, nothing written
    QFile::remove(dir.filePath(QStringLiteral("personal.dat")));
    EXPECT_THROW(citesteArhive(f, 12), RecordError);
}

} // namespace
