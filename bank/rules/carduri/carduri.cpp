/*
 * Puts the month's pay amounts on the employees' bank account rows and takes them off again.
 * Transfer and cancellation both open a transaction, take the same lock before touching a row and
 * commit last, so an error on the way leaves the tables as they were. A transfer goes section by
 * section: either the 13th salary pass, which writes one column, or the monthly pass, which writes
 * the pay sheet amounts and then, if ticked, the advances. Account rows are found again for each
 * person, by month, year and lowest `id`.
 */
#include "carduri.h"

#include <dataset.h>
#include <pgarray.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::bank {

// Walks the table with its own cursor, which is left at the end. The ids come out in the table's
// current order, the same order in which the check list's items are counted.
QList<qlonglong> SectiiBifate(zv::data::Table &sections, int items, const std::function<bool(int)> &bifat)
{
    QList<qlonglong> chosen;
    int item = 0;
    for (sections.first(); !sections.eof(); sections.next()) {
        // A section of type 0 has no item in the check list, so it must not advance `item`;
        // otherwise every later tick would fall on the wrong section.
        if (sections[QStringLiteral("tip")].asInteger() == 0)
            continue;
        // With items = 2 the third counted section gives min(2, 1) = 1 and shares the last item's
        // tick. With items = 0, k is -1 and `bifat` is not called.
        const int k = std::min(item++, items - 1);
        if (k >= 0 && bifat(k))
            chosen << sections[QStringLiteral("id")].asLargeInt();
    }
    return chosen;
}

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

Decimal decimalOf(const zv::db::PgResult &r, int row, const QString &column)
{
    // An empty text counts as 0 and is kept away from the number parser.
    const QString text = r.text(row, column);
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

/// The chosen sections that are processed, in table order: those whose `tip` is not 0.
QList<qlonglong> sectiiDeProcesat(const zv::core::Company &c, const QList<qlonglong> &sectii)
{
    // Runs on the database rather than on the screen's table, so a type changed since the ticking
    // counts. A null type is treated as 0, an id given twice yields one row, and an empty list
    // yields none.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select id from %1 where id = any($1::int[]) and coalesce(tip, 0) <> 0 order by id")
            .arg(c.table(QStringLiteral("sectii"))),
        {zv::db::integerArray(sectii)});
    QList<qlonglong> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0).toLongLong();
    return out;
}

