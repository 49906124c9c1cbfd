/*
 * Builds what the read-only employee file displays: address, contract and salary texts, looked-up
 * names, sick-leave totals and the statements of three lists. The text functions depend only on
 * their arguments, while the others read the tables of the given company. The interogare functions
 * close the query, set its statement and parameters and leave it closed, so the caller opens it.
 * The list of certificates and the totals of days use the same twelve-month window and must change
 * together.
 */
#include "employeefile.h"

#include <dataset.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::personnel {

using zv::core::Company;

QString textAdresa(const AdresaSalariat &a, const std::optional<QString> &localitate, const std::optional<QString> &judet)
{
    QString t = QStringLiteral("Str. ") + a.strada;
    // Each caption carries its own spaces, so an empty part leaves no gap: a street X with nr 5
    // and ap 2 gives "Str. X nr. 5 ap. 2". The pointers refer to the caller's address, which
    // outlives the loop.
    const std::pair<const char *, const QString *> parts[] = {
        {" nr. ", &a.nr},       {" bloc ", &a.bloc},     {" scara ", &a.scara},
        {" et. ", &a.etaj},     {" ap. ", &a.ap},        {" sector ", &a.sector},
        {" cod postal ", &a.codpostal}};
    for (const auto &[caption, value] : parts)
        if (!value->isEmpty())
            t += QString::fromLatin1(caption) + *value;
    if (localitate) {
        t += QLatin1Char(' ') + *localitate;
        // The county is written only after a locality; a county alone is dropped.
        if (judet)
            t += QLatin1Char(' ') + *judet;
    }
    return t;
}

QString textTipContract(int tip)
{
    static const char *texts[] = {"CONTRACT INDIVIDUAL DE MUNCA", "CONTRACT DE UCENICIE LA LOCUL DE MUNCA",
                                  "CONTRACT DE MUNCA LA DOMICILIU", "CONTRACT DE MUNCA TEMPORARA",
                                  "PERSONAL DETASAT (POLITISTI)"};
    // Types count from 1 and the array from 0, so the range is checked before the index is formed;
    // type 6 of contractTypeItems has no text here.
    return tip >= 1 && tip <= 5 ? QString::fromLatin1(texts[tip - 1]) : QString();
}

QString textTipCadru(int tip)
{
    static const char *texts[] = {"Personal didactic", "Personal didactic-auxiliar", "Personal executie (nedidactic)"};
    return tip >= 1 && tip <= 3 ? QString::fromLatin1(texts[tip - 1]) : QString();
}

QString textSalariuIncadrare(const std::optional<zv::rtl::Decimal> &tarifar)
{
    QString t = QStringLiteral(" Salariul de incadrare: ");
    // Rounded to no decimals, the mantissa is the whole amount itself: 2500.5 gives 2500 and
    // 2501.5 gives 2502.
    if (tarifar)
        t += QString::number(tarifar->round(0, zv::rtl::RoundingMode::HalfEven).mantissa());
    return t;
}

QString textData(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

namespace {

// The certificates of the window: recorded after the month in the previous year, or in its year.
const char *kFereastra = "((anul = :anul_anterior and luna > :luna) or anul = :anul) and idpers = :idpers";

QString name(const Company &company, const char *table, const QVariant &id)
{
    // An employee without a section or fund has a null id, which gives an empty name without
    // asking the server.
    if (id.isNull() || !id.isValid())
        return {};
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select denumire from %1 where id = $1").arg(company.table(QString::fromLatin1(table))), {id});
    return r.rowCount() > 0 ? r.text(0, 0) : QString();
}

void period(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    // Sets all four parameters that kFereastra names; a parameter added there must be set here
    // too.
    q.setParam(QStringLiteral("anul_anterior"), company.anul() - 1);
    q.setParam(QStringLiteral("luna"), company.luna());
    q.setParam(QStringLiteral("anul"), company.anul());
    q.setParam(QStringLiteral("idpers"), idpers);
}

} // namespace

TotalMedicale totalMedicale(const Company &company, qlonglong idpers)
{
    // This repeats the condition of kFereastra with numbered parameters. For March 2024 it takes
    // April to December 2023 and all of 2024; for December it takes nothing from the year before.
    // Both ends of a certificate count, so the 3rd to the 7th is 5 calendar days. The coalesce
    // turns the null sum of no rows into 0.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(sum(nrzile), 0), coalesce(sum(panala - dela + 1), 0) from %1 where "
                       "((anul = $1 and luna > $2) or anul = $3) and idpers = $4")
            .arg(company.table(QStringLiteral("concediimedicale"))),
        {company.anul() - 1, company.luna(), company.anul(), idpers});
    TotalMedicale t;
    if (r.rowCount() > 0) {
        t.lucratoare = r.value(0, 0).toLongLong();
        t.calendaristice = r.value(0, 1).toLongLong();
    }
    return t;
}

QString numeSectie(const Company &company, const QVariant &idsectie)
{
    return name(company, "sectii", idsectie);
}

QString numeCasaAsigurari(const Company &company, const QVariant &idcasa)
{
    return name(company, "casesanatate", idcasa);
}

void interogareCertificate(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    q.close();
    q.setSql(QStringLiteral("select *, (panala - dela + 1) as zilecalendaristice from %1 where %2 order by luna")
                 .arg(company.table(QStringLiteral("concediimedicale")), QString::fromLatin1(kFereastra)));
    period(q, company, idpers);
}

void interogareCoasigurati(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    q.close();
    // The numbers are those that dependantTypeItems stores, so a new kind must be added in both
    // places; any other number gives a null text.
    q.setSql(QStringLiteral("select (nume || ' ' || prenume) as nume, cnp, esteinintretinere, (case when tip = 0 then "
                            "'Alti intretinuti' when tip = 1 then 'Sot/Sotie' when tip = 2 then 'Copii' end) as tip "
                            "from %1 where idpers = :idpers")
                 .arg(company.table(QStringLiteral("coasigurati"))));
    q.setParam(QStringLiteral("idpers"), idpers);
}

void interogareConcediiOdihna(zv::data::Query &q, const Company &company, qlonglong idpers)
{
    static const char *months[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                   "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    QString cases;
    // Builds one branch per month, such as " when luna = 1 then 'Ianuarie'", for the case
    // expression below.
    for (int m = 1; m <= 12; ++m)
        cases += QStringLiteral(" when luna = %1 then '%2'").arg(m).arg(QString::fromLatin1(months[m - 1]));
    q.close();
    // Sorting by the month's number keeps calendar order; sorting by its name would put Aprilie
    // first. Months without leave days are left out, and the company's current month does not
    // limit the list.
    q.setSql(QStringLiteral("select (case%1 end) as den_luna, zileco from %2 where anul = :anul and idpers = :idpers "
                            "and zileco > 0 order by luna")
                 .arg(cases, company.table(QStringLiteral("salarizare"))));
    q.setParam(QStringLiteral("anul"), company.anul());
    q.setParam(QStringLiteral("idpers"), idpers);
}

} // namespace zv::personnel
