// A matrix of companies through every month of January 2011 to December 2013: a company with the
// situations of the year's pay (sick leave under every certificate code the sick-leave window offers,
// technical unemployment with and without contributions, unpaid leave, unjustified absence,
// child-raising leave, hires and departures on the first day, the last, a holiday, part-time norms of
// 2 to 7 hours, a pensioner, a second job, dependants, two contracts of one person, a disabled
// person, a salary above the pension ceiling, civil-law and author-rights contracts), a university
// (salary type 3) and a school (salary type 1) each with a teacher paid by the hour, an employer who
// is a natural person (a 13-digit code), a company of the unusual months (a whole month of maternity,
// of a sick child's care and of maternal risk, each a continuation; sick leave continued from the
// month before; unpaid leave the whole month; a bonus paid after a departure in the month before; an
// employee outside unemployment insurance; a hire and a departure on the first and the last day, or
// on one day; two part-time contracts; contracts without contributions; a rectifying declaration
// every other month), a company with no one employed and one whose single employee is above every
// ceiling. Each month: the pay sheet through
// calcul_stat, the declaration run, the file through the authority's kit (and the 2011 layout's
// schema), section A against the obligation rows d100, form 100's file and the transfer list, code by
// code, and the ceilings and the sick-leave pension base of a whole month against the law's figures.
// The default run takes a sample of months (four a year and the months where a figure of the law
// changes); the label d112matrix takes all 36 and prints "N of M accepted by the kit; K code
// differences".
#include "outsidereaders.h"

#include <declaratie.h>
#include <obligatiidb.h>

#include <declaratii.h>
#include <obligatii.h>
#include <viramentedb.h>

#include <company.h>

#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

QString kit() { return QDir(QStringLiteral(REPO_ROOT "/../shared/tools/anaf-kit")).absoluteFilePath("validate"); }

QString verdictKit(const QString &fisier) { return zv::test::kitVerdict(kit(), QStringLiteral("D112"), fisier); }

QString xmllint(const QString &fisier) { return zv::test::xsdErrors(QStringLiteral(D112_XSD), fisier); }

/// The public holidays of 2011 to 2013 (Labour Code art. 139): New Year, Orthodox Easter and
/// Whit Monday, 1 May, 15 August, 30 November (from 2012), 1 December, Christmas.
const char *const sarbatori[] = {
    "2011-01-01", "2011-01-02", "2011-04-24", "2011-04-25", "2011-05-01", "2011-06-12", "2011-06-13", "2011-08-15",
    "2011-12-01", "2011-12-25", "2011-12-26", "2012-01-01", "2012-01-02", "2012-04-15", "2012-04-16", "2012-05-01",
    "2012-06-03", "2012-06-04", "2012-08-15", "2012-11-30", "2012-12-01", "2012-12-25", "2012-12-26", "2013-01-01",
    "2013-01-02", "2013-05-01", "2013-05-05", "2013-05-06", "2013-06-23", "2013-06-24", "2013-08-15", "2013-11-30",
    "2013-12-01", "2013-12-25", "2013-12-26"};

QSet<QDate> zileLibere()
{
    QSet<QDate> s;
    for (const char *d : sarbatori)
        s.insert(QDate::fromString(QString::fromLatin1(d), Qt::ISODate));
    return s;
}

bool lucratoare(const QDate &d) { return d.dayOfWeek() <= 5 && !zileLibere().contains(d); }

int zileLucratoare(int luna, int anul)
{
    int n = 0;
    for (QDate d(anul, luna, 1); d.month() == luna; d = d.addDays(1))
        n += lucratoare(d) ? 1 : 0;
    return n;
}

/// The figures of the law by month: minimum wage (HG 1193/2010, 1225/2011, 23/2013) and the average
/// gross wage of the social-insurance budget laws (2,022 in 2011, 2,117 in 2012 and January 2013,
/// 2,223 from February 2013). The work-accident rate of CAEN 0111 is the kit's: 0.242 up to May
/// 2013, 0.27 from June 2013.
struct Cifre {
    int salminim, salmediu;
};
Cifre cifre(int luna, int anul)
{
    const int k = anul * 100 + luna;
    return {k < 201201 ? 670 : k < 201302 ? 700 : k < 201307 ? 750 : 800,
            k < 201201 ? 2022 : k < 201302 ? 2117 : 2223};
}

/// A valid personal code from its first twelve digits.
QString cnp(const QString &doisprezece)
{
    static const char *const cheie = "279146358279";
    int s = 0;
    for (int i = 0; i < 12; ++i)
        s += doisprezece.at(i).digitValue() * (cheie[i] - '0');
    s %= 11;
    return doisprezece + QString::number(s == 10 ? 1 : s);
}

