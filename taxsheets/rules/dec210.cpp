/*
 * Gathers what the yearly tax sheets need from the company tables and stores finished sheets in
 * the temporary table `dec210`. `citesteDateFise` reads employees, dependants and stored pay rows,
 * then lays the current figures of the working month over them. On the output side
 * `pregatesteDec210` must run before `adaugaInDec210`, on the same connection, since a temporary
 * table belongs to its session. Column list and sheet values are matched by position alone, so
 * `coloaneFisa` and `valoriFisa` have to change together.
 */
#include "dec210.h"

#include <company.h>
#include <pgconnection.h>

#include <QVariantList>

namespace zv::taxsheets {

using zv::rtl::Decimal;

const std::vector<ColoanaFisa> &coloaneFisa()
{
    // Built on first use and then shared. The count is 6 + 7 + 2 + 8 × 13 + 13 × 5 = 184, a number
    // that `valoriFisa` and `adaugaInDec210` also rely on.
    static const std::vector<ColoanaFisa> coloane = [] {
        const QString v1 = QStringLiteral("varchar(1)");
        std::vector<ColoanaFisa> c = {{"tip", "int2"},          {"cod", "numeric(13,0)"}, {"denumire", "varchar(70)"},
                                      {"adresa", "varchar(100)"}, {"rectif", v1},            {"misdipl", v1}};
        for (int i = 1; i <= 7; ++i)
            c.push_back({QStringLiteral("tv%1").arg(i), v1});
        c.push_back({"data_angaj", "date"});
        c.push_back({"data_incet", "date"});
        // Each dependant takes 13 columns: `cnp_1`, then `l1_1` to `l12_1`, before the group of
        // the second one starts.
        for (int k = 1; k <= 8; ++k) {
            c.push_back({QStringLiteral("cnp_%1").arg(k), "varchar(13)"});
            for (int m = 1; m <= 12; ++m)
                c.push_back({QStringLiteral("l%1_%2").arg(m).arg(k), v1});
        }
        // Periods 1 to 12 are the months; the 13th receives the sheet's totals.
        for (int k = 1; k <= 13; ++k)
            for (const char *n : {"vbrut", "dedu", "altded", "venit", "impozit"})
                c.push_back({QStringLiteral("%1_%2").arg(QLatin1String(n)).arg(k), "numeric(10,0)"});
        return c;
    }();
    return coloane;
}

QString listaColoaneFisa()
{
    QStringList n;
    for (const ColoanaFisa &c : coloaneFisa())
        n << c.nume;
    return n.join(QStringLiteral(", "));
}

bool numaiCifre(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII digits pass. A sign, a blank, a decimal point or a digit of another script makes
    // the text unfit.
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

QDate data(const zv::db::PgResult &r, int row, const char *column)
{
    // Text that is not an ISO date, an empty one included, gives an invalid QDate and no error.
    return QDate::fromString(r.text(row, QString::fromLatin1(column)), Qt::ISODate);
}

/// The working month's pay rows get their results only when the month is closed (the month
/// opening stores the pay sheet's figures over them): until then a sheet of the year takes that
/// month from the pay sheet as it stands, the gross income as the gross completion writes it, the
/// other deductions as typed.
void adaugaLunaDeLucru(const zv::core::Company &company, int anul, std::optional<qint64> idpers, DateFise &d)
{
    const int luna = company.luna();
    // Nothing is added when another year is asked for or the working month is out of range; the
    // range test also keeps the array index `luna - 1` within 0 to 11.
    if (company.anul() != anul || luna < 1 || luna > 12)
        return;
    zv::db::PgConnection &db = company.db();
    QVariantList params{luna, anul};
    // `$3` exists only in the form for one employee, so the query text and the parameter list must
    // be changed together.
    QString stat = QStringLiteral("calcul_stat(0, $1, $2, 0, 0, 1)");
    if (idpers) {
        stat = QStringLiteral("calcul_stat(-1, $1, $2, $3::integer, 0, 1)");
        params << *idpers;
    }
    // The lateral join keeps only employees with a stored pay row for the month, and takes
    // `venitaltaunitate` and `altededuceri` from the first such row by id. The other amounts come
    // from the pay sheet, and empty terms of `tb` count as 0.
    const zv::db::PgResult v = db.exec(
        QStringLiteral("select distinct on (v.idpers) v.idpers, coalesce(v.salbrut, 0) + coalesce(v.stimulente, 0)"
                       " + coalesce(s.venitaltaunitate, 0) - coalesce(v.suma_cml, 0) as tb, v.deducere, s.altededuceri,"
                       " v.venitdebaza, v.impozit from %1.%2 v join lateral (select x.venitaltaunitate, x.altededuceri"
                       " from %3 x where x.idpers = v.idpers and x.luna = $1 and x.anul = $2 order by x.id limit 1) s"
                       " on true order by v.idpers")
            .arg(db.quoteIdentifier(company.schema()), stat, company.table(QStringLiteral("salarizare"))),
        params);
    static const char *const sume[] = {"tb", "deducere", "altededuceri", "venitdebaza", "impozit"};
    for (int i = 0; i < v.rowCount(); ++i) {
        std::optional<SumeLuna> &l = d.luni[v.toLongLong(i, QStringLiteral("idpers")).value_or(0)][size_t(luna - 1)];
        // A fresh SumeLuna replaces the stored month as a whole, so a NULL from the pay sheet does
        // not let an older stored amount show through.
        SumeLuna din;
        for (size_t k = 0; k < 5; ++k)
            if (!v.isNull(i, QString::fromLatin1(sume[k])))
                din.sume[k] = Decimal::fromString(v.text(i, QString::fromLatin1(sume[k])));
        l = din;
    }
}

} // namespace

DateFise citesteDateFise(const zv::core::Company &company, int anul, std::optional<qint64> idpers)
{
    zv::db::PgConnection &db = company.db();
    DateFise d;
    const QString unul = idpers ? QStringLiteral(" and p.id = $1") : QString();
    QVariantList params;
    if (idpers)
        params << *idpers;
    // The left joins keep employees who have no locality or county. Everyone is read whatever
    // `sedepuneff` says; the flag is only carried along.
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select p.id, p.sedepuneff, p.arefunctiedebaza, coalesce(p.tipvenitff2, 0) as tipvenitff2, p.cnp,"
                       " p.nume, p.prenume, j.nume as judet, l.nume as localitate, p.strada, p.nr, p.bloc, p.scara, p.etaj,"
                       " p.ap, p.codpostal, p.telefon, p.email, p.dataangajarii, p.dataplecarii, coalesce(p.idsectie, 0) as idsectie"
                       " from %1 p left join %2 l on l.id = p.idlocalitate left join %3 j on j.id = l.idjudet"
                       " where true%4 order by p.nume, p.prenume, p.id")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("localitati")),
                 company.table(QStringLiteral("judete")), unul),
        params);
    d.persoane.reserve(size_t(p.rowCount()));
    for (int i = 0; i < p.rowCount(); ++i) {
        PersoanaFisa x;
        x.id = p.toLongLong(i, QStringLiteral("id")).value_or(0);
        x.sedepuneff = p.toBool(i, QStringLiteral("sedepuneff")).value_or(false);
        x.arefunctiedebaza = p.toBool(i, QStringLiteral("arefunctiedebaza")).value_or(false);
        x.tipvenitff2 = int(p.toLongLong(i, QStringLiteral("tipvenitff2")).value_or(0));
        x.cnp = p.text(i, QStringLiteral("cnp"));
        x.nume = p.text(i, QStringLiteral("nume"));
        x.prenume = p.text(i, QStringLiteral("prenume"));
        x.judet = p.text(i, QStringLiteral("judet"));
        x.localitate = p.text(i, QStringLiteral("localitate"));
        x.strada = p.text(i, QStringLiteral("strada"));
        x.nr = p.text(i, QStringLiteral("nr"));
        x.bloc = p.text(i, QStringLiteral("bloc"));
        x.scara = p.text(i, QStringLiteral("scara"));
        x.etaj = p.text(i, QStringLiteral("etaj"));
        x.ap = p.text(i, QStringLiteral("ap"));
        x.codpostal = p.text(i, QStringLiteral("codpostal"));
        x.telefon = p.text(i, QStringLiteral("telefon"));
        x.email = p.text(i, QStringLiteral("email"));
        x.dataangajarii = data(p, i, "dataangajarii");
        x.dataplecarii = data(p, i, "dataplecarii");
        x.idsectie = p.toLongLong(i, QStringLiteral("idsectie")).value_or(0);
        d.persoane.push_back(std::move(x));
    }

    const QString unulC = idpers ? QStringLiteral(" where idpers = $1") : QString();
    // The same parameter list serves this query and the one before it: `$1` is the employee when
    // one is given, otherwise the list is empty.
    const zv::db::PgResult c = db.exec(QStringLiteral("select idpers, cnp, startintretinere, stopintretinere from %1%2"
                                                      " order by idpers, id")
                                           .arg(company.table(QStringLiteral("coasigurati")), unulC),
                                       params);
    for (int i = 0; i < c.rowCount(); ++i)
        d.intretinuti[c.toLongLong(i, QStringLiteral("idpers")).value_or(0)].push_back(
            {c.text(i, QStringLiteral("cnp")), data(c, i, "startintretinere"), data(c, i, "stopintretinere")});

    // Here the year is `$1`, so the employee moves to `$2`, which is why a separate list is built.
    QVariantList ps{anul};
    if (idpers)
        ps << *idpers;
    // the first pay row of each month, as the pay rows are stored
    const zv::db::PgResult s = db.exec(
        QStringLiteral("select distinct on (idpers, luna) idpers, luna, tb, deducere, altededuceri, venitdebaza, impozit"
                       " from %1 where anul = $1 and luna between 1 and 12%2 order by idpers, luna, id")
            .arg(company.table(QStringLiteral("salarizare")), idpers ? QStringLiteral(" and idpers = $2") : QString()),
        ps);
    static const char *const sume[] = {"tb", "deducere", "altededuceri", "venitdebaza", "impozit"};
    for (int i = 0; i < s.rowCount(); ++i) {
        SumeLuna l;
        for (size_t k = 0; k < 5; ++k)
            if (!s.isNull(i, QString::fromLatin1(sume[k])))
                l.sume[k] = Decimal::fromString(s.text(i, QString::fromLatin1(sume[k])));
        // The query admits only months 1 to 12, so the index stays within 0 to 11. A month without
        // a pay row is never assigned here and stays empty.
        const int luna = int(s.toLongLong(i, QStringLiteral("luna")).value_or(1));
        d.luni[s.toLongLong(i, QStringLiteral("idpers")).value_or(0)][size_t(luna - 1)] = l;
    }
    // This has to come last: it overwrites the working month just read from the stored rows.
    adaugaLunaDeLucru(company, anul, idpers, d);
    return d;
}

