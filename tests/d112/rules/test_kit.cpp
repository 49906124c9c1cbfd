// The declarations of a small company judged by the tax authority's own validation kit: a month of
// 2011, one of the second half of 2012 and December 2013, each file accepted by the kit ("ok") and,
// in the 2011 layout, by the schema; the employer's amounts of the declaration against the pay
// sheet, form 100's file and the transfer list, code by code (the list also printed and read back,
// with the contracts' health contribution of 2011 apart: no code of the period declares it); the
// codes refused before a file is written; the window's validation through the kit. The kit is found beside the repository
// (../shared/tools/anaf-kit/validate); without it the cases that need it fail on CI and are
// skipped elsewhere.
#include <outsidereaders.h>
#include "outsidereaders.h"

#include <declaratie.h>
#include <obligatiidb.h>
#include <validare.h>

#include <declaratii.h>
#include <obligatii.h>
#include <qrviramente.h>
#include <viramentedb.h>

#include <exporter.h>

#include <company.h>

#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

const char *const schema = "zovirav0001";

QString kit() { return QDir(QStringLiteral(REPO_ROOT "/../shared/tools/anaf-kit")).absoluteFilePath("validate"); }

/// Skips (or fails under CI=true) when the kit is not there.
#define CERE_KITUL()                                                                                               \
    do {                                                                                                           \
        if (!QFileInfo(kit()).isExecutable()) {                                                                    \
            if (qgetenv("CI") == "true")                                                                           \
                FAIL() << "the authority's kit is missing: " << kit().toStdString();                               \
            GTEST_SKIP() << "the authority's kit is not at " << kit().toStdString();                               \
        }                                                                                                          \
    } while (0)

/// The kit's verdict on a file: its lines, the first "ok" when it accepts it.
QString verdictKit(const QString &fisier) { return zv::test::kitVerdict(kit(), QStringLiteral("D112"), fisier); }

QString xmllint(const QString &fisier) { return zv::test::xsdErrors(QStringLiteral(D112_XSD), fisier); }

struct Luna {
    int luna, anul, zile;
    const char *salminim, *salmediu, *risc;
};
// working days by the calendar: March 2011 23, September 2012 20, December 2013 20 (25 and 26 off);
// the work-accident rate of the CAEN code 0111 in the authority's list of the year
const Luna luni[] = {{3, 2011, 23, "670", "2022", "0.242"},
                     {9, 2012, 20, "700", "2117", "0.242"},
                     {12, 2013, 20, "800", "2223", "0.27"}};

