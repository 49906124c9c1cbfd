/*
 * Reads from the open company's tables the values the personnel documents print, and hands them
 * over as plain structures that no longer depend on the query results. The company supplies the
 * connection, the qualified table names and the open month that most of the pay queries filter on.
 * The walks back over earlier months are not done here: the sick-leave and income readers pass a
 * one-month lookup to sickDaysBack and incomeTable, which decide how far to go. For the income
 * certificate, readIncomePay has to run before readIncomeSheet, which takes its result. The
 * functions at the end open or refresh the data sets of the documents window.
 */
#include "documentrows.h"

#include <numefirma.h>
#include <dataset.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::documents {

using zv::rtl::Decimal;

namespace {

// A NULL becomes a zero Decimal, so callers cannot tell a missing amount from a stored 0.
Decimal decimalOf(const zv::db::PgResult &r, int row, const QString &column)
{
    return r.isNull(row, column) ? Decimal() : Decimal::fromString(r.text(row, column));
}

} // namespace

EmployeeDoc readEmployeeDoc(const zv::core::Company &company, qlonglong idpers)
{
    // The lookups are left joins, so an employee without a locality, health fund or known
    // occupation still yields a row. No row therefore means only that the id is not in `personal`,
    // which is the case reported as an error below.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select p.id, p.nume, p.prenume, p.cnp, p.seriabi, p.numarulbi, p.elibde, p.elibla, p.cor::text as cor, "
                       "coalesce(p.angajatperioadadeterminata, false) as determinata, p.strada, p.nr, p.bloc, p.scara, "
                       "p.etaj, p.ap, p.dataangajarii, p.functia, p.nr_contract, p.serie_contract, p.nr_itm, p.data_itm, "
                       "p.vechime_ll::text as vechime_ll, p.vechime_aa::text as vechime_aa, l.nume as localitate, "
                       "j.nume as judet, c.denumire as casa, o.denumire as ocupatie, o.cod as codocupatie "
                       "from %1 p left join %2 l on l.id = p.idlocalitate left join %3 j on j.id = l.idjudet "
                       "left join %4 c on c.id = p.idcasaasigurari left join public.cor o on o.cod = p.cor "
                       "where p.id = $1")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("localitati")),
                 company.table(QStringLiteral("judete")), company.table(QStringLiteral("casesanatate"))),
        {idpers});
    if (r.rowCount() == 0)
        throw DocumentError(QStringLiteral("Salariatul nu mai exista in baza de date."));
    auto t = [&](const char *column) { return r.text(0, QString::fromLatin1(column)); };
    EmployeeDoc e;
    e.id = idpers;
    e.nume = t("nume");
    e.prenume = t("prenume");
    e.cnp = t("cnp");
    e.seriabi = t("seriabi");
    e.numarulbi = t("numarulbi");
    e.elibde = t("elibde");
    e.elibla = t("elibla");
    e.cor = t("cor");
    e.determinata = r.toBool(0, QStringLiteral("determinata")).value_or(false);
    e.strada = t("strada");
    e.nr = t("nr");
    e.bloc = t("bloc");
    e.scara = t("scara");
    e.etaj = t("etaj");
    e.ap = t("ap");
    // An empty or unreadable date gives an invalid QDate, which dateText later prints as an empty
    // text.
    e.dataangajarii = QDate::fromString(t("dataangajarii"), Qt::ISODate);
    e.functia = t("functia");
    e.nrContract = t("nr_contract");
    e.serieContract = t("serie_contract");
    e.nrItm = t("nr_itm");
    e.dataItm = t("data_itm");
    e.vechimeLl = t("vechime_ll");
    e.vechimeAa = t("vechime_aa");
    e.localitate = t("localitate");
    e.judet = t("judet");
    e.casaSanatate = t("casa");
    // The occupation is filled only when the employee has a `cor` code. The decision builder tests
    // the same `cor` field to choose between occupation and function. codOcupatie is 0 when no
    // numeric code can be read.
    if (!e.cor.isEmpty()) {
        e.ocupatie = t("ocupatie");
        e.codOcupatie = r.toLongLong(0, QStringLiteral("codocupatie")).value_or(0);
    }
    return e;
}

CompanyDoc readCompanyDoc(const zv::core::Company &company)
{
    CompanyDoc c;
    // Without an identity the document fields stay at their defaults and nothing is thrown, unlike
    // the employee reader, which refuses a missing row.
    const std::optional<zv::core::CompanyIdentity> &id = company.identity();
    if (!id)
        return c;
    c.fullName = zv::core::NumeFirmaComplet(id->prefix, id->numefirma, id->sufix);
    c.directorgeneral = id->directorgeneral;
    c.cui = id->cui;
    c.registrucomertului = id->registrucomertului;
    c.localitate = id->localitate;
    c.strada = id->strada;
    c.nr = id->nr;
    c.bloc = id->bloc;
    c.scara = id->scara;
    c.etaj = id->etaj;
    c.apartament = id->apartament;
    c.judet = id->judet;
    c.telefon = id->telefon;
    return c;
}

