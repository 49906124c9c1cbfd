// The health-fund declaration's six files and the contract's three, from work tables filled
// here, saved through the declarations' save and read back with python3-dbfread.

#include "companyfixture.h"
#include "../dbfcitire.h"

#include <sanatate/fisieresanatate.h>
#include <somaj/somaj.h>

#include <companyidentity.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::declarations;

namespace {

const QString kSabloane = QStringLiteral(TEMPLATE_DIR);

// Fills the work tables before every test, with rows of two insurance houses mixed on purpose, so
// that a selection by house that does nothing gives wrong counts. Saved files go to the temporary
// folder out, which each test gets empty.
class HealthFiles : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // an output folder.
        ASSERT_TRUE(out.isValid());
        // %1 is filled in by Qt with the table's name, while $1 to $4 are bound by the server on
        // each call. $3 is used twice, so sdl and svl always get the same number. pl stays null,
        // to be read back as an empty date.
        const QString a3a = QStringLiteral("insert into %1 (ln, an, cf, rj, rn, ra, nume, prenume, cnp, cat, ang, pl, sdl, svl, nrep,"
                                           " prep, idcasaasigurari) values (1, 2011, '18547290', 'J40', '1234', '2005', $1, 'ION',"
                                           " $2, 'S', '2008-03-05', null, $3, $3, 'POPA', 'ANA', $4)")
                                .arg(t("a3a"));
        db().exec(a3a, {QStringLiteral("POP"), QStringLiteral("1800101221144"), 52, 1});
        // The person of house 2 stands between the two of house 1. A save for house 1 must return
        // POP and STAN, in this order, without RADU.
        db().exec(a3a, {QStringLiteral("RADU"), QStringLiteral("1800101221145"), 60, 2});
        db().exec(a3a, {QStringLiteral("STAN"), QStringLiteral("2800101221146"), 40, 1});
        // One co-insured person for each house, tied to the insured by cnp; only MIHAI belongs to
        // house 1.
        db().exec(QStringLiteral("insert into %1 (ln, an, cf, rj, rn, ra, cnp, cnpc, numec, prenumec, tipc, nrep, prep, idcasaasigurari)"
                                 " values (1, 2011, '18547290', 'J40', '1234', '2005', 1800101221144, 5100101221147, 'POP',"
                                 " 'MIHAI', 'S', 'POPA', 'ANA', 1), (1, 2011, '18547290', 'J40', '1234', '2005', 1800101221145,"
                                 " 5100101221148, 'RADU', 'IOANA', 'P', 'POPA', 'ANA', 2)")
                      .arg(t("a3b")));
        // These rows are totals per house and carry no house id, so both are expected whichever
        // house is asked for. The second has svt_asig 0 beside sdl_asig 66, which shows that a
        // zero is written as 0 and not left blank.
        db().exec(QStringLiteral("insert into %1 (ln, an, cf, rj, rn, ra, cas_asig, sdla, svta, sdl_asig, svt_asig, nrep, prep) values"
                                 " (1, 2011, '18547290', 'J40', '1234', '2005', 'CASMB', 52, 52, 55, 55, 'POPA', 'ANA'),"
                                 " (1, 2011, '18547290', 'J40', '1234', '2005', 'IF', 60, 60, 66, 0, 'POPA', 'ANA')")
                      .arg(t("a3c")));
        db().exec(QStringLiteral("insert into %1 (cas_ang, tipd, ln, an, den_ang, cui, reg_com, nr_angaj, tot_dud_br, tot_contri,"
                                 " tot_anter, data_lichi) values ('CASMB', 0, 1, 2011, 'ALFA', '18547290', 'J40/1234/2005', 3,"
                                 " 3000, 26, 35, '2011-02-10')")
                      .arg(t("cm1")));
        // The worked days come from the member zileLucrate. The four decimals of mzbci must come
        // back whole, as 45.1234.
        db().exec(QStringLiteral("insert into %1 (tipd, ln, an, den_ang, cui, nr_crt, nume_asig, cnp, zi_lucrat, loc_pres, data_inc,"
                                 " mzbci) values (0, 1, 2011, 'ALFA', '18547290', 1, 'POP ION', '1800101221144', $1, 2,"
                                 " '2011-01-10', 45.1234)")
                      .arg(t("cm2")),
                  {zileLucrate});
        // Only four columns are filled here. The year, month and fiscal code that the pl file also
        // holds have to come from elsewhere.
        db().exec(QStringLiteral("insert into %1 (nrop, dataop, valop, tippl) values (17, '2011-02-20', 312, 'CU'),"
                                 " (18, '2011-02-21', 55, 'CA')")
                      .arg(t("opsanatate")));
    }

    QString path(const QString &name) const { return QDir(out.path()).filePath(name); }
    // An absent file gives an empty array, as an empty file would. The comparisons below therefore
    // rest on files that an earlier save has written.
    QByteArray bytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The initialiser runs when the fixture is constructed, before SetUp binds the value into cm2.
    // Changing it in a test body comes too late for the row, which is why the failure test updates
    // the table instead.
    int zileLucrate = 20;
    QTemporaryDir out;
};

} // namespace