class KitAnaf : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::sarbatoriText().section(QLatin1Char('\n'), 0, 0));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, "
                                 "strada, nr, judet, registrucomertului) values (1, $1, 'ALFA', '123453', 1, 1, "
                                 "'Cluj-Napoca', 'Florilor', '3', 'Cluj', 'J12/34/2010')"),
                  {QString::fromLatin1(schema)});
        zv::schema::createCompanySchema(db(), QString::fromLatin1(schema));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const auto r = db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || "
                                                "quote_ident(tablename), ', ') from pg_tables where schemaname = $1"),
                                 {QString::fromLatin1(schema)});
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        db().exec(QStringLiteral("update public.scheme_zovirav set cui = '123453' where id = 1"));
        db().exec(QStringLiteral("delete from public.sarbatori where data in ('2013-12-25', '2013-12-26'); insert into "
                                 "public.sarbatori (data, sarbatoare) values ('2013-12-25', true), ('2013-12-26', true)"));
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(schema)));
        db().exec(QStringLiteral(
            "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true);"
            "insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123453');"
            "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', 1, 1), (2, 'BIROU', 1, 1);"));
        for (const Luna &l : luni)
            db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, "
                                     "procentfambp, caen) values ($1, $2, $3, $4, $5, $6, '0111')"),
                      {l.luna, l.anul, l.zile, QString::fromLatin1(l.salminim), QString::fromLatin1(l.salmediu),
                       QString::fromLatin1(l.risc)});
        // POP: full time, his wife co-insured; ION: four hours a day; VASILE: a pensioner with a second
        // contract in the other section; DAN hired and RADU leaving inside the month; MIHAI without his
        // main job here
        const int pop = angajat("POP", "1800101123450", 1, 2000);
        db().exec(QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"),
                  {pop});
        db().exec(QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
                                 "($1, 'POP', 'ANA', '2820101123459', 1, true)"),
                  {pop});
        angajat("ION", "1810202123455", 1, 1000, 4);
        const int v1 = angajat("VASILE", "1500303123454", 1, 1600);
        const int v2 = angajat("VASILE", "1500303123454", 2, 600, 4);
        db().exec(QStringLiteral("update personal set pensionar = true, platestesomaj = false where id in ($1, $2)"),
                  {v1, v2});
        m_dan = angajat("DAN", "1750404123454", 2, 2200);
        m_radu = angajat("RADU", "1760505123459", 2, 2400);
        const int mihai = angajat("MIHAI", "1770606123453", 2, 800);
        // ELENA: three days of sick leave paid by the employer (Monday to Wednesday of the second week)
        const int elena = angajat("ELENA", "2780707123451", 1, 1800);
        for (const Luna &l : luni) {
            const int zi = l.luna == 3 ? 7 : l.luna == 9 ? 10 : 9;
            db().exec(QStringLiteral(
                          "insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, dela, panala, "
                          "nrzile, zilecmu, sumacmu, baza_calc, zi_bz_calc, medie, loc_pres) values ($1, $2, $3, '01', "
                          "'AB', $4, make_date($3, $2, $5), make_date($3, $2, $5), make_date($3, $2, $5 + 2), 3, 3, 205, "
                          "12000, 132, 90.9091, 1)"),
                      {elena, l.luna, l.anul, QString::number(1000 + l.luna), zi});
            db().exec(QStringLiteral("update salarizare set orelucrate = $4 where idpers = $1 and luna = $2 and anul = $3"),
                      {elena, l.luna, l.anul, (l.zile - 3) * 8});
        }
        db().exec(QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {mihai});
        // a civil-law contract with health and pension contributions
        db().exec(QStringLiteral(
            "insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, idcasaasigurari, "
            "dataangajarii) values (1, 'CONV', 'X', '1700101123454', 1, true, true, 1, '2010-06-01');"
            "insert into sdda (idpers, luna, anul, venit) values (1, 3, 2011, 1000), (1, 9, 2012, 1000), "
            "(1, 12, 2013, 1000)"));
        db().exec(QStringLiteral("set search_path to public"));
    }

    /// An employee with a pay row in every month of the test, a full month at `tarifar`.
    int angajat(const char *nume, const char *cnp, int sectie, int tarifar, int orepezi = 8)
    {
        const int id = db().scalar(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, idcasaasigurari, "
                                                  "dataangajarii, orepezi, orenormale) values ($1, 'ION', $2, $3, 1, "
                                                  "'2009-03-05', $4, 8) returning id"),
                                   {QString::fromLatin1(nume), QString::fromLatin1(cnp), sectie, orepezi})
                           .toInt();
        for (const Luna &l : luni)
            db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values "
                                     "($1, $2, $3, $4, $5)"),
                      {id, l.luna, l.anul, tarifar, l.zile * orepezi});
        return id;
    }

    /// DAN hired on the 15th (or the next working day), RADU leaving on the 14th, their hours the
    /// days they were employed.
    void angajariInLuna(const Luna &l, int zileDan, int zileRadu)
    {
        db().exec(QStringLiteral("update %1.personal set dataangajarii = make_date($2, $3, 15) where id = $1")
                      .arg(QString::fromLatin1(schema)),
                  {m_dan, l.anul, l.luna});
        db().exec(QStringLiteral("update %1.personal set dataplecarii = make_date($2, $3, 14) where id = $1")
                      .arg(QString::fromLatin1(schema)),
                  {m_radu, l.anul, l.luna});
        db().exec(QStringLiteral("update %1.salarizare set orelucrate = $4 * 8 where idpers = $1 and luna = $2 and "
                                 "anul = $3").arg(QString::fromLatin1(schema)),
                  {m_dan, l.luna, l.anul, zileDan});
        db().exec(QStringLiteral("update %1.salarizare set orelucrate = $4 * 8 where idpers = $1 and luna = $2 and "
                                 "anul = $3").arg(QString::fromLatin1(schema)),
                  {m_radu, l.luna, l.anul, zileRadu});
    }

    static CerereRun cerere(int luna, int anul)
    {
        CerereRun c;
        c.schema = QString::fromLatin1(schema);
        c.idFirma = 1;
        c.luna = luna;
        c.anul = anul;
        c.sablon = QStringLiteral(D112_SABLON);
        return c;
    }

    static Decimal suma(const char *coloana, int luna, int anul)
    {
        return Decimal::fromString(db().scalar(QStringLiteral("select coalesce(sum(%1), 0)::text from %2.calcul_stat(0, "
                                                              "$1, $2, 0, 0, 0)")
                                                   .arg(QString::fromLatin1(coloana), QString::fromLatin1(schema)),
                                               {luna, anul})
                                       .toString());
    }

    static QString tabelD100()
    {
        return db().scalar(QStringLiteral("select string_agg(concat_ws('|', rand, suma_datorata, suma_deductibila), ',' "
                                          "order by rand) from %1.d100").arg(QString::fromLatin1(schema)))
            .toString();
    }

    static void pastreaza(const QString &fisier)
    {
        const QByteArray out = qgetenv("ZOVIRAV_TEST_OUTPUT");
        if (out.isEmpty())
            return;
        QDir d(QString::fromLocal8Bit(out));
        d.mkpath(QStringLiteral("KitAnaf"));
        const QString dest = d.filePath(QStringLiteral("KitAnaf/") + QFileInfo(fisier).fileName());
        QFile::remove(dest);
        QFile::copy(fisier, dest);
    }

    /// The transfer list of these figures printed to PDF and read back with pdftotext.
    static QString listaTiparita(const zv::budget::EticheteViramente &e, const QString &dosar, const QString &nume)
    {
        zv::budget::TqrViramente qr;
        qr.umple(e, QStringLiteral("ALFA"), {}, {});
        qr.prepare();
        const QString pdf = QDir(dosar).filePath(nume + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(qr, pdf), zv::report::ExportResult::Success);
        pastreaza(pdf);
        return zv::test::pdfText(pdf);
    }

    int m_dan = 0, m_radu = 0;
};