struct Firma {
    int id;
    const char *schema, *nume, *cui;
    int tipsalarizare;
    const char *caen;
    bool garantare;
};
const Firma firme[] = {
    {1, "zovirav0001", "ALFA", "123453", 0, "0111", true},
    {2, "zovirav0002", "UNIVERSITATEA", "4305857", 3, "0111", false},
    {3, "zovirav0003", "SCOALA", "4288110", 1, "0111", false},
    {4, "zovirav0004", "POPESCU ION", "1700101120010", 0, "0111", true},
    {5, "zovirav0005", "DELTA", "1234567897", 0, "0111", true},
    {6, "zovirav0006", "GOL", "10000008", 0, "0111", true},
    {7, "zovirav0007", "UNU", "1234565", 0, "0111", true},
};

/// The certificate codes of the sick-leave window borne by the employer and the health fund, one a
/// month in turn.
const char *const coduriCm[] = {"01", "05", "06", "07", "08", "09", "12", "13", "14", "15"};

/// The work accident and occupational disease (02, 03, 04: the first three days the employer's, the
/// rest the work-accident fund's), the working time reduced by a quarter (10, the health fund's) and
/// the temporary move to other work (11, the work-accident fund's), one a month in turn for a second
/// person: the sample of months meets each of them.
const char *const coduriFambp[] = {"02", "03", "04", "10", "11"};

struct Rezultat {
    int acceptate = 0, total = 0, diferente = 0;
    QStringList refuzuri, detalii;
};