TEST(HealthFileNames, SuffixAndFiscalCode)
{
    // The suffix is the month and the last two digits of the year, each padded to two, then the
    // trimmed code: month 3 of 2007 with " 1234567 " gives _0307_1234567.dbf. Tabs and line ends
    // are trimmed as well as spaces.
    struct Case {
        int luna, anul;
        const char *cui, *suffix;
    } cases[] = {{3, 2007, " 1234567 ", "_0307_1234567.dbf"},
                 {12, 2010, "1234567", "_1210_1234567.dbf"},
                 {1, 2011, "\t18547290\r\n", "_0111_18547290.dbf"}};
    for (const Case &c : cases)
        EXPECT_EQ(sufixDeclaratie(c.luna, c.anul, QString::fromLatin1(c.cui)), QString::fromLatin1(c.suffix)) << c.cui;
    EXPECT_EQ(QStringLiteral("1a") + sufixDeclaratie(3, 2007, QStringLiteral(" 1234567 ")), QStringLiteral("1a_0307_1234567.dbf"));
    // The contract's names have no month, so a later contract save for the same code writes to the
    // same names.
    EXPECT_EQ(sufixContract(QStringLiteral("1234567  ")), QStringLiteral("_1234567.dbf"));
    // After trimming, the code has to be digits and nothing else, and at least one of them. A
    // letter, a space inside, a blank text or a path is refused with BuildRefused, since the code
    // becomes part of a file name.
    for (const char *bad : {"RO1234567", "12 34", "", "   ", "../123"})
        EXPECT_THROW(sufixDeclaratie(1, 2011, QString::fromLatin1(bad)), BuildRefused) << bad;
}