/// Section A of a declaration by obligation code: due, deductible, to pay.
QMap<QString, std::array<Decimal, 3>> sectiuneaA(const Element &radacina)
{
    QMap<QString, std::array<Decimal, 3>> m;
    for (const Element &e : radacina.firstChild("angajator").children())
        if (e.name() == QLatin1String("angajatorA"))
            m.insert(e.attr("A_codOblig"), {Decimal::fromString(e.attr("A_datorat")),
                                            Decimal::fromString(e.attr("A_deductibil").isEmpty() ? QStringLiteral("0")
                                                                                                 : e.attr("A_deductibil")),
                                            Decimal::fromString(e.attr("A_plata"))});
    return m;
}

/// The transfers of every section of the open month.
std::optional<zv::budget::RezultatViramente> viramente(const zv::core::Company &firma)
{
    const auto sectii = zv::budget::SectiiListate(zv::budget::CitesteSectiiViramente(firma));
    return zv::budget::CalculeazaViramente(firma, {QList<bool>(sectii.size(), true), std::nullopt});
}

/// What the transfer list pays, by the obligation code that declares it.
QMap<QString, Decimal> transferuri(const zv::budget::StareViramente &s, const zv::budget::TotaluriConventii &c, int luna,
                                   int anul)
{
    const auto lei = [](qint64 x) { return Decimal(static_cast<long long>(x)); };
    QMap<QString, Decimal> transfer{
        {"602", s.impozitSalariati + s.impozitColaboratori},
        {"616", c.impozit},
        {"412", s.casSalariati + s.casColaboratori},
        {"411", lei(s.cas.unitate) + s.ajutorDeces},
        {"416", lei(s.fambpUnitate)},
        {"432", s.cassSalariati + s.cassColaboratori},
        {"431", lei(s.cassUnitate)},
        {"439", lei(s.cciUnitate + s.cciPrestatiiFambp)},
        {"422", s.somajSalariati + s.somajColaboratori},
        {"421", lei(s.somaj1.unitate + s.somaj2.unitate)},
        {"423", lei(s.fondGarantare)},
    };
    if (anul * 100 + luna <= 201206) {
        transfer.insert(QStringLiteral("419"), c.cas);
    } else { // from July 2012 the convention's contributions have their own codes
        transfer.insert(QStringLiteral("452"), c.cas);
        transfer.insert(QStringLiteral("462"), c.cass);
    }
    return transfer;
}

} // namespace