/// The person's first account row of the working month with a bank that exists (lowest `id`),
/// or 0.
qlonglong primulCont(const zv::core::Company &c, qlonglong idpers, bool cuBanca)
{
    const QString conturi = c.table(QStringLiteral("conturilabanci"));
    // The inner join drops account rows whose bank is null or gone; without `cuBanca` the lowest
    // `id` wins whatever its bank.
    const QString sql = cuBanca
        ? QStringLiteral("select cb.id from %1 cb join %2 bc on bc.id = cb.idbanca"
                         " where cb.idpers = $1 and cb.luna = $2 and cb.anul = $3 order by cb.id, bc.denumire limit 1")
              .arg(conturi, c.table(QStringLiteral("banci")))
        : QStringLiteral("select cb.id from %1 cb where cb.idpers = $1 and cb.luna = $2 and cb.anul = $3"
                         " order by cb.id limit 1").arg(conturi);
    const QVariant id = c.db().scalar(sql, {idpers, c.luna(), c.anul()});
    return id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

/// The company's card transfer lock for the transaction (the pay-change trigger's key), waiting
/// for the pay changes under way to end.
void blocheazaTransferul(const zv::core::Company &c)
{
    // A transaction-level lock ends by itself at commit or rollback, so this has to be called with
    // the transaction already open; outside one it would be released as soon as the statement
    // ended. The schema name in the key lets companies transfer independently of each other.
    c.db().exec(QStringLiteral("select pg_catalog.pg_advisory_xact_lock(23128, pg_catalog.hashtext($1))"),
                {c.schema() + QStringLiteral(".conturilabanci")});
}

/// The account rows of the working month of the section's employees are as the transfer has just
/// made them: no stale mark left on any of them.
void curataVechi(const zv::core::Company &c, qlonglong sectie)
{
    // The test on `sume_vechi` keeps rows without the mark from being rewritten.
    c.db().exec(QStringLiteral("update %1 set sume_vechi = false where luna = $1 and anul = $2 and sume_vechi"
                               " and idpers in (select id from %2 where idsectie = $3)")
                    .arg(c.table(QStringLiteral("conturilabanci")), c.table(QStringLiteral("personal"))),
                {c.luna(), c.anul(), sectie});
}

/// Every transferred amount of an account row is 0.
QString toateZero()
{
    // A null amount counts as 0. The text has no parameters of its own, so it can be joined to a
    // longer condition.
    return QStringLiteral("coalesce(sumalichidare, 0) = 0 and coalesce(sumaavans, 0) = 0 and coalesce(sumaprima, 0) = 0"
                          " and coalesce(sumasal13, 0) = 0 and coalesce(sumastimulent, 0) = 0 and coalesce(avansco, 0) = 0");
}

void trece(const Progres &progres, int done, int total)
{
    // Calling an empty std::function would throw, and the callback is optional.
    if (progres)
        progres(done, total);
}

// Works in two passes, the pay sheet rows first and then the section's employees for the advances.
// Progress starts again from 0 for the second pass, with its own total.
void pasulLunar(const zv::core::Company &c, const SumeCard &s, qlonglong sectie, bool ordonare, const Progres &progres)
{
    zv::db::PgConnection &db = c.db();
    const QString conturi = c.table(QStringLiteral("conturilabanci"));
    const zv::db::PgResult stat = db.exec(
        QStringLiteral("select idpers, restplata_cu_card, primaneta, stimulente_nete from %1(%2, $1, $2, 0, $3, 1)")
            .arg(c.table(QStringLiteral("calcul_stat")))
            .arg(sectie),
        {c.luna(), c.anul(), ordonare ? 1 : 0});
    const int n = stat.rowCount();
    trece(progres, 0, n);
    for (int i = 0; i < n; ++i) {
        const qlonglong cont = primulCont(c, stat.text(i, QStringLiteral("idpers")).toLongLong(), true);
        if (cont != 0) {
            const auto suma = [&](bool ticked, const char *column) {
                // An unticked amount is written as 0 rather than left alone, so a second transfer
                // with fewer ticks removes what the first one put there.
                return (ticked ? SumaIntreaga(decimalOf(stat, i, QString::fromLatin1(column))) : Decimal()).toString();
            };
            db.exec(QStringLiteral("update %1 set sumalichidare = $2, sumasal13 = 0, sumaprima = $3, sumastimulent = $4"
                                   " where id = $1").arg(conturi),
                    {cont, suma(s.lichidare, "restplata_cu_card"), suma(s.prima, "primaneta"),
                     suma(s.stimulente, "stimulente_nete")});
        }
        trece(progres, i + 1, n);
    }
    // Leaving here keeps the `sumaavans` and `avansco` of an earlier transfer, unlike the three
    // amounts above.
    if (!s.avans && !s.avansco)
        return;

    const zv::db::PgResult persoane =
        db.exec(QStringLiteral("select id from %1 where idsectie = $1 order by id").arg(c.table(QStringLiteral("personal"))),
                {sectie});
    const int m = persoane.rowCount();
    trece(progres, 0, m);
    for (int i = 0; i < m; ++i) {
        const qlonglong idpers = persoane.text(i, 0).toLongLong();
        const qlonglong cont = primulCont(c, idpers, false);
        const zv::db::PgResult plata =
            cont == 0 ? zv::db::PgResult()
                      : db.exec(QStringLiteral("select id, avans, avansco from %1 where idpers = $1 and luna = $2 and anul = $3"
                                               " order by id limit 1").arg(c.table(QStringLiteral("salarizare"))),
                                {idpers, c.luna(), c.anul()});
        // Both an account row and a pay row are needed, since each advance is written to the two
        // of them.
        if (cont != 0 && plata.rowCount() == 1) {
            const QVariant idsal = plata.value(0, 0);
            if (s.avans) {
                const Decimal avans = SumaIntreaga(decimalOf(plata, 0, QStringLiteral("avans")));
                // Adds up only the deductions whose kind is flagged `dinavans`; with none the sum
                // is null and is read as 0 below.
                const QVariant retineri = db.scalar(
                    QStringLiteral("select sum(pr.suma) from %1 pr join %2 r on r.id = pr.idretinere"
                                   " where pr.idpers = $1 and r.dinavans and pr.luna = $2 and pr.anul = $3")
                        .arg(c.table(QStringLiteral("persoaneretineri")), c.table(QStringLiteral("retineri"))),
                    {idpers, c.luna(), c.anul()});
                const Decimal deLuat = retineri.isNull() || retineri.toString().isEmpty()
                    ? Decimal() : Decimal::fromString(retineri.toString());
                // Subtracts before rounding: an advance of 500.50 less 120 is 380.50 and becomes
                // 380. With deductions of 600 the result is -100, which is written as 0.
                const Decimal peCard = SumaIntreaga(decimalOf(plata, 0, QStringLiteral("avans")) - deLuat);
                db.exec(QStringLiteral("update %1 set sumaavans = $2 where id = $1").arg(conturi),
                        {cont, (peCard.isNegative() ? Decimal() : peCard).toString()});
                // The pay row gets the advance before deductions, 500 in the case of 500.50, while
                // the account row holds what goes to the card. `is distinct from` skips rows that
                // already have the value and still fills a null.
                db.exec(QStringLiteral("update %1 set cardavans = $2 where id = $1 and cardavans is distinct from $2::numeric")
                            .arg(c.table(QStringLiteral("salarizare"))),
                        {idsal, avans.toString()});
            }
            if (s.avansco) {
                const Decimal avansco = SumaIntreaga(decimalOf(plata, 0, QStringLiteral("avansco")));
                db.exec(QStringLiteral("update %1 set avansco = $2 where id = $1").arg(conturi),
                        {cont, avansco.toString()});
                db.exec(QStringLiteral("update %1 set cardavansco = $2 where id = $1 and cardavansco is distinct from $2::numeric")
                            .arg(c.table(QStringLiteral("salarizare"))),
                        {idsal, avansco.toString()});
            }
        }
        trece(progres, i + 1, m);
    }
}

// Leaves the other amounts of the account row untouched, and passes over people without an account
// at an existing bank, though they still count as progress.
void pasulSalariului13(const zv::core::Company &c, qlonglong sectie, const Progres &progres)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select idpers, rest from %1(%2, $1, $2)").arg(c.table(QStringLiteral("calcul_stat_dud13"))).arg(sectie),
        {c.luna(), c.anul()});
    const int n = r.rowCount();
    trece(progres, 0, n);
    for (int i = 0; i < n; ++i) {
        if (const qlonglong cont = primulCont(c, r.text(i, QStringLiteral("idpers")).toLongLong(), true))
            c.db().exec(QStringLiteral("update %1 set sumasal13 = $2 where id = $1")
                            .arg(c.table(QStringLiteral("conturilabanci"))),
                        {cont, SumaIntreaga(decimalOf(r, i, QStringLiteral("rest"))).toString()});
        trece(progres, i + 1, n);
    }
}

} // namespace