// The two kinds of "nothing" differ for the caller: a certificate whose `nrzile` is NULL counts as
// 0 days and lets sickDaysBack go on to the month before, while a month without a certificate
// gives nullopt and ends the walk. With several certificates in a month, the one with the lowest
// id is used.
std::optional<int> sickDaysOf(const zv::core::Company &company, qlonglong idpers, int luna, int anul)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(nrzile, 0) as nrzile from %1 where idpers = $1 and luna = $2 and anul = $3 "
                       "order by id limit 1")
            .arg(company.table(QStringLiteral("concediimedicale"))),
        {idpers, luna, anul});
    if (r.rowCount() == 0)
        return std::nullopt;
    return int(r.toLongLong(0, QStringLiteral("nrzile")).value_or(0));
}

int healthCertificateSickDays(const zv::core::Company &company, qlonglong idpers)
{
    return sickDaysBack(company.luna(), company.anul(),
                        [&](int luna, int anul) { return sickDaysOf(company, idpers, luna, anul); });
}

int leaveDaysTaken(const zv::core::Company &company, qlonglong idpers)
{
    // sum() over no rows is NULL, so the coalesce makes a year without pay rows count as 0 days
    // taken.
    const QVariant v = company.db().scalar(
        QStringLiteral("select coalesce(sum(zileco), 0)::int from %1 where anul = $1 and idpers = $2")
            .arg(company.table(QStringLiteral("salarizare"))),
        {company.anul(), idpers});
    return v.toInt();
}

int leaveDaysDue(const zv::core::Company &company, const EmployeeDoc &e)
{
    const QString bands = company.table(QStringLiteral("transev"));
    // The flat 21 days apply in two cases: the bands table is empty, or neither the months nor the
    // years of seniority are filled in. One of the two being set is enough to go to the bands.
    const bool kept = company.db().scalar(QStringLiteral("select exists (select 1 from %1)").arg(bands)).toBool();
    if (!kept || (e.vechimeLl.isEmpty() && e.vechimeAa.isEmpty()))
        return 21;
    // The years alone choose the band, both limits included: 7 years fall in a band from 5 to 10.
    // When only the months are filled in, the years count as 0. If bands overlap, the one with the
    // lowest id wins.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(zileco, 0) as zileco from %1 where dela <= $1::int and panala >= $1::int "
                       "order by id limit 1")
            .arg(bands),
        {e.vechimeAa.isEmpty() ? QVariant(0) : QVariant(e.vechimeAa.toInt())});
    return r.rowCount() ? int(r.toLongLong(0, QStringLiteral("zileco")).value_or(0)) : 0;
}

std::vector<Dependant> familyDoctorDependants(const zv::core::Company &company, qlonglong idpers)
{
    // A NULL in `seraporteazalacass` does not satisfy the comparison, so such a dependant is
    // listed only when its `tip` is 1.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select nume, prenume, cnp from %1 where idpers = $1 and (tip = 1 or seraporteazalacass = 't') "
                       "order by id")
            .arg(company.table(QStringLiteral("coasigurati"))),
        {idpers});
    std::vector<Dependant> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.text(i, QStringLiteral("nume")), r.text(i, QStringLiteral("prenume")), r.text(i, QStringLiteral("cnp"))});
    return out;
}

IncomePay readIncomePay(const zv::core::Company &company, qlonglong idpers)
{
    // The hours per day come from the employee's own row, while the base salary and the hours
    // worked come from the month's pay row. The inner join means that an employee without a pay
    // row this month gives no result, and `found` then tells this apart from a row holding zeros.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select s.tarifar, p.orepezi, s.orelucrate from %1 p join %2 s on s.idpers = p.id "
                       "where p.id = $1 and s.luna = $2 and s.anul = $3 order by s.id limit 1")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("salarizare"))),
        {idpers, company.luna(), company.anul()});
    IncomePay pay;
    if (r.rowCount() == 0)
        return pay;
    pay.found = true;
    pay.tarifar = decimalOf(r, 0, QStringLiteral("tarifar"));
    pay.orepezi = decimalOf(r, 0, QStringLiteral("orepezi"));
    pay.orelucrate = decimalOf(r, 0, QStringLiteral("orelucrate"));
    return pay;
}