TEST_F(KitAnaf, EveryMonthIsAcceptedByTheKitAndAgreesWithThePaySheet)
{
    CERE_KITUL();
    QTemporaryDir dir;
    const int dan[] = {13, 10, 10}, radu[] = {10, 10, 10};
    for (int i = 0; i < 3; ++i) {
        const Luna &l = luni[i];
        angajariInLuna(l, dan[i], radu[i]);
        initializeazaObligatii(db(), QString::fromLatin1(schema), {l.luna, l.anul});
        const RezultatRun r = genereazaDeclaratia(db(), cerere(l.luna, l.anul));
        const QString nume = salveazaDeclaratia(r, dir.path(), l.luna, l.anul);
        const QString fisier = dir.filePath(nume);
        pastreaza(fisier);
        EXPECT_EQ(verdictKit(fisier), "ok") << l.luna << "/" << l.anul;
        if (l.anul * 100 + l.luna <= 201206) {
            EXPECT_EQ(xmllint(fisier), QString()) << l.luna << "/" << l.anul;
        }
        const Totaluri &t = r.totaluri;
        for (const auto &[coloana, total] : {std::pair{"impozit", t.total_impozit}, std::pair{"cas", t.total_cas},
                                             std::pair{"cass", t.total_cass}, std::pair{"somaj", t.total_somaj}})
            EXPECT_EQ(total, suma(coloana, l.luna, l.anul)) << coloana << " " << l.luna << "/" << l.anul;
        // the days employed in the month: DAN and RADU
        for (const Element &p : r.document.root().children())
            if (p.name() == QLatin1String("asigurat") && p.firstChild("asiguratA")) {
                const QString n = p.attr("numeAsig");
                if (n == QLatin1String("DAN")) {
                    EXPECT_EQ(p.firstChild("asiguratA").attr("A_8"), QString::number(dan[i])) << l.anul;
                }
                if (n == QLatin1String("RADU")) {
                    EXPECT_EQ(p.firstChild("asiguratA").attr("A_8"), QString::number(radu[i])) << l.anul;
                }
            }
    }
}