// The `pg_temp` prefix limits the drop to this session's temporary table; a permanent table of the
// same name is not touched.
void stergeDec210(zv::db::PgConnection &db) { db.exec(QStringLiteral("drop table if exists pg_temp.dec210")); }

void pregatesteDec210(zv::db::PgConnection &db)
{
    // A table left on this connection would make the creation fail, so it is dropped first. The
    // added `id` column is not in the list `adaugaInDec210` inserts, so new rows hold NULL there.
    stergeDec210(db);
    QStringList c{QStringLiteral("id int2")};
    for (const ColoanaFisa &x : coloaneFisa())
        c << x.nume + QLatin1Char(' ') + x.tip;
    db.exec(QStringLiteral("create temporary table dec210 (%1)").arg(c.join(QStringLiteral(", "))));
}

std::vector<std::optional<QString>> valoriFisa(const FisaFiscala &f)
{
    std::vector<std::optional<QString>> v;
    v.reserve(184);
    v.push_back(QString::number(f.tip));
    // The column is numeric, so a code with other characters would make the whole insert fail; it
    // is stored as NULL.
    v.push_back(numaiCifre(f.cod) ? std::optional<QString>(f.cod) : std::nullopt);
    // texts longer than their column are stored cut to its width
    v.push_back(f.denumire.left(70));
    v.push_back(f.adresa.left(100));
    v.push_back(std::nullopt); // rectif
    v.push_back(std::nullopt); // misdipl
    for (const auto &t : f.tv)
        v.push_back(t);
    for (const QDate &d : {f.dataAngaj, f.dataIncet})
        v.push_back(d.isValid() ? std::optional<QString>(d.toString(Qt::ISODate)) : std::nullopt);
    // All eight groups are written, whatever the number of dependants, to keep later values in
    // their columns. Two dependants give 26 values followed by 6 × 13 = 78 NULLs.
    for (size_t k = 0; k < 8; ++k) {
        if (k < f.intretinuti.size()) {
            v.push_back(f.intretinuti[k].cnp.left(13));
            for (bool m : f.intretinuti[k].luni)
                v.push_back(m ? std::optional<QString>(QStringLiteral("X")) : std::nullopt);
        } else {
            for (int i = 0; i < 13; ++i)
                v.push_back(std::nullopt);
        }
    }
    // A month without amounts gives five NULLs, not zeros, so an absent month stays distinct from
    // one with zero pay. The totals after it are written in any case.
    for (size_t m = 0; m < 12; ++m)
        for (size_t k = 0; k < 5; ++k)
            v.push_back(f.luni[m] ? std::optional<QString>(QString::number((*f.luni[m])[k])) : std::nullopt);
    for (size_t k = 0; k < 5; ++k)
        v.push_back(QString::number(f.total[k]));
    return v;
}