class MatriceD112 : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::sarbatoriText().section(QLatin1Char('\n'), 0, 0));
        for (const char *d : sarbatori)
            db().exec(QStringLiteral("insert into public.sarbatori (data, sarbatoare) values ($1, true)"),
                      {QString::fromLatin1(d)});
        for (const Firma &f : firme) {
            db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, "
                                     "localitate, strada, nr, judet, registrucomertului) values ($1, $2, $3, $4, $5, 0, "
                                     "'Cluj-Napoca', 'Florilor', '3', 'Cluj', $6)"),
                      {f.id, QString::fromLatin1(f.schema), QString::fromLatin1(f.nume), QString::fromLatin1(f.cui),
                       f.tipsalarizare == 0 && f.id == 1 ? 1 : 0,
                       f.id == 1 ? QStringLiteral("J12/34/2010") : QString()});
            zv::schema::createCompanySchema(db(), QString::fromLatin1(f.schema));
            firma(f);
        }
    }

    static void sql(const Firma &f, const QString &text, const QList<QVariant> &p = {})
    {
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(f.schema)));
        if (p.isEmpty())
            db().exec(text);
        else
            db().exec(text, p);
        db().exec(QStringLiteral("set search_path to public"));
    }

    static int scalar(const Firma &f, const QString &text, const QList<QVariant> &p = {})
    {
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(f.schema)));
        const int v = db().scalar(text, p).toInt();
        db().exec(QStringLiteral("set search_path to public"));
        return v;
    }

    /// An employee: name, personal code, section, grade salary (kept for the months' pay rows),
    /// hours a day.
    static int angajat(const Firma &f, const char *nume, const QString &cod, int sectie, int tarifar, int orepezi = 8)
    {
        const int id = scalar(f,
                              QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, idcasaasigurari, "
                                             "dataangajarii, orepezi, orenormale, functia) values ($1, 'ION', $2, $3, 1, "
                                             "'2009-03-05', $4, 8, 'MUNCITOR') returning id"),
                              {QString::fromLatin1(nume), cod, sectie, orepezi});
        tarifare()[{f.id, id}] = tarifar;
        return id;
    }

    static QMap<std::pair<int, int>, int> &tarifare()
    {
        static QMap<std::pair<int, int>, int> m;
        return m;
    }

    /// The months' rows of the companies removed: each test lays out its own months.
    void SetUp() override
    {
        DbTest::SetUp();
        for (const Firma &f : firme)
            sql(f, QStringLiteral("delete from salarizare; delete from concediimedicale; delete from sdda"));
    }

    /// The company's constant part: health fund, work point, sections, the months' parameters, its
    /// people and contracts.
    static void firma(const Firma &f)
    {
        sql(f, QStringLiteral("insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true)"));
        sql(f, QStringLiteral("insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', $1)"),
            {QString::fromLatin1(f.cui)});
        sql(f, QStringLiteral("insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', $1, 1), "
                              "(2, 'BIROU', $1, 1)"),
            {f.garantare ? 1 : 2});
        for (int anul = 2011; anul <= 2013; ++anul)
            for (int luna = 1; luna <= 12; ++luna) {
                const Cifre c = cifre(luna, anul);
                sql(f, QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, "
                                      "procentfambp, caen, tipsalarizare, procentgarantare) values ($1, $2, $3, $4, $5, "
                                      "$6, $7, $8, $9)"),
                    {luna, anul, zileLucratoare(luna, anul), c.salminim, c.salmediu,
                     anul * 100 + luna >= 201306 ? QStringLiteral("0.27") : QStringLiteral("0.242"),
                     QString::fromLatin1(f.caen),
                     f.tipsalarizare, f.garantare ? QStringLiteral("0.25") : QStringLiteral("0")});
            }
        const QString z = QString::number(f.id);
        // sex, year 1970 + i, 1 January, county 12, a serial of the company and the person
        const auto cod = [&](char sex, int i) {
            return cnp(QString(QLatin1Char(sex)) + QString::number(70 + i) + QStringLiteral("010112") + z +
                       QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        };
        if (f.id == 6) {
            // no one employed in the months: the director left before
            const int sef = scalar(f, QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, idcasaasigurari, "
                                                     "dataangajarii, dataplecarii, functia) values ('POP', 'ION', $1, 1, 1, "
                                                     "'2009-03-05', '2010-06-30', 'DIRECTOR') returning id"),
                                   {cod('1', 0)});
            sql(f, QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"), {sef});
            return;
        }
        const int sef = angajat(f, "POP", cod('1', 0), 1, f.id == 7 ? 15000 : 3000);
        sql(f, QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"), {sef});
        if (f.id == 7)
            return;
        if (f.id == 5) {
            angajat(f, "RADU", cod('2', 1), 1, 1800);    // maternity, code 08, the whole month
            angajat(f, "SARA", cod('2', 2), 1, 1600);    // a sick child's care, code 09, the whole month
            angajat(f, "TOMA", cod('2', 3), 2, 1700);    // maternal risk, code 15, the whole month
            angajat(f, "VLAD", cod('1', 4), 1, 2000);    // sick leave across two months, continued
            const int xenia = angajat(f, "XENIA", cod('2', 5), 2, 1500);
            sql(f, QStringLiteral("update personal set platestesomaj = false where id = $1"), {xenia});
            angajat(f, "YOLANDA", cod('2', 6), 2, 1400); // unpaid leave the whole month
            angajat(f, "ZENO", cod('1', 7), 1, 1900);    // hired on the first day, leaving on the last
            angajat(f, "ZAHARIA", cod('1', 8), 1, 1300); // hired and leaving on one day
            angajat(f, "OLIVIU", cod('1', 10), 1, 1000); // left last month, a bonus paid this month
            angajat(f, "WILI", cod('1', 9), 1, 1000, 4);
            const int w2 = angajat(f, "WILI", cod('1', 9), 2, 500, 2);
            sql(f, QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {w2});
            sql(f, QStringLiteral("insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, "
                                  "idcasaasigurari, dataangajarii) values (1, 'CONV', 'FARA', $1, 1, false, false, 1, "
                                  "'2010-06-01'), (2, 'AUTOR', 'FARA', $2, 2, false, false, 1, '2010-06-01')"),
                {cnp(QStringLiteral("169010112006")), cnp(QStringLiteral("268010112007"))});
            return;
        }
        if (f.id != 1) {
            angajat(f, "ANA", cod('2', 1), 1, 1800);
            angajat(f, "GABI", cod('2', 6), 2, 1200, 4);
            if (f.tipsalarizare != 0) {
                // a teacher paid by the hour, outside the main job
                const int prof = angajat(f, "PROF", cod('1', 7), 2, 0, 2);
                sql(f, QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {prof});
            }
            return;
        }
        angajat(f, "ANA", cod('2', 1), 1, 1800);     // sick leave, a code a month
        angajat(f, "BOGDAN", cod('1', 2), 1, 2000);  // technical unemployment
        angajat(f, "CRISTI", cod('1', 3), 1, 1500);  // unpaid leave or unjustified absence
        angajat(f, "DANA", cod('2', 4), 2, 1600);    // child-raising leave
        angajat(f, "EMIL", cod('1', 5), 1, 1700);    // hired in the month
        angajat(f, "FLORIN", cod('1', 7), 2, 1900);  // leaving in the month
        angajat(f, "GABI", cod('2', 6), 2, 1200, 4); // part time, 2 to 7 hours
        const int horia = angajat(f, "HORIA", cod('1', 8), 1, 1400);
        sql(f, QStringLiteral("update personal set pensionar = true, platestesomaj = false where id = $1"), {horia});
        const int ioana = angajat(f, "IOANA", cod('2', 9), 2, 900);
        sql(f, QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {ioana});
        const int jan = angajat(f, "JAN", cod('1', 10), 1, 2100);
        sql(f, QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass, "
                              "esteinintretinere) values ($1, 'JAN', 'MARA', $2, 1, true, true), ($1, 'JAN', 'LUCA', $3, "
                              "0, false, true)"),
            {jan, cnp(QStringLiteral("282010112001")), cnp(QStringLiteral("510010112002"))});
        const int k1 = angajat(f, "KARL", cod('1', 11), 1, 2500);
        const int k2 = angajat(f, "KARL", cod('1', 11), 2, 800, 4);
        sql(f, QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {k2});
        (void)k1;
        const int lia = angajat(f, "LIA", cod('2', 12), 2, 1300);
        sql(f, QStringLiteral("update personal set handicapat = true where id = $1"), {lia});
        angajat(f, "MIHAI", cod('1', 13), 1, 15000); // above five average wages
        angajat(f, "OANA", cod('2', 14), 1, 1700);    // work accident, reduced time, other work
        sql(f, QStringLiteral("insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, "
                              "idcasaasigurari, dataangajarii) values (1, 'CONV', 'CIVIL', $1, 1, true, true, 1, "
                              "'2010-06-01'), (2, 'AUTOR', 'DREPT', $2, 2, true, true, 1, '2010-06-01')"),
            {cnp(QStringLiteral("169010112003")), cnp(QStringLiteral("268010112004"))});
    }

    /// The month's pay rows and the month's situations, in turn by the month's index `i` (0 for
    /// January 2011).
    static void luna(const Firma &f, int luna, int anul, int i)
    {
        const int zl = zileLucratoare(luna, anul);
        for (auto it = tarifare().cbegin(); it != tarifare().cend(); ++it)
            if (it.key().first == f.id)
                sql(f, QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) select id, $2, $3, "
                                      "$4, $5::int * orepezi from personal where id = $1"),
                    {it.key().second, luna, anul, it.value(), zl});
        if (f.id == 6 || f.id == 7)
            return;
        if (f.id == 5) {
            situatii(f, luna, anul, i);
            return;
        }
        // a sick-leave certificate of three working days from the first Monday after the 7th
        QDate de(anul, luna, 8);
        while (de.dayOfWeek() != 1 || !lucratoare(de) || !lucratoare(de.addDays(1)) || !lucratoare(de.addDays(2)))
            de = de.addDays(1);
        const QString cod = QString::fromLatin1(coduriCm[i % std::size(coduriCm)]);
        // ordinary illness: the first two days the employer's, the third the fund's; the others the fund's
        const bool unitate = cod == QLatin1String("01") || cod == QLatin1String("13");
        sql(f, QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, dela, "
                              "panala, nrzile, zilecmu, sumacmu, zilecma, sumacma, sumacml, baza_calc, zi_bz_calc, medie, "
                              "loc_pres, cnp_copil, codurgent, codcontag) select p.id, $1, $2, $3, 'AB', $4, $5, $5, $6, "
                              "3, $7, $8, $9, $10, $11, 12000, 132, 90.9091, 1, $12, $13, $14 from personal p where "
                              "p.nume = 'ANA'"),
            {luna, anul, cod, QString::number(1000 + i), de, de.addDays(2), unitate ? 2 : 0, unitate ? 137 : 0,
             unitate ? 1 : 3, unitate ? 68 : 205, cod == QLatin1String("08") ? 205 : 0,
             cod == QLatin1String("09") ? cnp(QStringLiteral("511010112005")) : QString(),
             cod == QLatin1String("06") ? QStringLiteral("01") : QString(),
             cod == QLatin1String("05") || cod == QLatin1String("12") || cod == QLatin1String("14")
                 ? QStringLiteral("1")
                 : QString()});
        sql(f, QStringLiteral("update salarizare s set orelucrate = ($3::int - 3) * 8 from personal p where p.id = s.idpers "
                              "and p.nume = 'ANA' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl});
        if (f.id != 1) {
            sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * p.orepezi from personal p where p.id = "
                                  "s.idpers and p.nume = 'GABI' and s.luna = $1 and s.anul = $2"),
                {luna, anul, zl});
            sql(f, QStringLiteral("update salarizare s set orelucrate = 0, tarifar = 0, oreplora = 24, sumaplora = 600 from "
                                  "personal p where p.id = s.idpers and p.nume = 'PROF' and s.luna = $1 and s.anul = $2"),
                {luna, anul});
            return;
        }
        // five working days from the first Monday after the 14th under a code of the work-accident
        // fund or of prevention; reduced time (10) is worked at six hours a day, the others are absent
        QDate de2(anul, luna, 15);
        const auto cinci = [&](const QDate &d) {
            for (int k = 0; k < 5; ++k)
                if (!lucratoare(d.addDays(k)))
                    return false;
            return true;
        };
        while (de2.dayOfWeek() != 1 || !cinci(de2))
            de2 = de2.addDays(1);
        const QString cod2 = QString::fromLatin1(coduriFambp[i % std::size(coduriFambp)]);
        const bool accident = cod2 == QLatin1String("02") || cod2 == QLatin1String("03") || cod2 == QLatin1String("04");
        const bool redus = cod2 == QLatin1String("10");
        // 80 % of the average 90.9091 for the accidents (3 days 218, 2 days 145), 25 % for 10 and 11
        sql(f, QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, dela, "
                              "panala, nrzile, zilecmru, sumacmru, zilecmr, sumacmr, zilecma, sumacma, baza_calc, "
                              "zi_bz_calc, medie, loc_pres, cu80, nr_aviz) select p.id, $1, $2, $3, 'AC', $4, $5, $5, $6, "
                              "5, $7, $8, $9, $10, $11, $12, 12000, 132, 90.9091, 1, true, $13 from personal p where "
                              "p.nume = 'OANA'"),
            {luna, anul, cod2, QString::number(2000 + i), de2, de2.addDays(4), accident ? 3 : 0, accident ? 218 : 0,
             accident ? 2 : redus ? 0 : 5, accident ? 145 : redus ? 0 : 114, redus ? 5 : 0, redus ? 114 : 0,
             redus ? QStringLiteral("123") : QString()});
        sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * 8 - $4::int from personal p where p.id = "
                              "s.idpers and p.nume = 'OANA' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl, redus ? 5 * 2 : 5 * 8});
        // technical unemployment: five days, with contributions (no exemption after December 2010),
        // "platesc contributii sociale" marked or, in turn, left as the month opening leaves it
        sql(f, QStringLiteral("update salarizare s set zile_st = 5, suma_st = round(5 * 2000 * 0.75 / $3::int), cs_st = $4, "
                              "imp_st = true, orelucrate = ($3::int - 5) * 8 from personal p where p.id = s.idpers and "
                              "p.nume = 'BOGDAN' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl, i % 2 == 0});
        // two days of unpaid leave, or a day of unjustified absence
        sql(f, i % 2 == 0 ? QStringLiteral("update salarizare s set zilecfs = 2, orelucrate = ($3::int - 2) * 8 from personal "
                                           "p where p.id = s.idpers and p.nume = 'CRISTI' and s.luna = $1 and s.anul = $2")
                          : QStringLiteral("update salarizare s set orenemotivate = 8, orelucrate = ($3::int - 1) * 8 from "
                                           "personal p where p.id = s.idpers and p.nume = 'CRISTI' and s.luna = $1 and "
                                           "s.anul = $2"),
            {luna, anul, zl});
        // child-raising leave the whole month
        sql(f, QStringLiteral("update salarizare s set zile_crestere_copil = $3::int, orelucrate = 0, tarifar = 0 from "
                              "personal p where p.id = s.idpers and p.nume = 'DANA' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl});
        // EMIL hired, FLORIN leaving: on the first day, on the last, on a holiday when the month has one
        const QDate prima(anul, luna, 1), ultima = prima.addMonths(1).addDays(-1);
        QDate libera;
        for (QDate d = prima; d <= ultima; d = d.addDays(1))
            if (zileLibere().contains(d) && d.dayOfWeek() <= 5 && d != prima) {
                libera = d;
                break;
            }
        const QDate zi = i % 3 == 0 ? prima : i % 3 == 1 ? ultima : libera.isValid() ? libera : prima.addDays(14);
        const auto zileDe = [&](const QDate &a, const QDate &b) {
            int n = 0;
            for (QDate d = a; d <= b; d = d.addDays(1))
                n += lucratoare(d) ? 1 : 0;
            return n;
        };
        sql(f, QStringLiteral("update personal set dataangajarii = $1 where nume = 'EMIL'"), {zi});
        sql(f, QStringLiteral("update personal set dataplecarii = $1 where nume = 'FLORIN'"), {zi});
        sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * 8 from personal p where p.id = s.idpers and "
                              "p.nume = 'EMIL' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zileDe(zi, ultima)});
        sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * 8 from personal p where p.id = s.idpers and "
                              "p.nume = 'FLORIN' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zileDe(prima, zi)});
        // part time: 2 to 7 hours a day
        const int ore = 2 + i % 6;
        sql(f, QStringLiteral("update personal set orepezi = $1 where nume = 'GABI'"), {ore});
        sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * $4::int from personal p where p.id = s.idpers and "
                              "p.nume = 'GABI' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl, ore});
        // the contracts: civil law and author rights
        sql(f, QStringLiteral("insert into sdda (idpers, luna, anul, venit) values (1, $1, $2, 1000), (2, $1, $2, 2500)"),
            {luna, anul});
    }

    /// The month of the company of unusual situations.
    static void situatii(const Firma &f, int luna, int anul, int i)
    {
        const int zl = zileLucratoare(luna, anul);
        const QDate prima(anul, luna, 1), ultima = prima.addMonths(1).addDays(-1);
        const auto ore = [&](const char *nume, int ore) {
            sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int from personal p where p.id = s.idpers and "
                                  "p.nume = $4 and s.luna = $1 and s.anul = $2"),
                {luna, anul, ore, QString::fromLatin1(nume)});
        };
        // a certificate: person, code, serial and number, the initial one's (a continuation), days and amounts
        const auto certificat = [&](const char *nume, const char *cod, const QString &numar, const QString &initial,
                                    const QDate &dela, const QDate &panala, int zile, int zileu, int sumau, int sumaa,
                                    int sumal, const QString &copil) {
            sql(f, QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, initial, seriei, "
                                  "numari, data_acord, dela, panala, nrzile, zilecmu, sumacmu, zilecma, sumacma, sumacml, "
                                  "baza_calc, zi_bz_calc, medie, loc_pres, cnp_copil) select p.id, $1, $2, $3, 'CM', $4, "
                                  "$5, $6, $7, $8, $8, $9, $10, $11, $12, $13, $14, $15, 12000, 132, 90.9091, 1, $16 from "
                                  "personal p where p.nume = $17"),
                {luna, anul, QString::fromLatin1(cod), numar, initial.isEmpty(),
                 initial.isEmpty() ? QString() : QStringLiteral("CM"), initial, dela, panala, zile, zileu, sumau,
                 zile - zileu, sumaa, sumal, copil, QString::fromLatin1(nume)});
        };
        const auto lei = [](int zile, double procent) { return int(zile * 90.9091 * procent + 0.5); };
        // the whole month of maternity, a sick child's care and maternal risk, each certificate the
        // continuation of the previous month's
        const QString luniInainte = QString::number(4000 + i - 1);
        certificat("RADU", "08", QString::number(4000 + i), luniInainte, prima, ultima, zl, 0, 0, lei(zl, 0.85),
                   lei(zl, 0.85), QString());
        certificat("SARA", "09", QString::number(5000 + i), QString::number(5000 + i - 1), prima, ultima, zl, 0, 0,
                   lei(zl, 0.85), 0, cnp(QStringLiteral("511010112008")));
        certificat("TOMA", "15", QString::number(6000 + i), QString::number(6000 + i - 1), prima, ultima, zl, 0, 0,
                   lei(zl, 0.75), 0, QString());
        for (const char *n : {"RADU", "SARA", "TOMA"})
            ore(n, 0);
        // VLAD: the continuation of last month's certificate over the first two working days, all the
        // fund's, and a new certificate over the last two working days of the month, the employer's
        QDate a = prima, b;
        for (int k = 0; k < 2; a = a.addDays(1))
            if (lucratoare(a) && ++k == 2)
                b = a;
        QDate c = ultima, d = ultima;
        for (int k = 0; k < 2; c = c.addDays(-1))
            if (lucratoare(c) && ++k == 2)
                break;
        certificat("VLAD", "01", QString::number(7000 + i) + QStringLiteral("1"), QString::number(7000 + i - 1), prima, b,
                   2, 0, 0, lei(2, 0.75), 0, QString());
        certificat("VLAD", "01", QString::number(7000 + i), QString(), c, d, 2, 2, lei(2, 0.75), 0, 0, QString());
        ore("VLAD", (zl - 4) * 8);
        // unpaid leave the whole month
        sql(f, QStringLiteral("update salarizare s set zilecfs = $3::int, orelucrate = 0 from personal p where p.id = "
                              "s.idpers and p.nume = 'YOLANDA' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl});
        // ZENO from the first day to the last; ZAHARIA one working day in the middle of the month
        sql(f, QStringLiteral("update personal set dataangajarii = $1, dataplecarii = $2 where nume = 'ZENO'"),
            {prima, ultima});
        QDate zi(anul, luna, 15);
        while (!lucratoare(zi))
            zi = zi.addDays(1);
        sql(f, QStringLiteral("update personal set dataangajarii = $1, dataplecarii = $1 where nume = 'ZAHARIA'"), {zi});
        ore("ZAHARIA", 8);
        sql(f, QStringLiteral("update personal set dataplecarii = $1 where nume = 'OLIVIU'"), {prima.addDays(-1)});
        sql(f, QStringLiteral("update salarizare s set orelucrate = 0, tarifar = 0, primabruta = 500 from personal p where "
                              "p.id = s.idpers and p.nume = 'OLIVIU' and s.luna = $1 and s.anul = $2"),
            {luna, anul});
        // the two part-time contracts of WILI
        sql(f, QStringLiteral("update salarizare s set orelucrate = $3::int * p.orepezi from personal p where p.id = "
                              "s.idpers and p.nume = 'WILI' and s.luna = $1 and s.anul = $2"),
            {luna, anul, zl});
        // the contracts without contributions
        sql(f, QStringLiteral("insert into sdda (idpers, luna, anul, venit) values (1, $1, $2, 1000), (2, $1, $2, 2500)"),
            {luna, anul});
    }

    /// The month of one company through the run, the kit and the cross-checks.
    static void verifica(const Firma &f, int luna, int anul, const QString &dosar, Rezultat &rez)
    {
        const QString ce = QStringLiteral("%1 %2/%3").arg(QString::fromLatin1(f.nume)).arg(luna, 2, 10, QLatin1Char('0')).arg(anul);
        initializeazaObligatii(db(), QString::fromLatin1(f.schema), {luna, anul});
        CerereRun c;
        c.schema = QString::fromLatin1(f.schema);
        c.idFirma = f.id;
        c.luna = luna;
        c.anul = anul;
        c.rectificativa = f.id == 5 && luna % 2 == 0;
        c.sablon = QStringLiteral(D112_SABLON);
        RezultatRun r;
        try {
            r = genereazaDeclaratia(db(), c);
        } catch (const RunOprit &e) {
            ++rez.total;
            rez.refuzuri << ce + QStringLiteral(": the run stopped: ") + e.mesaj();
            return;
        }
        QDir(dosar).mkpath(QString::fromLatin1(f.schema));
        const QString unde = QDir(dosar).filePath(QString::fromLatin1(f.schema));
        const QString fisier = QDir(unde).filePath(salveazaDeclaratia(r, unde, luna, anul));
        ++rez.total;
        const QString v = verdictKit(fisier);
        const QString schema = anul * 100 + luna <= 201206 ? xmllint(fisier) : QString();
        if (v == QLatin1String("ok") && schema.isEmpty())
            ++rez.acceptate;
        else
            rez.refuzuri << ce + QStringLiteral(":\n") + v + schema;

        // section A by obligation code
        QMap<QString, Decimal> a;
        for (const Element &e : r.document.root().firstChild("angajator").children())
            if (e.name() == QLatin1String("angajatorA"))
                a.insert(e.attr("A_codOblig"), Decimal::fromString(e.attr("A_datorat")));
        const auto diferenta = [&](const QString &unde, const QString &cod, const Decimal &x, const Decimal &y) {
            if (x == y)
                return;
            ++rez.diferente;
            rez.detalii << QStringLiteral("%1: %2 %3 = %4, section A %5").arg(ce, unde, cod, x.toString(), y.toString());
        };
        // the law's figures by hand: the single employee above every ceiling (the pension base at five
        // average wages, the employer's at five average wages an insured, the leave fund's at twelve
        // minimum wages an insured), the whole months of leave of the health fund (the pension base of
        // sick days, 35 % of the average wage for the month's working days)
        const Cifre lege = cifre(luna, anul);
        const auto procent = [](qint64 baza, qint64 zecimi) { return Decimal(static_cast<long long>((baza * zecimi + 500) / 1000)); };
        if (f.id == 7)
            for (const auto &[cod, suma] : {std::pair{"412", procent(std::min<qint64>(15000, 5 * lege.salmediu), 105)},
                                            std::pair{"411", procent(std::min<qint64>(15000, 5 * lege.salmediu), 208)},
                                            std::pair{"439", Decimal(static_cast<long long>(
                                                                 (std::min<qint64>(15000, 12 * lege.salminim) * 85 + 5000) / 10000))}})
                diferenta(QStringLiteral("the law"), QString::fromLatin1(cod), suma, a.value(QString::fromLatin1(cod)));
        if (f.id == 5)
            for (const Element &p : r.document.root().children())
                if (p.name() == QLatin1String("asigurat") && p.firstChild("asiguratD") &&
                    QStringList{"RADU", "SARA", "TOMA"}.contains(p.attr("numeAsig")))
                    diferenta(QStringLiteral("the law, B3_7 of"), p.attr("numeAsig"),
                              Decimal(static_cast<long long>((lege.salmediu * 35 + 50) / 100)),
                              Decimal::fromString(p.firstChild("asiguratB3").attr("B3_7")));
        // d100
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(f.schema)));
        const auto d = db().exec(QStringLiteral("select split_part(cod, '-', 2), coalesce(suma_datorata, 0)::text from "
                                                "d100 where coalesce(suma_datorata, 0) <> 0"));
        db().exec(QStringLiteral("set search_path to public"));
        QMap<QString, Decimal> d100;
        for (int k = 0; k < d.rowCount(); ++k)
            d100[d.text(k, 0)] += Decimal::fromString(d.text(k, 1));
        for (auto it = d100.cbegin(); it != d100.cend(); ++it)
            diferenta(QStringLiteral("d100"), it.key(), it.value(), a.value(it.key()));
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (!d100.contains(it.key()))
                diferenta(QStringLiteral("d100"), it.key(), Decimal(0), it.value());
        // form 100's file
        zv::core::Company firma(db(), QString::fromLatin1(f.schema), luna, anul);
        QMap<QString, Decimal> f100;
        for (const QString &linie : zv::budget::LiniiDeclaratie(zv::budget::Formular::D100, r.cui, luna, anul,
                                                                zv::budget::CitesteDeclaratia(firma, zv::budget::Formular::D100))) {
            const QStringList k = linie.split(QLatin1Char(','));
            if (k.size() == 10 && !k[6].isEmpty())
                f100[k[4]] += Decimal::fromString(k[6]);
        }
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            diferenta(QStringLiteral("form 100"), it.key(), f100.value(it.key()), it.value());
        // the transfers
        const auto sectii = zv::budget::SectiiListate(zv::budget::CitesteSectiiViramente(firma));
        const auto vr = zv::budget::CalculeazaViramente(firma, {QList<bool>(sectii.size(), true), std::nullopt});
        if (!vr) {
            ++rez.diferente;
            rez.detalii << ce + QStringLiteral(": no transfer list");
            return;
        }
        const zv::budget::StareViramente &s = vr->stare;
        const zv::budget::TotaluriConventii cv = zv::budget::CitesteConventii(firma);
        const auto lei = [](qint64 x) { return Decimal(static_cast<long long>(x)); };
        // the contracts' amounts by kind are one figure of the list each: their codes are summed
        const bool v1 = anul * 100 + luna <= 201206;
        for (const auto &[ce2, coduri, suma] :
             {std::tuple{"contracts' tax", QStringList{"611", "616"}, cv.impozit},
              std::tuple{"contracts' pension", v1 ? QStringList{"419"} : QStringList{"451", "452", "453"}, cv.cas},
              std::tuple{"contracts' health", v1 ? QStringList{} : QStringList{"461", "462"}, v1 ? Decimal(0) : cv.cass}}) {
            Decimal declarat;
            for (const QString &k : coduri)
                declarat += a.value(k);
            diferenta(QStringLiteral("transfers"), QString::fromLatin1(ce2), suma, declarat);
        }
        QMap<QString, Decimal> t{
            {"602", s.impozitSalariati + s.impozitColaboratori},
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
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            diferenta(QStringLiteral("transfers"), it.key(), it.value(), a.value(it.key()));
        if (t.value(QStringLiteral("421")) != a.value(QStringLiteral("421")))
            rez.detalii << QStringLiteral("%1: unemployment bases: declaration %2, transfers %3 + %4")
                               .arg(ce, r.totaluri.total_baza_somaj.toString(), s.bazaSomaj1.toString(),
                                    s.bazaSomaj2.toString());
    }

    /// Every company through the months listed, in order.
    static Rezultat ruleaza(const std::vector<std::pair<int, int>> &luni)
    {
        Rezultat rez;
        QTemporaryDir dir;
        if (!qgetenv("ZOVIRAV_TEST_OUTPUT").isEmpty())
            dir.setAutoRemove(false);
        for (const auto &[luna, anul] : luni) {
            const int i = (anul - 2011) * 12 + luna - 1;
            for (const Firma &f : firme) {
                MatriceD112::luna(f, luna, anul, i);
                verifica(f, luna, anul, dir.path(), rez);
            }
        }
        std::printf("%d of %d accepted by the kit; %d code differences\n", rez.acceptate, rez.total, rez.diferente);
        std::fflush(stdout);
        return rez;
    }
};

