/*
 * Builds the SQL texts that create and fill the public tables, together with the calendar
 * arithmetic behind two of them. The functions only return text and never touch a connection; the
 * caller decides the database and the order. The company lists are assembled from shared column
 * fragments, while the other tables are written out whole. Working days and holidays come from the
 * same holiday calculation, pastiOrtodox feeding sarbatoriLegale, so a changed holiday rule alters
 * both seeds.
 */
#include "seedtexts.h"

#include <principalscript.h>

#include <algorithm>

namespace schemaseed {

namespace {

// The leading columns that the company lists of the programs of the installation share.
QString companyListColumns(const QString &directorColumn, int luna, int anul)
{
    // The accounting lists pass March 2006 as the default month and year, and scheme passes
    // January 2009. The fragment ends without a comma, so callers add ", " before any further
    // columns.
    return QStringLiteral(
               "id serial NOT NULL, nume varchar(50) NOT NULL, numefirma varchar(50), %1 varchar(50), "
               "contabilsef varchar(50), judet varchar(25), strada varchar(25), nr varchar(25), "
               "codpostal varchar(25), bloc varchar(10), scara varchar(10), etaj varchar(5), "
               "apartament varchar(3), telefon varchar(25), email varchar(25), iml varchar(50), "
               "localitate varchar(25), registrucomertului varchar(25), cui varchar(25), "
               "sector varchar(15), luna int2 DEFAULT %2, anul int2 DEFAULT %3, "
               "versiune_major int2 DEFAULT 0, versiune_minor int2 DEFAULT 0, versiune_text varchar(25)")
        .arg(directorColumn)
        .arg(luna)
        .arg(anul);
}

// Shared by scheme_contabilitate and scheme_car; like the fragment above, it has no comma at
// either end.
QString accountingColumns()
{
    return QStringLiteral(
        "codjudet varchar(3), banca varchar(50), contbanca varchar(50), administrator varchar(50), "
        "operat boolean DEFAULT false, fax varchar(25), caen varchar(4), "
        "functie varchar(50) DEFAULT 'CALITATE NECOMPLETATA VEZI 8 CU 1', "
        "reprezentant varchar(50) DEFAULT 'REPREZENTANT NECOMPLETAT VEZI 8 CU 1'");
}

// Creates the table, then takes it from PUBLIC and gives it to the group norvale, which must
// already exist on the server. The key name is quoted, so PostgreSQL keeps its mixed case.
QString companyListTable(const QString &name, const QString &columns, const QString &key)
{
    return QStringLiteral("CREATE TABLE public.%1 (%2, CONSTRAINT \"%3\" PRIMARY KEY (id)) WITHOUT OIDS;\n"
                          "REVOKE ALL ON TABLE public.%1 FROM PUBLIC;\n"
                          "GRANT ALL ON TABLE public.%1 TO GROUP norvale;")
        .arg(name, columns, key);
}

// Working days per month, January to December, of the years 2001 to 2008, as shipped; from 2009
// they are computed from the legal holidays (zileLucratoareCalculate).
constexpr int kFirstYear = 2001;
// Last year of both the working-day and the holiday seed. With 2001 as the first year it gives 18
// * 12 = 216 working-day rows.
constexpr int kLastYear = 2018;
// Also sets the number of table rows below: 2009 - 2001 = 8. Raising it requires one more row of
// shipped figures for each added year.
constexpr int kFirstComputedYear = 2009;
// Indexed by year less 2001 and month less 1: March 2005 is [4][2], which is 23.
constexpr int kWorkingDays[kFirstComputedYear - kFirstYear][12] = {
    {21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19}, // 2001
    {21, 20, 21, 22, 21, 20, 23, 22, 21, 23, 21, 20}, // 2002
    {21, 20, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20}, // 2003
    {20, 20, 23, 20, 21, 22, 22, 22, 22, 21, 22, 22}, // 2004
    {21, 20, 23, 21, 21, 22, 21, 23, 22, 21, 22, 20}, // 2005
    {21, 20, 23, 19, 22, 22, 21, 23, 21, 22, 22, 18}, // 2006
    {21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19}, // 2007
    {21, 21, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20}, // 2008
};

} // namespace

QDate pastiOrtodox(int anul)
{
    // The Julian computus, then the Julian date taken to the Gregorian calendar (13 days in 1900-2099).
    const int a = anul % 4, b = anul % 7, c = anul % 19;
    // d counts the days from 21 March to the Easter full moon, from 0 to 29. For 2016, c is 2 and
    // d is (38 + 15) % 30 = 23.
    const int d = (19 * c + 15) % 30;
    // e counts the further days to the Sunday. Adding 34 keeps the sum positive for the largest d,
    // so the remainder cannot be negative. For 2016, a and b are 0 and e is 11 % 7 = 4.
    const int e = (2 * a + 4 * b - d + 34) % 7;
    // With d and e both 0 this gives 22 March, the earliest Julian date. For 2016 the sum is 141,
    // hence month 4 and day 17 + 1 = 18.
    const int luna = (d + e + 114) / 31, zi = (d + e + 114) % 31 + 1;
    // The Julian day and month are put into a Gregorian QDate and moved on by 13 days: 18 April
    // 2016 becomes 1 May 2016. Outside 1900-2099 the shift would be a different number.
    return QDate(anul, luna, zi).addDays(13);
}

QList<QDate> sarbatoriLegale(int anul)
{
    // The movable days hang on Easter Sunday: Easter Monday is 1 day later and Pentecost Monday 50
    // days later. For 2016 these are 2 May and 20 June.
    const QDate pasti = pastiOrtodox(anul);
    QList<QDate> zile = {QDate(anul, 1, 1), QDate(anul, 1, 2), pasti.addDays(1), QDate(anul, 5, 1), pasti.addDays(50),
                         QDate(anul, 8, 15), QDate(anul, 12, 1), QDate(anul, 12, 25), QDate(anul, 12, 26)};
    if (anul >= 2012)
        zile << QDate(anul, 11, 30);
    if (anul >= 2017)
        zile << QDate(anul, 1, 24) << QDate(anul, 6, 1);
    // Movable and fixed days can coincide: in 2026 Pentecost Monday falls on 1 June. Sorting first
    // is needed because std::unique removes only neighbouring duplicates.
    std::sort(zile.begin(), zile.end());
    zile.erase(std::unique(zile.begin(), zile.end()), zile.end());
    return zile;
}

// Holidays on a weekend take nothing off, as only weekdays are counted at all. May 2016 has 22
// weekdays; 1 May is a Sunday and 2 May a Monday, which leaves 21.
int zileLucratoareCalculate(int luna, int anul)
{
    const QList<QDate> sarbatori = sarbatoriLegale(anul);
    int zile = 0;
    // The loop stops when the date leaves the month, so month lengths and leap years need no
    // table. A month outside 1 to 12 gives an invalid date and a result of 0.
    for (QDate d(anul, luna, 1); d.isValid() && d.month() == luna; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !sarbatori.contains(d))
            ++zile;
    return zile;
}

QString zileLucratoareSeedText()
{
    QStringList rows;
    // Ids run on by month and then year, so a row's id is (year - 2001) * 12 + month. January 2009
    // becomes (1, 2009, 20, 97): 22 weekdays less 1 and 2 January.
    int id = 1;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            rows << QStringLiteral("(%1, %2, %3, %4)")
                        .arg(m)
                        .arg(y)
                        .arg(y < kFirstComputedYear ? kWorkingDays[y - kFirstYear][m - 1] : zileLucratoareCalculate(m, y))
                        .arg(id++);
    return QStringLiteral("INSERT INTO public.zilelucratoare (luna, anul, zilelucratoare, id) VALUES\n%1;")
        .arg(rows.join(QStringLiteral(",\n")));
}

// The table has no unique key on the date, so the NOT EXISTS test is what keeps a second run from
// adding the days again. That test sees only rows present before the statement, so the list itself
// must be free of duplicates, as sarbatoriLegale ensures.
QString sarbatoriSeedText()
{
    QStringList zile;
    for (int y = kFirstComputedYear; y <= kLastYear; ++y)
        for (const QDate &d : sarbatoriLegale(y))
            zile << QStringLiteral("(date '%1')").arg(d.toString(Qt::ISODate));
    return QStringLiteral("INSERT INTO public.sarbatori (data, sarbatoare) SELECT v.data, true FROM (VALUES %1) AS v(data) "
                          "WHERE NOT EXISTS (SELECT FROM public.sarbatori s WHERE s.data = v.data) ORDER BY v.data;")
        .arg(zile.join(QStringLiteral(", ")));
}

// The columns left out (salarizare, personal, guest) take their default false. The names are those
// of the server roles postgres and gestiune.
QString utilizatoriSeedText()
{
    return QStringLiteral("INSERT INTO public.utilizatori (id, nume, administrare) VALUES "
                          "(1, 'postgres', true), (2, 'gestiune', false);");
}

QString schemeContabilitateText()
{
    return companyListTable(QStringLiteral("scheme_contabilitate"),
                            companyListColumns(QStringLiteral("directorgeneral"), 3, 2006) +
                                QStringLiteral(", ") + accountingColumns(),
                            QStringLiteral("cheiePrimaraSchemeContabilitate"));
}

QString schemeText()
{
    return companyListTable(QStringLiteral("scheme"),
                            companyListColumns(QStringLiteral("directorgeneral"), 1, 2009) +
                                QStringLiteral(", cont_banca varchar(50), banca varchar(100), "
                                               "capital_social varchar(50), cont_banca1 varchar(100), "
                                               "banca1 varchar(100), cont_banca2 varchar(100), "
                                               "banca2 varchar(100), id_lock integer DEFAULT 0"),
                            QStringLiteral("cheiePrimaraScheme"));
}

// Differs from the accounting list in naming the director column presedinte and in four columns of
// its own at the end.
QString schemeCarText()
{
    return companyListTable(QStringLiteral("scheme_car"),
                            companyListColumns(QStringLiteral("presedinte"), 3, 2006) + QStringLiteral(", ") +
                                accountingColumns() +
                                QStringLiteral(", cod_unitate varchar, judecatoria varchar, "
                                               "versiune_major_r integer, versiune_minor_r integer"),
                            QStringLiteral("cheiePrimaraSchemeCar"));
}

// tarif holds at most 9.999 and may be NULL, which the seed uses for a class without a rate. No
// grants are given here, unlike in companyListTable.
QString caenText()
{
    return QStringLiteral("CREATE TABLE public.caen (id serial NOT NULL, caen varchar(4), descriere varchar(130), "
                          "tarif numeric(4,3), CONSTRAINT \"cheiePrimaraCaen\" PRIMARY KEY (id)) WITHOUT OIDS;");
}

// The 70 characters leave room beyond the 50 of the padded form, since longer names are stored
// uncut.
QString trezoreriiText()
{
    return QStringLiteral("CREATE TABLE public.trezorerii (id serial NOT NULL, cod int4, denumire varchar(70), "
                          "CONSTRAINT \"cheiePrimaraTrezorerii\" PRIMARY KEY (id)) WITHOUT OIDS;");
}

QString corText()
{
    return QStringLiteral("CREATE TABLE public.cor (id serial NOT NULL, cod int4, denumire varchar(200), "
                          "parentid int4, CONSTRAINT \"cheiePrimaraCor\" PRIMARY KEY (id)) WITHOUT OIDS;");
}

QString zileLucratoareText()
{
    return QStringLiteral("CREATE TABLE public.zilelucratoare (luna int2, anul int2, zilelucratoare int2, "
                          "id serial NOT NULL, CONSTRAINT \"cheiePrimaraZilelucratoare\" PRIMARY KEY (id)) "
                          "WITHOUT OIDS;");
}

QString coduriBoliText()
{
    return QStringLiteral("CREATE TABLE public.coduriboli (id serial NOT NULL, cod int2, denumire varchar(300), "
                          "tip bool, CONSTRAINT \"cheiePrimaraCoduriboli\" PRIMARY KEY (id)) WITHOUT OIDS;");
}

// Written out in full because its columns differ from companyListColumns: sector is numeric(1)
// here, not text, and comes last. The unquoted key name is folded to lower case by PostgreSQL.
QString schemeZoviravText()
{
    return QStringLiteral(
        "CREATE TABLE public.scheme_zovirav (id serial NOT NULL, nume varchar(50) NOT NULL, "
        "numefirma varchar(50), directorgeneral varchar(50), contabilsef varchar(50), judet varchar(25), "
        "strada varchar(25), nr varchar(25), codpostal varchar(25), bloc varchar(10), scara varchar(10), "
        "etaj varchar(5), apartament varchar(3), telefon varchar(25), email varchar(25), iml varchar(50), "
        "localitate varchar(25), registrucomertului varchar(25), cui varchar(25), luna int2 DEFAULT 1, "
        "anul int2 DEFAULT 2009, versiune_major int2 DEFAULT 0, versiune_minor int2 DEFAULT 0, "
        "versiune_text varchar(25), ziualichidarii int2, lichidareainluna bool, b1 varchar(30), "
        "f1 varchar(30), c1 varchar(24), b2 varchar(30), c2 varchar(24), b3 varchar(30), f3 varchar(30), "
        "c3 varchar(24), f2 varchar(30), prefix int2 DEFAULT 0, sufix int2 DEFAULT 0, "
        "sector numeric(1) DEFAULT 0, CONSTRAINT cheieprimaraschemesalarii PRIMARY KEY (id)) WITHOUT OIDS;");
}

// There is no primary key or unique constraint, so the table itself does not stop a repeated date.
QString sarbatoriText()
{
    return QStringLiteral("CREATE TABLE public.sarbatori (id serial NOT NULL, data date, sarbatoare boolean) "
                          "WITHOUT OIDS;\nALTER TABLE public.sarbatori OWNER TO postgres;");
}

// All four flags default to false, so a row inserted with only a name marks no kind of user.
QString utilizatoriText()
{
    return QStringLiteral("CREATE TABLE public.utilizatori (id serial NOT NULL, nume varchar(50), "
                          "salarizare boolean DEFAULT false, personal boolean DEFAULT false, "
                          "guest boolean DEFAULT false, administrare boolean DEFAULT false, "
                          "CONSTRAINT cheieprimaraUtilizatori PRIMARY KEY (id)) WITHOUT OIDS;\n"
                          "ALTER TABLE public.utilizatori OWNER TO postgres;");
}

// The plpgsql text therefore fails where the language is present, and Tdm::run ignores that error.
// Creating plperlu needs a superuser.
QStringList languageTexts()
{
    // The server ships its languages as extensions; plpgsql is already in every new database.
    return {QStringLiteral("CREATE EXTENSION plpgsql;"), QStringLiteral("CREATE EXTENSION plperl;"),
            QStringLiteral("CREATE EXTENSION plperlu;")};
}

// After setval the next id drawn is the maximum plus 1, so 216 seeded rows are followed by 217. On
// an empty table HAVING removes the only result row, and the sequence is left as it was.
QString sequencePastSeedText(const QString &table)
{
    return QStringLiteral("SELECT setval(pg_get_serial_sequence('public.%1', 'id'), max(id)) "
                          "FROM public.%1 HAVING max(id) IS NOT NULL;")
        .arg(table);
}

// These must run on a connection to norvale, after utilizatori and both groups exist: the schema
// and table grants act on the connected database.
QStringList groupRightsTexts()
{
    // Connecting and reading the shared lists; nothing more: the owner of the companies
    // (norvaleproprietar, made by the main-database script) owns the shared tables and gives the
    // groups their rows, and nobody else creates anything in the database.
    return {
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE norvale TO GROUP norvale;"),
        QStringLiteral("REVOKE CREATE ON DATABASE norvale FROM PUBLIC;"),
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC;"),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO GROUP norvale;"),
        // The users' rights: read by every user, written only by the administrators.
        QStringLiteral("GRANT SELECT ON TABLE public.utilizatori TO GROUP norvale;"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE public.utilizatori TO GROUP norvaleadministrare;"),
    };
}

QString principalScript()
{
    // The script is embedded as UTF-8 bytes, so it is decoded as such whatever the system's
    // locale.
    return QString::fromUtf8(kPrincipalScript);
}

} // namespace schemaseed