void adaugaInDec210(zv::db::PgConnection &db, const std::vector<FisaFiscala> &fise)
{
    const QString coloane = listaColoaneFisa();
    constexpr size_t perComanda = 200; // 184 parameters a row, below the server's 65,535
    // With 450 sheets the batches are 0–199, 200–399 and 400–449. A full one carries 200 × 184 =
    // 36,800 parameters, and an empty list sends no command.
    for (size_t start = 0; start < fise.size(); start += perComanda) {
        const size_t end = std::min(fise.size(), start + perComanda);
        QStringList randuri;
        QVariantList params;
        params.reserve(int((end - start) * 184));
        for (size_t i = start; i < end; ++i) {
            QStringList locuri;
            for (const std::optional<QString> &v : valoriFisa(fise[i])) {
                params << (v ? QVariant(*v) : QVariant());
                // The size is read after the value is appended, so numbering starts at `$1` and
                // runs on across the rows of a batch: the second sheet starts at `$185`.
                locuri << QStringLiteral("$%1").arg(params.size());
            }
            randuri << QLatin1Char('(') + locuri.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        db.exec(QStringLiteral("insert into pg_temp.dec210 (%1) values %2").arg(coloane, randuri.join(QLatin1Char(','))), params);
    }
}

} // namespace zv::taxsheets