TEST_F(HealthFiles, SixFilesOfOneHouseReadBack)
{
    // The code is passed with spaces around it and must appear without them both in the names and
    // in the CUI fields. The call names no month; the 0111 of the suffix has to be found through
    // company.
    salveazaDeclaratie(kSabloane, out.path(), fisiereSanatate(*company, 1, QStringLiteral(" 18547290 ")));
    const QString s = QStringLiteral("_0111_18547290.dbf");
    const DbfCitit a = citesteDbf(path(QStringLiteral("1a") + s));
    // other houses' rows excluded
    ASSERT_EQ(a.inregistrari.size(), 2);
    // The whole record is compared, so it also shows that the table's idcasaasigurari is not
    // written as a field. The null pl reads as "PL=" and the date as day, month, year.
    EXPECT_EQ(a.inregistrari[0], QStringLiteral("LN=1|AN=2011|CF=18547290|RJ=J40|RN=1234|RA=2005|NUME=POP|PRENUME=ION|"
                                                "CNP=1800101221144|CAT=S|ANG=05.03.2008|PL=|SDL=52|SVL=52|NREP=POPA|PREP=ANA"));
    // STAN comes second only if RADU of house 2 was left out and the order of the rows was kept.
    EXPECT_TRUE(a.inregistrari[1].contains(QStringLiteral("NUME=STAN|")));
    const DbfCitit b = citesteDbf(path(QStringLiteral("1b") + s));
    ASSERT_EQ(b.inregistrari.size(), 1);
    EXPECT_TRUE(b.inregistrari[0].contains(QStringLiteral("CNP=1800101221144|CNPC=5100101221147|NUMEC=POP|PRENUMEC=MIHAI|TIPC=S")));
    const DbfCitit c = citesteDbf(path(QStringLiteral("1c") + s));
    ASSERT_EQ(c.inregistrari.size(), 2);
    EXPECT_TRUE(c.inregistrari[1].contains(QStringLiteral("CAS_ASIG=IF|SDLA=60|SVTA=60|SDL_ASIG=66|SVT_ASIG=0")));
    const DbfCitit a1 = citesteDbf(path(QStringLiteral("a1") + s));
    ASSERT_EQ(a1.inregistrari.size(), 1);
    // The index counts from 0. value() gives an empty text past the end, so a field list that is
    // too short fails the comparison and does not crash the test.
    EXPECT_EQ(a1.campuri.value(7), QStringLiteral("NR_ANGAJ"));
    EXPECT_EQ(a1.campuri.value(37), QStringLiteral("COMPENSAT"));
    EXPECT_TRUE(a1.inregistrari[0].contains(QStringLiteral("NR_ANGAJ=3|TOT_DUD_BR=3000|TOT_CONTRI=26|")));
    EXPECT_TRUE(a1.inregistrari[0].contains(QStringLiteral("TOT_ANTER=35|")));
    EXPECT_TRUE(a1.inregistrari[0].contains(QStringLiteral("DATA_LICHI=10.02.2011")));
    const DbfCitit a2 = citesteDbf(path(QStringLiteral("a2") + s));
    ASSERT_EQ(a2.inregistrari.size(), 1);
    EXPECT_TRUE(a2.inregistrari[0].contains(QStringLiteral("NUME_ASIG=POP ION|CNP=1800101221144|")));
    EXPECT_TRUE(a2.inregistrari[0].contains(QStringLiteral("LOC_PRES=2|")));
    EXPECT_TRUE(a2.inregistrari[0].contains(QStringLiteral("MZBCI=45.1234|")));
    // the orders by position, the year, month and code set after
    const DbfCitit pl = citesteDbf(path(QStringLiteral("pl") + s));
    // AN, LN and CUI are in every order although opsanatate was given none of them. Both full
    // records are compared, so a shifted position would show at once.
    EXPECT_EQ(pl.inregistrari, (QStringList{QStringLiteral("NROP=17|DATAOP=20.02.2011|VALOP=312|TIPPL=CU|AN=2011|LN=1|CUI=18547290"),
                                            QStringLiteral("NROP=18|DATAOP=21.02.2011|VALOP=55|TIPPL=CA|AN=2011|LN=1|CUI=18547290")}));

    // saving twice over unchanged data gives the same files
    QList<QByteArray> first;
    // The bytes of the first save have to be read before the second one writes over the same
    // names.
    for (const QString &code : coduriSanatate())
        first << bytes(code + s);
    // This time the code comes without spaces, so equal bytes also show that trimming leaves no
    // trace in the files.
    salveazaDeclaratie(kSabloane, out.path(), fisiereSanatate(*company, 1, QStringLiteral("18547290")));
    for (int i = 0; i < coduriSanatate().size(); ++i)
        EXPECT_EQ(bytes(coduriSanatate()[i] + s), first[i]) << coduriSanatate()[i].toStdString();
}