TEST_F(KitAnaf, Form100AndTheTransferListAgreeWithSectionA)
{
    QTemporaryDir dir;
    for (const Luna &l : luni) {
        angajariInLuna(l, 10, 10);
        initializeazaObligatii(db(), QString::fromLatin1(schema), {l.luna, l.anul});
        const RezultatRun r = genereazaDeclaratia(db(), cerere(l.luna, l.anul));
        const auto a = sectiuneaA(r.document.root());
        zv::core::Company firma(db(), QString::fromLatin1(schema), l.luna, l.anul);

        // form 100's file, written over the declaration's rows
        QMap<QString, std::array<Decimal, 3>> f;
        const auto linii = zv::budget::LiniiDeclaratie(zv::budget::Formular::D100, r.cui, l.luna, l.anul,
                                                       zv::budget::CitesteDeclaratia(firma, zv::budget::Formular::D100));
        for (const QString &linie : linii) {
            const QStringList c = linie.split(QLatin1Char(','));
            ASSERT_EQ(c.size(), 10) << linie.toStdString();
            const auto lei = [](const QString &t) { return t.isEmpty() ? Decimal(0) : Decimal::fromString(t); };
            f.insert(c[4], {lei(c[6]), lei(c[7]), lei(c[8])});
        }
        EXPECT_EQ(f, a) << l.luna << "/" << l.anul;

        // the transfer list, code by code
        const auto v = viramente(firma);
        ASSERT_TRUE(v);
        const zv::budget::StareViramente &s = v->stare;
        const zv::budget::TotaluriConventii c = zv::budget::CitesteConventii(firma);
        const bool v1 = l.anul * 100 + l.luna <= 201206;
        const QMap<QString, Decimal> transfer = transferuri(s, c, l.luna, l.anul);
        for (auto it = transfer.cbegin(); it != transfer.cend(); ++it)
            EXPECT_EQ(a.value(it.key())[0], it.value()) << it.key().toStdString() << " " << l.luna << "/" << l.anul;
        // every code of section A is one of the list's
        Decimal totalA;
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            totalA += it.value()[0];
        Decimal totalTransfer;
        for (const Decimal &d : transfer)
            totalTransfer += d;
        EXPECT_EQ(totalA, totalTransfer) << l.luna << "/" << l.anul;

        // the list as printed: the contracts' block is what section A declares for them; before July
        // 2012 their health contribution, withheld and paid but in no code of the D112 or form 100,
        // is a line of its own, outside that block and inside the general total
        ASSERT_GT(c.cass, Decimal(0)) << "the fixture's contract pays health";
        const zv::budget::EticheteViramente e =
            zv::budget::FigurileListei(s, v->parametri, c, zv::budget::CitesteSumeCard(firma, s.selectie.incluse),
                                       QStringLiteral("Luna"));
        const Decimal declarateConventii = v1 ? a.value("419")[0] + a.value("424")[0] + a.value("616")[0]
                                              : a.value("452")[0] + a.value("462")[0] + a.value("616")[0];
        const auto intregi = [](const Decimal &d) { return QString::number(zv::budget::Trunchiat(d)); };
        EXPECT_EQ(e.text.value("cv4"), intregi(declarateConventii)) << l.luna << "/" << l.anul;
        EXPECT_EQ(e.cassConventiiNedeclarata, v1 ? zv::budget::Trunchiat(c.cass) : 0) << l.luna << "/" << l.anul;
        const QString text = listaTiparita(e, dir.path(), QStringLiteral("lista-%1-%2").arg(l.luna).arg(l.anul));
        const QRegularExpression apart(QStringLiteral("^\\s*CASS conventii, dda \\(nu se declara in D112 si D100 pana in "
                                                      "iunie 2012\\)\\s+=\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
        const QRegularExpression totaluri(QStringLiteral("^\\s*TOTAL\\s+(\\d+)\\s+TOTAL\\s+(\\d+)\\s+TOTAL\\s+(\\d+)\\s*$"),
                                          QRegularExpression::MultilineOption);
        const QRegularExpression general(QStringLiteral("^\\s*TOTAL GENERAL\\s+(\\d+)\\s*$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch mTotaluri = totaluri.match(text), mGeneral = general.match(text);
        ASSERT_TRUE(mTotaluri.hasMatch() && mGeneral.hasMatch()) << qPrintable(text);
        EXPECT_EQ(mTotaluri.captured(3), intregi(declarateConventii)) << l.luna << "/" << l.anul;
        // the deductions (none here) aside, the general total is every printed total and the line apart
        const QString q81 = e.text.value("q81");
        EXPECT_EQ(mGeneral.captured(1).toLongLong(), q81.toLongLong() + mTotaluri.captured(1).toLongLong()
                                                         + mTotaluri.captured(2).toLongLong()
                                                         + mTotaluri.captured(3).toLongLong()
                                                         + (v1 ? zv::budget::Trunchiat(c.cass) : 0))
            << qPrintable(text);
        const int sanatate = static_cast<int>(text.count(QRegularExpression(QStringLiteral("\\bSanatate\\s+\\d+"))));
        if (v1) {
            const QRegularExpressionMatch m = apart.match(text);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
            EXPECT_EQ(m.captured(1), intregi(c.cass));
            EXPECT_EQ(sanatate, 3) << qPrintable(text); // the employer's and two blocks: not the contracts'
            // the run says so, and where the amount shows
            ASSERT_EQ(r.avertismente.size(), 1);
            EXPECT_TRUE(r.avertismente[0].contains(c.cass.toString() + QStringLiteral(" lei")))
                << r.avertismente[0].toStdString();
            EXPECT_TRUE(r.avertismente[0].contains(QStringLiteral("lista viramentelor")))
                << r.avertismente[0].toStdString();
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("CASS conventii"))) << qPrintable(text);
            EXPECT_EQ(sanatate, 4) << qPrintable(text);
            EXPECT_TRUE(r.avertismente.isEmpty()) << r.avertismente.join('\n').toStdString();
        }
    }
}

TEST_F(KitAnaf, BadCodesAndMonthsWithoutParametersAreRefusedBeforeAnythingIsWritten)
{
    struct Caz {
        const char *actualizare; // the fault, in the company schema
        const char *mesaj;       // a part of the refusal
    } cazuri[] = {
        // the kit's "CNP invalid ('1750412121013')": the check digit
        {"update personal set cnp = '1750412121013' where nume = 'DAN'", "DAN ION"},
        // "CNP invalid ('180052312102')": twelve digits
        {"update personal set cnp = '180052312102' where nume = 'DAN'", "cnpAsig"},
        // "cnpAsig: atribut prezent dar vid nepermis"
        {"update personal set cnp = '' where nume = 'RADU'", "RADU ION nu are cod numeric personal"},
        // the same for a co-insured person and for a convention's person
        {"update coasigurati set cnp = '2820101123451'", "Coasiguratul POP ANA"},
        {"update coasigurati set cnp = null", "Coasiguratul POP ANA"},
        {"update dda set cnp = '1700101123450'", "CONV X"},
        // mended in the contracts' window, not in the personnel file
        {"update dda set cnp = '1700101123450'", "fereastra \"Conventii Cod Civil si Drepturi de Autor\""},
        // "CUI invalid ('12345675')", "CUI invalid ('RO12345674')", "cif: atribut prezent dar vid nepermis"
        {"update public.scheme_zovirav set cui = '12345675'", "12345675"},
        {"update public.scheme_zovirav set cui = 'RO12345674'", "fara prefix"},
        {"update public.scheme_zovirav set cui = ''", "Firma nu are cod fiscal"},
        {"update punctelucru set codfiscal = '654321'", "654321"},
        // a month without its parameters
        {"delete from parametri where luna = 3 and anul = 2011", "Parametrii lunii 03/2011 nu sunt completati"},
    };
    const auto stare = [] {
        return tabelD100() + QLatin1Char('/') +
               db().scalar(QStringLiteral("select string_agg(impozit::text, ',' order by id) from %1.punctelucru")
                               .arg(QString::fromLatin1(schema)))
                   .toString();
    };
    for (const Caz &c : cazuri) {
        SetUp();
        initializeazaObligatii(db(), QString::fromLatin1(schema), {3, 2011});
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(schema)));
        db().exec(QString::fromLatin1(c.actualizare));
        db().exec(QStringLiteral("set search_path to public"));
        const QString inainte = stare();
        try {
            genereazaDeclaratia(db(), cerere(3, 2011));
            ADD_FAILURE() << "accepted: " << c.actualizare;
        } catch (const RunOprit &e) {
            EXPECT_TRUE(e.mesaj().contains(QString::fromUtf8(c.mesaj))) << e.mesaj().toStdString();
        }
        EXPECT_EQ(stare(), inainte) << c.actualizare;
    }
}