#define CERE_KITUL()                                                                                               \
    do {                                                                                                           \
        if (!QFileInfo(kit()).isExecutable()) {                                                                    \
            if (qgetenv("CI") == "true")                                                                           \
                FAIL() << "the authority's kit is missing: " << kit().toStdString();                               \
            GTEST_SKIP() << "the authority's kit is not at " << kit().toStdString();                               \
        }                                                                                                          \
    } while (0)

void raporteaza(const Rezultat &r)
{
    EXPECT_EQ(r.acceptate, r.total) << r.refuzuri.join(QStringLiteral("\n\n")).toStdString();
    EXPECT_EQ(r.diferente, 0) << r.detalii.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Four months a year and the months where a figure of the law changes: the minimum wage (January 2011,
// January 2012, February and July 2013), the average wage (January 2012, February 2013), the layout
// and the convention codes (June and July 2012), the work-accident rate of the authority's list
// (June 2013).
TEST_F(MatriceD112, SampleOfMonths)
{
    CERE_KITUL();
    raporteaza(ruleaza({{1, 2011}, {4, 2011}, {7, 2011}, {12, 2011}, {1, 2012}, {6, 2012}, {7, 2012}, {11, 2012},
                        {12, 2012}, {1, 2013}, {2, 2013}, {6, 2013}, {7, 2013}, {12, 2013}}));
}

// Every month of January 2011 to December 2013: not in the default run, but through the label
// d112matrix (scripts/test.sh -L d112matrix).
TEST_F(MatriceD112, DISABLED_EveryMonth)
{
    CERE_KITUL();
    std::vector<std::pair<int, int>> luni;
    for (int anul = 2011; anul <= 2013; ++anul)
        for (int luna = 1; luna <= 12; ++luna)
            luni.push_back({luna, anul});
    raporteaza(ruleaza(luni));
}