// House 99 has no rows in a3a or a3b, yet 1a and 1b must still be written, with no records. 1c and
// pl do not depend on the house and keep their two records each.
TEST_F(HealthFiles, AHouseWithoutInsuredGetsEveryFile)
{
    salveazaDeclaratie(kSabloane, out.path(), fisiereSanatate(*company, 99, QStringLiteral("18547290")));
    const QString s = QStringLiteral("_0111_18547290.dbf");
    EXPECT_TRUE(citesteDbf(path(QStringLiteral("1a") + s)).inregistrari.isEmpty());
    EXPECT_TRUE(citesteDbf(path(QStringLiteral("1b") + s)).inregistrari.isEmpty());
    EXPECT_EQ(citesteDbf(path(QStringLiteral("1c") + s)).inregistrari.size(), 2);
    EXPECT_EQ(citesteDbf(path(QStringLiteral("pl") + s)).inregistrari.size(), 2);
}

TEST_F(HealthFiles, AValueThatDoesNotFitStopsOnceAndLeavesTheFolderWhole)
{
    salveazaDeclaratie(kSabloane, out.path(), fisiereSanatate(*company, 1, QStringLiteral("18547290")));
    const QString s = QStringLiteral("_0111_18547290.dbf");
    // The snapshots prove something only because 1a would really change: the person NOU is added
    // to it, while the failure comes from a2. A save that replaced files one by one could leave a
    // new 1a beside an old a2.
    const QByteArray earlier1a = bytes(QStringLiteral("1a") + s), earlierA2 = bytes(QStringLiteral("a2") + s);
    // a new person in 1a, and a certificate whose working days do not fit their 3 digits
    db().exec(QStringLiteral("insert into %1 (nume, idcasaasigurari) values ('NOU', 1)").arg(t("a3a")));
    db().exec(QStringLiteral("update %1 set zi_lucrat = 12345").arg(t("cm2")));
    // A try block and not EXPECT_THROW, because the message matters too: it has to name both the
    // field and the insured person, so that the user can find the value to correct.
    try {
        salveazaDeclaratie(kSabloane, out.path(), fisiereSanatate(*company, 1, QStringLiteral("18547290")));
        // FAIL returns from the test at once, so the checks on the folder run only after the
        // expected exception.
        FAIL() << "saved";
    } catch (const zv::dbase::DbfError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ZI_LUCRAT"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("POP ION"))) << e.message().toStdString();
    }
    EXPECT_EQ(bytes(QStringLiteral("1a") + s), earlier1a);
    EXPECT_EQ(bytes(QStringLiteral("a2") + s), earlierA2);
    // Exactly the six files of the first save, so the failed one left no working file behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 6);
    // a code with a letter is refused before anything
    EXPECT_THROW(fisiereSanatate(*company, 1, QStringLiteral("RO18547290")), BuildRefused);
}