TEST_F(KitAnaf, CodeChecksAreTheCompanySchemasCheckCui)
{
    // The check digits as check_cui() has them; a personal code's date and sex digit are checked by
    // the client only (an impossible date, month 34 here, is refused although its digit is right).
    EXPECT_FALSE(cnpValid(QStringLiteral("6123456789011")));
    const char *const coduri[] = {"1800101221144", "1800101221145", "2960512123450", "6010203123456", "6010203123457",
                                  "180052312102",  "18547290",      "18547291",      "12345674",      "12345675",
                                  "RO12345674",    "140",           "7",             "",              "12345678901",
                                  "1859O176",      " 18547290 ",    "__18547290"};
    for (const char *c : coduri) {
        const QString t = QString::fromLatin1(c);
        const bool server =
            db().scalar(QStringLiteral("select %1.check_cui($1)").arg(QString::fromLatin1(schema)), {t}).toBool();
        EXPECT_EQ(t.trimmed().size() == 13 ? cnpValid(t) : cuiValid(t), server) << c;
    }
}

TEST_F(KitAnaf, MonthsFrom2014AreNotWrittenAsDeclarations)
{
    db().exec(QStringLiteral("insert into %1.parametri (luna, anul, zilelucratoare, caen) values (1, 2014, 22, '0111')")
                  .arg(QString::fromLatin1(schema)));
    const QString inainte = tabelD100();
    try {
        genereazaDeclaratia(db(), cerere(1, 2014));
        ADD_FAILURE() << "January 2014 written";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("v2") && e.mesaj().contains("B_sal")) << e.mesaj().toStdString();
    }
    EXPECT_EQ(tabelD100(), inainte);
    const zv::core::CifreLege cifre = zv::core::CifreLege::citeste(db(), QString::fromLatin1(schema));
    EXPECT_TRUE(limitaFormat(12, 2013, cifre).isEmpty());
    EXPECT_FALSE(limitaFormat(1, 2014, cifre).isEmpty());
    EXPECT_TRUE(limitaFormat(12, 2010, cifre).isEmpty()); // no layout yet: the validation says so
    // the limit is the figures' (a later layout written by the program would be one row)
    db().exec(QStringLiteral("update %1.cifre_lege set valoare = 2 where cod = 'd112_format' and de_la = '2014-01-01'")
                  .arg(QString::fromLatin1(schema)));
    EXPECT_TRUE(limitaFormat(1, 2014, zv::core::CifreLege::citeste(db(), QString::fromLatin1(schema))).isEmpty());
    db().exec(QStringLiteral("update %1.cifre_lege set valoare = 3 where cod = 'd112_format' and de_la = '2014-01-01'")
                  .arg(QString::fromLatin1(schema)));
}

