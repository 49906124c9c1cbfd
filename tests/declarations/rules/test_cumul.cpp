// The consolidation of the companies' declaration files: fixture folders written with python3-dbf
// (in the layouts of our templates, so the positions are known), consolidated into the company's
// work tables and the program's transfer record, which python3-dbfread reads back.

#include "companyfixture.h"
#include "../cumulfixture.h"

#include <cifrelegetest.h>

#include <cumul/cumul.h>
#include <sanatate/fisieresanatate.h>
#include <somaj/somaj.h>

#include <seedtexts.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

const QString kViramente = QStringLiteral(VIRAMENTE_DBF);

class Consolidation : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, ziualichidarii, lichidareainluna)"
                                 " values (1, 'zovirav0001', 'GRUP', ' 1234567 ', 10, false)"));
        ASSERT_TRUE(root.isValid());
        viramente = QDir(root.path()).filePath(QStringLiteral("viramente.dbf"));
        ASSERT_TRUE(QFile::copy(kViramente, viramente));
        QFile::setPermissions(viramente, QFile::ReadOwner | QFile::WriteOwner);
        company->setPeriod(8, 2007);
        db().exec(QStringLiteral("insert into %1 (luna, anul, procentcci, procentfambp, procentsomajangajator, procentcasangajator,"
                                 " procentcasgrupa2, procentcasgrupa1, caen) values (8, 2007, 1, 0.5, 2, 20, 25, 30, '6201')")
                      .arg(t("parametri")));
    }

    QString folder(const char *name, int k, const char *casa, bool ldInCap1 = false, const char *cui = "1234567")
    {
        return dosarCumul(root.path(), name, k, casa, ldInCap1, cui);
    }

    void consolidate(const QStringList &folders)
    {
        const DateCumul d = citesteCumul(folders, 8, 2007, QStringLiteral(" 1234567 "));
        const ParametriCumul p = citesteParametriCumul(*company);
        scrieCumul(*company, calculeazaCumul(d, p, coloaneTabeleCumul(*company)), viramente);
    }

    QString rows(const char *table, const char *columns, const char *order = "id")
    {
        return db().scalar(QStringLiteral("select coalesce(string_agg(concat_ws(',', %1), '|' order by %3), '') from %2")
                               .arg(QString::fromLatin1(columns), t(table), QString::fromLatin1(order)))
            .toString();
    }

    QTemporaryDir root;
    QString viramente;
};

} // namespace

TEST_F(Consolidation, TwoFoldersAppendedMergedAndAdded)
{
    const QString a = folder("a", 1, "CASMB"), b = folder("b", 2, "casmb", true);
    consolidate({a, b});
    EXPECT_EQ(rows("a3a", "nume, sdl"), QStringLiteral("POP1,1|POP2,2"));
    EXPECT_EQ(rows("a3b", "numec"), QStringLiteral("C1|C2"));
    // the house merged without regard to case; a house of the second folder only, a new row
    EXPECT_EQ(rows("a3c", "cas_asig, sdla, svta, sdl_asig, svt_asig"), QStringLiteral("CASMB,3,3,2,4|IF1,7|IF2,7,0,0,0"));
    EXPECT_EQ(rows("cm2", "nume_asig, den_ang, fn"), QStringLiteral("POP1,GRUP,1|POP2,GRUP,2"));
    // the first folder's row, positions 8 to 38 added, the rest kept; August 2007: c_faambp at the rate
    EXPECT_EQ(rows("cm1", "den_ang, nr_angaj, tot_dud_br, faambp, c_faambp, tot_anter, tot_cuant_, adr_loc"),
              QStringLiteral("F1,3,3000,200,2,10,3,LOC1"));
    // C = 30, F = 2, T = 32 > Q = 3: compensat 10, virat 19, recup 0
    EXPECT_EQ(rows("cm1", "tot_contri, fond_contr, compensat, tot_virat, tot_recup"), QStringLiteral("30,32,10,19,0"));
    EXPECT_EQ(rows("a11", "cnp, tv"), QStringLiteral("1800101221144,1|1800101221144,2"));
    // a12: the identification kept, the positions added, datorat, codcaen and pcambp set
    EXPECT_EQ(rows("a12", "den, fsn, fsd, nrcazb, contr_cm, tpp, datorat, codcaen, pcambp, bass, casan_cm"),
              QStringLiteral("F1,3000,200,3,3,1,1,6201,0.5,20,8"));
    // the employer's totals are the companies' own added: casan 225 + 425, casvir 219 + 419, the
    // work-accident fund 6 + 12 (not R(3200 x 0.5 %) = 16 recomputed on the group's base)
    EXPECT_EQ(rows("a12", "casan, casvir, caambp"), QStringLiteral("650,638,18"));
    // cap1 with the month as LD lands in ln
    EXPECT_EQ(rows("cap1", "ln, nume"), QStringLiteral("8,POP1|8,POP2"));
    // cap2: cad1 = 20 + 40, cad2 = 2 + 2, the companies' own; SSRR 100: RP -36 < 0, so RI the reductions
    EXPECT_EQ(rows("cap2", "den, fs1, fs2, ssrr, cad1, cad2, tcad, rp, ri"), QStringLiteral("F1,3000,200,100,60,4,64,0,5"));
    // only the first record of each transfer file
    const DbfCitit v = citesteDbf(viramente);
    ASSERT_EQ(v.inregistrari.size(), 1);
    EXPECT_TRUE(v.inregistrari[0].startsWith(QStringLiteral("ID=1|DUD_INCADR=3|ODIHNA=0|")));
    EXPECT_TRUE(v.inregistrari[0].contains(QStringLiteral("|BAZACCI=200|")));
    EXPECT_TRUE(v.inregistrari[0].endsWith(QStringLiteral("|RETINERI=20")));
}