Decimal SumaIntreaga(const Decimal &value)
{
    // Only an exact half goes to the even neighbour: 1234.51 gives 1235, and -2.5 gives -2.
    return value.round(0, RoundingMode::HalfEven);
}

int StergeConturiFaraBanca(const zv::core::Company &c)
{
    // The null test is needed because `null not in (...)` is null when there are banks to compare
    // with, and such rows would then stay.
    return int(c.db()
                   .exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2"
                                        " and (idbanca is null or idbanca not in (select id from %2))")
                             .arg(c.table(QStringLiteral("conturilabanci")), c.table(QStringLiteral("banci"))),
                         {c.luna(), c.anul()})
                   .affectedRows());
}

// The progress callback runs inside the transaction with the lock held, so a slow one keeps pay
// changes out for longer, and an exception from it abandons the whole transfer.
void TransferaPeCard(const zv::core::Company &c, const SumeCard &s, const QList<qlonglong> &sectii, bool ordonare,
                     const Progres &progres)
{
    zv::db::Transaction tx(c.db());
    // Before anything is read: the pay changes under way end first, and none starts until the
    // transfer has ended (the company schema's card trigger refuses it meanwhile).
    blocheazaTransferul(c);
    for (qlonglong sectie : sectiiDeProcesat(c, sectii)) {
        // The 13th salary pass rewrites only `sumasal13`, so the stale marks are left as they are;
        // the monthly pass is the one followed by clearing them.
        if (s.salariul13) {
            pasulSalariului13(c, sectie, progres);
        } else {
            pasulLunar(c, s, sectie, ordonare, progres);
            curataVechi(c, sectie);
        }
    }
    tx.commit();
}