TEST_F(KitAnaf, ValidationThroughTheConfiguredKitNamesThePersons)
{
    CERE_KITUL();
    QTemporaryDir dir;
    angajariInLuna(luni[1], 10, 10);
    initializeazaObligatii(db(), QString::fromLatin1(schema), {9, 2012});
    RezultatRun r = genereazaDeclaratia(db(), cerere(9, 2012));
    const QString nume = salveazaDeclaratia(r, dir.path(), 9, 2012);
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[D112]\nKitValidare=%1\nKitValidareArgumente=D112 \"{dosar}/{fisier}\"\n")
                  .arg(kit())
                  .toUtf8());
    ini.close();
    const ConfigValidare c = ConfigValidare::citeste(dir.filePath("app.ini"), dir.path(),
                                                     zv::core::CifreLege::citeste(db(), QString::fromLatin1(schema)));
    EXPECT_EQ(c.kit, kit());
    const Verdict v = valideaza(dir.path(), nume, 9, 2012, c);
    EXPECT_TRUE(v.ok) << v.linii.join('\n').toStdString();

    // a code the kit refuses, written into the file by hand: its message on the person's line
    QFile f(dir.filePath(nume));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    text.replace("cnpAsig=\"1750404123454\"", "cnpAsig=\"1750404123455\"");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    const Verdict rau = valideaza(dir.path(), nume, 9, 2012, c);
    EXPECT_FALSE(rau.ok);
    const auto persoane = numeDupaIdAsig(Document::load(dir.filePath(nume)).root());
    QStringList afisate;
    for (const QString &l : liniiPeSectiuni(rau.linii))
        afisate << rescrieLinieEroare(l, persoane);
    bool gasit = false;
    for (const QString &l : afisate)
        gasit = gasit || (l.startsWith(QLatin1String("Eroare la DAN ION")) && l.contains(QLatin1String("CNP invalid")));
    EXPECT_TRUE(gasit) << afisate.join('\n').toStdString();
}