TEST_F(Consolidation, OneFolderCopiedOnceWithItsOwnFigures)
{
    consolidate({folder("a", 1, "CASMB")});
    EXPECT_EQ(rows("a3a", "nume"), QStringLiteral("POP1"));
    EXPECT_EQ(rows("a3c", "cas_asig, sdla"), QStringLiteral("CASMB,1|IF1,7"));
    // datorat and pcambp as the file has them: they are set only while further folders are added
    EXPECT_EQ(rows("a12", "datorat, pcambp, fsn"), QStringLiteral("0,9,1000"));
    // C = R(1000 x 1 %) = 10, F = 1: T 11 > Q 1, A 5: compensat 5, virat 5, recup 0
    EXPECT_EQ(rows("cm1", "tot_contri, c_faambp, compensat, tot_virat, tot_recup"), QStringLiteral("10,1,5,5,0"));
}

TEST_F(Consolidation, AMissingFileOrFolderChangesNothing)
{
    db().exec(QStringLiteral("insert into %1 (nume) values ('PROPRIU')").arg(t("a3a")));
    db().exec(QStringLiteral("insert into %1 (ld, ad, den) values (8, 2007, 'PROPRIU')").arg(t("cap2")));
    const QByteArray before = [this] {
        QFile f(viramente);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString a = folder("a", 1, "CASMB"), b = folder("b", 2, "CASMB");
    QFile::remove(QDir(b).filePath(QStringLiteral("cap2.dbf")));
    struct Case {
        QStringList folders;
        QString said;
    } cases[] = {{{a, b}, QStringLiteral("cap2.dbf din directorul ") + QDir::toNativeSeparators(b)},
                 {{a, QDir(root.path()).filePath(QStringLiteral("nu"))}, QStringLiteral("nu exista")},
                 {{}, QStringLiteral("Stabiliti directoarele!")}};
    for (const Case &c : cases) {
        try {
            consolidate(c.folders);
            ADD_FAILURE() << "consolidated";
        } catch (const BuildRefused &e) {
            EXPECT_TRUE(e.message().contains(c.said)) << e.message().toStdString();
        }
        EXPECT_EQ(rows("a3a", "nume"), QStringLiteral("PROPRIU"));
        EXPECT_EQ(rows("cap2", "den"), QStringLiteral("PROPRIU"));
        QFile f(viramente);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST(ConsolidationSettlement, TheSickLeaveAccountOfTheGroup)
{
    // T = C + F from the totals at 1 %, Q the benefits, A the amount left from earlier months
    struct Case {
        int luna, anul;
        qint64 dud, faambp, q, a;
        const char *expected; // tot_contri, c_faambp, compensat, tot_virat, tot_recup
    } cases[] = {
        {7, 2007, 10000, 500, 40, 25, "100,3,25,35,0"},  // July 2007: c_faambp kept as summed
        {7, 2007, 10000, 0, 40, 100, "100,3,60,0,40"},
        {7, 2007, 10000, 0, 150, 25, "100,3,0,0,75"},
        {8, 2007, 10000, 500, 40, 25, "100,5,25,40,0"}, // August 2007: F = 5 counts
        {7, 2007, 40, 0, 0, 0, "1,3,0,1,0"},              // R(0.4) = 0, raised to the minimum of 1
        {7, 2007, 0, 0, 0, 0, "0,3,0,0,0"},
    };
    const QStringList fields = names(QStringLiteral("a1"));
    ColoaneTabela cols;
    for (const QString &f : fields)
        cols.insert(f.toLower(), f == QLatin1String("DATA_LICHI") ? QStringLiteral("date") : QStringLiteral("integer"));
    for (const Case &c : cases) {
        FisierCitit f;
        f.nume = QStringLiteral("a1");
        for (const QString &n : fields)
            f.campuri << zv::dbase::DbfField{n, 'N', 10, 0};
        QVariantList rec;
        for (const QString &n : fields) {
            const QString l = n.toLower();
            rec << (l == QLatin1String("tot_dud_br") ? QVariant(c.dud)
                    : l == QLatin1String("faambp")   ? QVariant(c.faambp)
                    : l == QLatin1String("c_faambp") ? QVariant(3)
                    : l == QLatin1String("tot_cuant_") ? QVariant(c.q)
                    : l == QLatin1String("tot_anter")  ? QVariant(c.a)
                                                       : QVariant());
        }
        f.inregistrari << rec;
        DateCumul d;
        d.luna = c.luna;
        d.anul = c.anul;
        d.fisiere[QStringLiteral("a1")] << f;
        ParametriCumul p;
        p.cifre = zv::test::cifreLegeDinPasi(); // the contribution on the FAMBP benefits from August 2007
        p.procentcci = Decimal(1);
        p.ziualichidarii = 31;
        p.lichidareainluna = false; // 31 of the following month does not exist for July -> August 31 exists
        const RezultatCumul r = calculeazaCumul(d, p, {{QStringLiteral("cm1"), cols}});
        ASSERT_EQ(r.cm1.size(), 1);
        QStringList got;
        for (const char *k : {"tot_contri", "c_faambp", "compensat", "tot_virat", "tot_recup"})
            got << r.cm1[0].value(QString::fromLatin1(k)).toString();
        EXPECT_EQ(got.join(QLatin1Char(',')), QString::fromLatin1(c.expected)) << c.luna << " " << c.dud << " " << c.q << " " << c.a;
    }
    // the pay day: the 31st of the following month when it exists, else the copy's date stays
    for (const auto &[luna, expected] : {std::pair{7, QDate(2007, 8, 31)}, std::pair{3, QDate()}}) {
        FisierCitit f;
        for (const QString &n : fields)
            f.campuri << zv::dbase::DbfField{n, 'N', 10, 0};
        f.inregistrari << QVariantList();
        DateCumul d;
        d.luna = luna;
        d.anul = 2007;
        d.fisiere[QStringLiteral("a1")] << f;
        ParametriCumul p;
        p.ziualichidarii = 31;
        const RezultatCumul r = calculeazaCumul(d, p, {{QStringLiteral("cm1"), cols}});
        EXPECT_EQ(r.cm1[0].value(QStringLiteral("data_lichi")).toDate(), expected) << luna;
    }
}

TEST_F(Consolidation, TheTenConsolidatedFilesReadBack)
{
    consolidate({folder("a", 1, "CASMB"), folder("b", 2, "IF1")});
    // another month's pension row is not the month's file
    db().exec(QStringLiteral("insert into %1 (ln, an, den) values (7, 2007, 'IULIE')").arg(t("a12")));
    QTemporaryDir out;
    salveazaDeclaratie(QStringLiteral(TEMPLATE_DIR), out.path(), fisiereCumulate(*company, QStringLiteral("1234567")));
    const QString s = QStringLiteral("_0807_1234567.dbf");
    const auto file = [&out](const QString &name) { return citesteDbf(QDir(out.path()).filePath(name)); };
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 10);
    EXPECT_EQ(file(QStringLiteral("1a") + s).inregistrari.size(), 2);
    EXPECT_EQ(file(QStringLiteral("1b") + s).inregistrari.size(), 2);
    const DbfCitit c = file(QStringLiteral("1c") + s);
    ASSERT_EQ(c.inregistrari.size(), 3);
    EXPECT_TRUE(c.inregistrari[1].contains(QStringLiteral("CAS_ASIG=IF1|SDLA=9|"))) << c.inregistrari[1].toStdString();
    EXPECT_TRUE(file(QStringLiteral("a1") + s).inregistrari.value(0).contains(QStringLiteral("|COMPENSAT=10|TOT_VIRAT=19|TOT_RECUP=0|")));
    EXPECT_TRUE(file(QStringLiteral("a2") + s).inregistrari.value(1).contains(QStringLiteral("DEN_ANG=GRUP|")));
    EXPECT_EQ(file(QStringLiteral("pl") + s).inregistrari.size(), 0);
    EXPECT_EQ(file(QStringLiteral("a11.dbf")).inregistrari.size(), 2);
    const DbfCitit a12 = file(QStringLiteral("a12.dbf"));
    ASSERT_EQ(a12.inregistrari.size(), 1);
    EXPECT_TRUE(a12.inregistrari[0].contains(QStringLiteral("|FSN=3000|FSD=200|"))) << a12.inregistrari[0].toStdString();
    EXPECT_TRUE(a12.inregistrari[0].contains(QStringLiteral("|CASAN=650|")));
    EXPECT_EQ(file(QStringLiteral("cap1.dbf")).inregistrari.size(), 2);
    const DbfCitit cap2 = file(QStringLiteral("cap2.dbf"));
    ASSERT_EQ(cap2.inregistrari.size(), 1);
    EXPECT_TRUE(cap2.inregistrari[0].startsWith(QStringLiteral("LD=8|AD=2007|DEN=F1|")));
    EXPECT_TRUE(cap2.inregistrari[0].contains(QStringLiteral("|RP=0|RI=5|")));
}

TEST_F(Consolidation, EachCompanysFilesAreFoundUnderItsOwnFiscalCodeAndItsTransfersKeptApart)
{
    // two companies' folders, each with the files saved under its own fiscal code
    const QString a = folder("a", 1, "CASMB", false, "2000004"), b = folder("b", 2, "CASMB", false, "3000008");
    const DateCumul d = citesteCumul({a, b}, 8, 2007, QStringLiteral(" 1234567 "));
    for (const char *tip : {"1a", "1b", "1c", "a2", "a1"})
        EXPECT_EQ(d.fisiere.value(QString::fromLatin1(tip)).size(), 2) << tip;
    EXPECT_TRUE(d.fisiere.value(QStringLiteral("1a"))[1].nume.endsWith(QStringLiteral("_0807_3000008.dbf")));
    const RezultatCumul r = calculeazaCumul(d, citesteParametriCumul(*company), coloaneTabeleCumul(*company));
    EXPECT_EQ(r.a3a.size(), 2);
    // each company's transfer record with its own work-accident rate (the fixture's PCAMBP 9)
    ASSERT_EQ(r.viramentePeFirme.size(), 2);
    EXPECT_EQ(r.viramentePeFirme[1].campuri.value(QStringLiteral("DUD_INCADR")), 2);
    ASSERT_TRUE(r.viramentePeFirme[1].procentFambp.has_value());
    EXPECT_EQ(*r.viramentePeFirme[1].procentFambp, Decimal(9));
    EXPECT_EQ(r.viramente.value(QStringLiteral("DUD_INCADR")), 3);

    // a folder with the month's files of two other companies: refused, naming them
    folder("b", 2, "CASMB", false, "4000002");
    try {
        citesteCumul({a, b}, 8, 2007, QStringLiteral(" 1234567 "));
        ADD_FAILURE() << "read";
    } catch (const BuildRefused &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1a_0807_3000008.dbf, 1a_0807_4000002.dbf"))) << e.message().toStdString();
    }
    // ... unless one of them is the consolidating company's own
    folder("b", 2, "CASMB", false, "1234567");
    EXPECT_TRUE(citesteCumul({a, b}, 8, 2007, QStringLiteral(" 1234567 ")).fisiere.value(QStringLiteral("1a"))[1].nume
                    .endsWith(QStringLiteral("_0807_1234567.dbf")));
}