TEST_F(HealthFiles, ContractFilesOfTheSelectedHouse)
{
    // Temporary tables last as long as the database session, and "if not exists" accepts ones
    // already made on it. The two deletes below then make sure the counts start from no rows.
    db().exec(QStringLiteral("create temporary table if not exists tabela_an1 (nume varchar(30), prenume varchar(30),"
                             " cnp varchar(13), ang date, idcas int2, nrep varchar(30), prep varchar(30), tip varchar(3))"));
    db().exec(QStringLiteral("create temporary table if not exists tabela_an2 (numec varchar(30), prenumec varchar(30),"
                             " cnp varchar(13), cnpc varchar(30), tipc varchar(3), tip varchar(1), idcas int2,"
                             " nrep varchar(30), prep varchar(30))"));
    db().exec(QStringLiteral("delete from tabela_an1"));
    db().exec(QStringLiteral("delete from tabela_an2"));
    // The values follow the column order of the create statement, so the two must change together.
    // RADU belongs to house 2 and must be left out, and STAN has no date, which must give an empty
    // ANG.
    db().exec(QStringLiteral("insert into tabela_an1 values ('POP', 'ION', '1800101221144', '2008-03-05', 1, '', '', '0'),"
                             " ('RADU', 'ION', '1800101221145', '2009-01-02', 2, '', '', '0'),"
                             " ('STAN', 'ION', '2800101221146', null, 1, '', '', '0')"));
    // Both co-insured persons share one cnp, so a file that kept one row per insured person would
    // come out one short.
    db().exec(QStringLiteral("insert into tabela_an2 values ('POP', 'MIHAI', '1800101221144', '5100101221147', 'S', '0', 1, '', ''),"
                             " ('POP', 'ANA', '1800101221144', '6100101221149', 'C', '0', 1, '', '')"));
    zv::core::CompanyIdentity firma;
    firma.numefirma = QStringLiteral("ALFA");
    // The trailing spaces must be gone from the file names and from the CUI fields alike.
    firma.cui = QStringLiteral("18547290  ");
    firma.registrucomertului = QStringLiteral("J40/1234/2005");
    firma.localitate = QStringLiteral("BUCURESTI");
    firma.sector = QStringLiteral("3");
    salveazaDeclaratie(kSabloane, out.path(), fisiereContract(*company, 1, firma));
    const DbfCitit ca1 = citesteDbf(path(QStringLiteral("ca1_18547290.dbf")));
    // CUI is in each record although the work table has no such column; it comes from firma. The
    // table's idcas, nrep and prep do not appear in the file.
    EXPECT_EQ(ca1.inregistrari, (QStringList{QStringLiteral("CUI=18547290|CNP=1800101221144|NUME=POP|PRENUME=ION|ANG=05.03.2008|TIP=0"),
                                             QStringLiteral("CUI=18547290|CNP=2800101221146|NUME=STAN|PRENUME=ION|ANG=|TIP=0")}));
    const DbfCitit ca2 = citesteDbf(path(QStringLiteral("ca2_18547290.dbf")));
    EXPECT_EQ(ca2.inregistrari.size(), 2);
    EXPECT_EQ(ca2.inregistrari.value(1), QStringLiteral("CUI=18547290|CNP=1800101221144|CNPC=6100101221149|NUMEC=POP|PRENUMEC=ANA|TIPC=C|TIP=0"));
    const DbfCitit contr = citesteDbf(path(QStringLiteral("contr_18547290.dbf")));
    ASSERT_EQ(contr.inregistrari.size(), 1);
    // The counts are of the records written for the chosen house: three rows in tabela_an1 less
    // RADU give NRPERS_A1=2, and the two co-insured give NRPERS_A2=2.
    EXPECT_TRUE(contr.inregistrari[0].startsWith(QStringLiteral("DEN_ANG=ALFA|CUI=18547290|REG_COM=J40/1234/2005|NRPERS_A1=2|NRPERS_A2=2|"
                                                                "ADR_LOC=BUCURESTI|")))
        << contr.inregistrari[0].toStdString();
    // No e-mail address was set in firma, so its field must be present and empty.
    EXPECT_TRUE(contr.inregistrari[0].endsWith(QStringLiteral("ADR_SECT=3|E_MAIL=|TIP=0")));
    // a house without insured: empty lists, counts 0
    salveazaDeclaratie(kSabloane, out.path(), fisiereContract(*company, 7, firma));
    // The file names are those of the first save, so empty lists also prove that the earlier
    // contents were replaced. The contract file still has its one record, now with both counts at
    // 0.
    EXPECT_TRUE(citesteDbf(path(QStringLiteral("ca1_18547290.dbf"))).inregistrari.isEmpty());
    EXPECT_TRUE(citesteDbf(path(QStringLiteral("contr_18547290.dbf"))).inregistrari[0].contains(QStringLiteral("NRPERS_A1=0|NRPERS_A2=0|")));
}