IncomeSheet readIncomeSheet(const zv::core::Company &company, qlonglong idpers, const IncomePay &pay)
{
    IncomeSheet sheet;
    // The calculation functions are called in the company's own schema, which is cut from a
    // qualified table name: the part before the first dot.
    const QString schema = company.table(QStringLiteral("calcul_stat")).section(QLatin1Char('.'), 0, 0);
    // This call must come first, because its `baza2009` and `sumaacord` are inputs of the bonus
    // calculation below. If it returns no row, the net and both inputs stay at zero and the
    // bonuses are still asked for.
    const zv::db::PgResult s = company.db().exec(
        QStringLiteral("select salnet, baza2009, sumaacord from %1.calcul_stat(-1, $1, $2, $3, 0, 1)").arg(schema),
        {company.luna(), company.anul(), idpers});
    Decimal baza, acord;
    if (s.rowCount()) {
        sheet.net = decimalOf(s, 0, QStringLiteral("salnet"));
        baza = decimalOf(s, 0, QStringLiteral("baza2009"));
        acord = decimalOf(s, 0, QStringLiteral("sumaacord"));
    }
    // The decimals are passed as text and cast to numeric in the statement, so they do not go
    // through floating point. The base is rounded to a whole number because that argument is cast
    // to an integer.
    const zv::db::PgResult b = company.db().exec(
        // the month's bonuses of the employee, each with the amount it adds to the pay sheet
        QStringLiteral("select denumire, sumastat as sumai from %1.calcul_sporuri($1::int, $2::int, $3::int, $4::numeric, "
                       "$5::numeric, $6::numeric, round($7::numeric)::int, $8::numeric)")
            .arg(schema),
        {idpers, company.luna(), company.anul(), pay.orelucrate.toString(), pay.orepezi.toString(), pay.tarifar.toString(),
         baza.toString(), acord.toString()});
    for (int i = 0; i < b.rowCount(); ++i)
        sheet.bonuses.push_back({b.text(i, QStringLiteral("denumire")), decimalOf(b, i, QStringLiteral("sumai"))});
    return sheet;
}

IncomeTable readIncomeTable(const zv::core::Company &company, qlonglong idpers)
{
    const QString table = company.table(QStringLiteral("salarizare"));
    // A pay row with a NULL gross counts as a month with 0 and stays in the average. Only a month
    // without a row returns nullopt, which ends the table.
    return incomeTable(company.luna(), company.anul(), [&](int luna, int anul) -> std::optional<Decimal> {
        const zv::db::PgResult r = company.db().exec(
            QStringLiteral("select coalesce(salbrut, 0) as salbrut from %1 where idpers = $1 and luna = $2 and anul = $3 "
                           "order by id limit 1")
                .arg(table),
            {idpers, luna, anul});
        if (r.rowCount() == 0)
            return std::nullopt;
        return decimalOf(r, 0, QStringLiteral("salbrut"));
    });
}

Decimal monthItmPercent(const zv::core::Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select procentcomisionitm from %1 where luna = $1 and anul = $2 limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    // The result goes into amendmentCopies, where the 0 given for a month without a row leads to
    // the wording for two copies.
    return r.rowCount() ? decimalOf(r, 0, QStringLiteral("procentcomisionitm")) : Decimal();
}

QByteArray logoBytes(const QString &stored)
{
    if (stored.size() <= 10)
        return {};
    // Base64 text is plain ASCII, so the conversion to Latin-1 loses nothing of it.
    return QByteArray::fromBase64(stored.toLatin1());
}

MonthLogos readMonthLogos(const zv::core::Company &company)
{
    MonthLogos logos;
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select sigla, iso from %1 where luna = $1 and anul = $2 limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    if (r.rowCount() == 0)
        return logos;
    // monthFound is set as soon as the row exists, so a caller can tell a month without parameters
    // from one whose logos are empty.
    logos.monthFound = true;
    logos.sigla = logoBytes(r.text(0, QStringLiteral("sigla")));
    logos.iso = logoBytes(r.text(0, QStringLiteral("iso")));
    return logos;
}

} // namespace zv::documents

namespace zv::documents::rules {

void deschideDocumentele(zv::data::Table &table)
{
    if (!table.isActive())
        table.open();
}

void deschideDocumentelePersoanei(zv::data::Query &list, const std::optional<QVariant> &idpers)
{
    // Closing first makes open() run the query again with the new `:id`; a list left open would
    // keep the former employee's rows. An optional holding a null QVariant still counts as given
    // and is set as the parameter.
    list.close();
    if (idpers)
        list.setParam(QStringLiteral("id"), *idpers);
    list.open();
}

} // namespace zv::documents::rules