TEST_F(KitAnaf, SickLeaveOfEveryPayerAndTechnicalUnemploymentAreAcceptedAndAgreeWithTheTransfers)
{
    CERE_KITUL();
    // ELENA's three days of sick leave (7 to 9 March 2011, 10 to 12 September 2012, 9 to 11 December
    // 2013) under other certificate codes, paid by the health fund; POP's five days of technical
    // unemployment with contributions and without (the month's law decides, not the clerk's mark)
    struct Caz {
        const char *nume;
        int luna; // index in luni
        const char *actualizare;
    } cazuri[] = {
        {"maternitate", 0, "update concediimedicale set cod = '08', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                           "sumacma = 205, sumacml = 205"},
        {"maternitate", 1, "update concediimedicale set cod = '08', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                           "sumacma = 205, sumacml = 205"},
        {"maternitate", 2, "update concediimedicale set cod = '08', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                           "sumacma = 205, sumacml = 205"},
        {"risc maternal", 1, "update concediimedicale set cod = '15', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                             "sumacma = 205"},
        {"copil bolnav", 2, "update concediimedicale set cod = '09', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                            "sumacma = 205, cnp_copil = '5100101123453'"},
        {"carantina", 0, "update concediimedicale set cod = '07', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                         "sumacma = 205"},
        {"urgenta", 1, "update concediimedicale set cod = '06', zilecmu = 0, sumacmu = 0, zilecma = 3, "
                       "sumacma = 205, codurgent = '01'"},
        {"boala obisnuita, unitatea si fondul", 2, "update concediimedicale set zilecmu = 2, sumacmu = 137, "
                                                   "zilecma = 1, sumacma = 68"},

        {"somaj tehnic cu contributii", 0,
         "update salarizare s set zile_st = 5, suma_st = round(5 * 2000 * 0.75 / p.zilelucratoare), cs_st = true, "
         "orelucrate = (p.zilelucratoare - 5) * 8 from parametri p, personal x where p.luna = s.luna and p.anul = "
         "s.anul and x.id = s.idpers and x.nume = 'POP'"},
        {"somaj tehnic cu contributii", 2,
         "update salarizare s set zile_st = 5, suma_st = round(5 * 2000 * 0.75 / p.zilelucratoare), cs_st = true, "
         "orelucrate = (p.zilelucratoare - 5) * 8 from parametri p, personal x where p.luna = s.luna and p.anul = "
         "s.anul and x.id = s.idpers and x.nume = 'POP'"},
        // "platesc contributii sociale" left unmarked, as the month opening leaves it: after December
        // 2010 the pay sheet charges the contributions all the same
        {"somaj tehnic nebifat", 0,
         "update salarizare s set zile_st = 5, suma_st = round(5 * 2000 * 0.75 / p.zilelucratoare), cs_st = false, "
         "orelucrate = (p.zilelucratoare - 5) * 8 from parametri p, personal x where p.luna = s.luna and p.anul = "
         "s.anul and x.id = s.idpers and x.nume = 'POP'"},
        {"somaj tehnic nebifat", 1,
         "update salarizare s set zile_st = 5, suma_st = round(5 * 2000 * 0.75 / p.zilelucratoare), cs_st = false, "
         "orelucrate = (p.zilelucratoare - 5) * 8 from parametri p, personal x where p.luna = s.luna and p.anul = "
         "s.anul and x.id = s.idpers and x.nume = 'POP'"},
    };
    for (const Caz &caz : cazuri) {
        SetUp();
        const Luna &l = luni[caz.luna];
        const QString ce = QStringLiteral("%1 %2/%3").arg(QString::fromLatin1(caz.nume)).arg(l.luna).arg(l.anul);
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(schema)));
        db().exec(QString::fromLatin1(caz.actualizare));
        db().exec(QStringLiteral("set search_path to public"));
        QTemporaryDir dir;
        initializeazaObligatii(db(), QString::fromLatin1(schema), {l.luna, l.anul});
        const RezultatRun r = genereazaDeclaratia(db(), cerere(l.luna, l.anul));
        const QString fisier = dir.filePath(salveazaDeclaratia(r, dir.path(), l.luna, l.anul));
        pastreaza(fisier);
        EXPECT_EQ(verdictKit(fisier), "ok") << qPrintable(ce);
        const Totaluri &t = r.totaluri;
        for (const auto &[coloana, total] : {std::pair{"impozit", t.total_impozit}, std::pair{"cas", t.total_cas},
                                             std::pair{"cass", t.total_cass}, std::pair{"somaj", t.total_somaj}})
            EXPECT_EQ(total, suma(coloana, l.luna, l.anul)) << coloana << " " << qPrintable(ce);
        const auto a = sectiuneaA(r.document.root());
        zv::core::Company firma(db(), QString::fromLatin1(schema), l.luna, l.anul);
        const auto v = viramente(firma);
        ASSERT_TRUE(v);
        const QMap<QString, Decimal> transfer = transferuri(v->stare, zv::budget::CitesteConventii(firma), l.luna, l.anul);
        for (auto it = transfer.cbegin(); it != transfer.cend(); ++it)
            EXPECT_EQ(a.value(it.key())[0], it.value()) << it.key().toStdString() << " " << qPrintable(ce);
        if (QByteArray(caz.nume).endsWith("nebifat")) {
            // the same contributions as with the box marked
            db().exec(QStringLiteral("update %1.salarizare set cs_st = true where zile_st > 0").arg(QString::fromLatin1(schema)));
            for (const auto &[coloana, total] : {std::pair{"cas", t.total_cas}, std::pair{"cass", t.total_cass},
                                                 std::pair{"somaj", t.total_somaj}})
                EXPECT_EQ(total, suma(coloana, l.luna, l.anul)) << coloana << " bifat " << qPrintable(ce);
        }
    }
}