// Collects the columns to clear in two lists, one for the account rows and one for the pay rows,
// and runs one update for each list that is not empty. With nothing ticked it changes no row.
void AnuleazaSume(const zv::core::Company &c, const SumeCard &s)
{
    QStringList conturi, plati;
    // Each entry has the form "column = 0". The filter for the pay rows takes the column name back
    // from the text before the first space, so that form must be kept.
    const auto adauga = [](QStringList &list, bool ticked, const char *column) {
        if (ticked)
            list << QString::fromLatin1(column) + QStringLiteral(" = 0");
    };
    adauga(conturi, s.lichidare, "sumalichidare");
    adauga(plati, s.lichidare, "cardlichidare");
    adauga(conturi, s.salariul13, "sumasal13");
    adauga(plati, s.salariul13, "cardsalariul13");
    adauga(conturi, s.avans, "sumaavans");
    adauga(plati, s.avans, "cardavans");
    adauga(conturi, s.prima, "sumaprima");
    adauga(plati, s.prima, "cardprime");
    adauga(conturi, s.stimulente, "sumastimulent");
    adauga(conturi, s.avansco, "avansco");
    adauga(plati, s.avansco, "cardavansco");
    zv::db::Transaction tx(c.db());
    blocheazaTransferul(c);
    const QString tabelConturi = c.table(QStringLiteral("conturilabanci"));
    // An empty list would leave `set` with nothing after it, which is not valid SQL.
    if (!conturi.isEmpty()) {
        c.db().exec(QStringLiteral("update %1 set %2 where luna = $1 and anul = $2").arg(tabelConturi, conturi.join(QStringLiteral(", "))),
                    {c.luna(), c.anul()});
        // nothing left on the cards: nothing there can be stale
        c.db().exec(QStringLiteral("update %1 set sume_vechi = false where luna = $1 and anul = $2 and sume_vechi and %3")
                        .arg(tabelConturi, toateZero()),
                    {c.luna(), c.anul()});
    }
    if (!plati.isEmpty()) {
        // only the rows whose card columns change: a write of them is no pay change
        QStringList schimbate;
        // "cardavans = 0" becomes "cardavans is distinct from 0", which also matches null, so an
        // unset amount ends as 0 too.
        for (const QString &p : std::as_const(plati))
            schimbate << p.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" is distinct from 0");
        c.db().exec(QStringLiteral("update %1 set %2 where luna = $1 and anul = $2 and (%3)")
                        .arg(c.table(QStringLiteral("salarizare")), plati.join(QStringLiteral(", ")),
                             schimbate.join(QStringLiteral(" or "))),
                    {c.luna(), c.anul()});
    }
    tx.commit();
}

} // namespace zv::bank
