/*
 * Keeps the ticket counts of the pay rows and the series stored for them in tichete, where
 * de_avans separates advance series from liquidation ones. Counts are filled for a whole section
 * from the hours worked, or saved for one employee from values read earlier. Series are then
 * generated from those counts, edited, deleted or cancelled, so counts must be stored before
 * series are generated. Functions that write in several steps do so inside a transaction and
 * commit at the end. The last function turns stored series into the short text shown on lists.
 */
#include "serietichete.h"

#include <guardedupdate.h>
#include <pgarray.h>
#include <pgconnection.h>
#include <rotunjire.h>
#include <pgresult.h>

#include <optional>
#include <stdexcept>

namespace zv::bank {

namespace {

// Gives the number in the last six characters of a series, or nothing when they are not a plain
// number. A shorter series is taken whole, and an empty one gives nothing. The sign test is needed
// because toLongLong accepts a leading + or -, so "-00012" would otherwise count as a number.
std::optional<qlonglong> numarCurent(const QString &serie)
{
    bool ok = false;
    const qlonglong n = serie.right(6).toLongLong(&ok);
    if (!ok || serie.right(6).startsWith(QLatin1Char('-')) || serie.right(6).startsWith(QLatin1Char('+')))
        return std::nullopt;
    return n;
}

} // namespace


// Replaces the series of one pay row with consecutive numbers from start, one per ticket, and
// returns how many were written. With start 1000 and 3 tickets it stores 1000, 1001 and 1002. A
// pay row that is not found gives 0 and changes nothing.
int GenereazaSeriiRand(const zv::core::Company &c, qlonglong idsalarizare, const QString &start)
{
    const QString digits = start.trimmed();
    bool ok = !digits.isEmpty() && digits.size() <= 10;
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps only 0 to 9. Ten
    // digits at most always fit in a qlonglong, so the conversion below cannot overflow.
    for (QChar ch : digits)
        ok = ok && ch.isDigit() && ch.unicode() < 128;
    if (!ok)
        throw std::invalid_argument("Seria de start trebuie sa fie un numar de cel mult zece cifre.");
    qlonglong numar = digits.toLongLong();
    zv::db::Transaction tx(c.db());
    // The row is locked with for update, so its counts cannot change between this read and the
    // commit.
    const zv::db::PgResult rand = c.db().exec(
        QStringLiteral("select coalesce(numartichete, 0), coalesce(nrtichete_avans, 0) from %1 where id = $1 for update")
            .arg(c.table(QStringLiteral("salarizare"))),
        {idsalarizare});
    if (rand.rowCount() != 1)
        return 0;
    // The liquidation count has priority; the advance count is used only when the liquidation
    // count is 0. A row with 20 liquidation and 5 advance tickets therefore gets 20 liquidation
    // series, and its advance series stay untouched.
    const bool deAvans = rand.text(0, 0).toInt() == 0;
    const int cate = deAvans ? rand.text(0, 1).toInt() : rand.text(0, 0).toInt();
    const QString tichete = c.table(QStringLiteral("tichete"));
    // Old series of the same kind go first, so running this again replaces them instead of adding
    // to them.
    c.db().exec(QStringLiteral("delete from %1 where idsalarizare = $1 and de_avans = $2").arg(tichete), {idsalarizare, deAvans});
    for (int i = 0; i < cate; ++i, ++numar)
        c.db().exec(QStringLiteral("insert into %1 (idsalarizare, serie, de_avans) values ($1, $2, $3)").arg(tichete),
                    {idsalarizare, QString::number(numar), deAvans});
    tx.commit();
    // A negative count skips the loop, and max turns it into 0 for the caller.
    return std::max(cate, 0);
}

// The work is done by the database function generare_serii_tichete; this only passes the range,
// the month, the kind, the choice and the sort column by name. A null result reads as false.
bool GenereazaSerii(const zv::core::Company &c, const QString &dela, const QString &panala, bool deAvans,
                    const Alegere &a, bool ordine)
{
    return c.db()
        .scalar(QStringLiteral("select %1($1, $2, $3, $4, $5, $6::int[], $7::int[], $8) as final")
                    .arg(c.table(QStringLiteral("generare_serii_tichete"))),
                {dela, panala, c.luna(), c.anul(), deAvans, zv::db::integerArray(a.sectii), zv::db::integerArray(a.persoane),
                 ordine ? QStringLiteral("ordine") : QStringLiteral("nume")})
        .toBool();
}

// Deletes the month's series of one kind for persons chosen directly or through their section, and
// returns how many series went. One match is enough, and a person matched both ways is still
// deleted once. The counts on the pay rows are not changed.
int AnuleazaSerii(const zv::core::Company &c, bool deAvans, const Alegere &a)
{
    if (a.goala())
        return 0;
    return int(c.db()
                   .exec(QStringLiteral("delete from %1 t using %2 s, %3 p where s.id = t.idsalarizare and p.id = s.idpers"
                                        " and s.luna = $1 and s.anul = $2 and t.de_avans = $3"
                                        " and (s.idpers = any($4::int[]) or p.idsectie = any($5::int[]))")
                             .arg(c.table(QStringLiteral("tichete")), c.table(QStringLiteral("salarizare")),
                                  c.table(QStringLiteral("personal"))),
                         {c.luna(), c.anul(), deAvans, zv::db::integerArray(a.persoane), zv::db::integerArray(a.sectii)})
                   .affectedRows());
}

// Reads the values the form starts from; SalveazaTichete later compares the row with them. Nulls
// become 0, and with several pay rows in the month the one with the lowest id is taken. No pay row
// gives nullopt.
std::optional<TicheteAngajat> CitesteTicheteAngajat(const zv::core::Company &c, qlonglong idpers)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select s.id, coalesce(s.numartichete, 0), coalesce(s.nrtichete_avans, 0), coalesce(s.tichete_retinute, 0),"
                       " coalesce(s.suma_tichete_compensate, 0), coalesce(s.suma_compensare_n, 0),"
                       " coalesce((select tichetbrut from %2 where luna = $2 and anul = $3 limit 1), 0)"
                       " from %1 s where s.idpers = $1 and s.luna = $2 and s.anul = $3 order by s.id limit 1")
            .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("parametri"))),
        {idpers, c.luna(), c.anul()});
    if (r.rowCount() == 0)
        return std::nullopt;
    TicheteAngajat t;
    t.idsalarizare = r.text(0, 0).toLongLong();
    t.numartichete = r.text(0, 1).toInt();
    t.nrticheteAvans = r.text(0, 2).toInt();
    t.ticheteRetinute = r.text(0, 3).toInt();
    t.sumaTicheteCompensate = zv::rtl::Decimal::fromString(r.text(0, 4));
    t.sumaCompensareN = zv::rtl::Decimal::fromString(r.text(0, 5));
    t.tichetbrut = zv::rtl::Decimal::fromString(r.text(0, 6));
    return t;
}

QList<Serie> SeriiRand(const zv::core::Company &c, qlonglong idsalarizare, bool deAvans)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select id, serie from %1 where idsalarizare = $1 and de_avans = $2 order by id").arg(c.table(QStringLiteral("tichete"))),
        {idsalarizare, deAvans});
    QList<Serie> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << Serie{r.text(i, 0).toLongLong(), r.text(i, 1)};
    return out;
}

// Saves the counts and, when given, one series in a single transaction. With citite, only changed
// counts are written, each guarded by the value read before; without it all four are written
// unguarded. TicheteModificate is thrown before the commit when the guarded update or the series
// update finds no match.
void SalveazaTichete(const zv::core::Company &c, qlonglong idsalarizare, const ModificareTichete &m,
                     const std::optional<TicheteAngajat> &citite)
{
    const QString serie = m.serie ? m.serie->serie.trimmed() : QString();
    if (m.serie && serie.isEmpty())
        throw std::invalid_argument("Seria tichetului nu poate fi goala.");
    zv::db::Transaction tx(c.db());
    // the counts the clerk changed, each while the row holds what the form read
    zv::db::GuardedUpdate u(c.table(QStringLiteral("salarizare")), QStringLiteral("id = $1"), {idsalarizare});
    // The guard uses coalesce because CitesteTicheteAngajat read a null as 0; compared directly, a
    // null column would never equal that 0 and the save would be refused.
    const auto scrie = [&](const char *coloana, const QVariant &valoare, const QVariant &citit, bool schimbat, const char *tip) {
        if (citite && !schimbat)
            return;
        u.set(QLatin1String(coloana), valoare);
        if (citite)
            u.guard(QStringLiteral("coalesce(%1, 0)").arg(QLatin1String(coloana)), citit, QLatin1String(tip));
    };
    scrie("numartichete", m.numartichete, citite ? citite->numartichete : 0, citite && m.numartichete != citite->numartichete,
          "integer");
    scrie("nrtichete_avans", m.nrticheteAvans, citite ? citite->nrticheteAvans : 0,
          citite && m.nrticheteAvans != citite->nrticheteAvans, "integer");
    scrie("tichete_retinute", m.ticheteRetinute, citite ? citite->ticheteRetinute : 0,
          citite && m.ticheteRetinute != citite->ticheteRetinute, "integer");
    scrie("suma_tichete_compensate", m.sumaTicheteCompensate.toString(),
          citite ? citite->sumaTicheteCompensate.toString() : QString(),
          citite && m.sumaTicheteCompensate != citite->sumaTicheteCompensate, "numeric");
    const bool scris = u.run(c.db());
    if (!scris)
        throw TicheteModificate();
    const QString tichete = c.table(QStringLiteral("tichete"));
    // An id other than 0 changes the text of an existing series and leaves its kind alone; id 0
    // adds a new one of kind m.deAvans. The idsalarizare condition stops an id from another pay
    // row being changed.
    if (m.serie && m.serie->id != 0) {
        if (c.db().exec(QStringLiteral("update %1 set serie = $2 where id = $1 and idsalarizare = $3").arg(tichete),
                        {m.serie->id, serie, idsalarizare})
                .affectedRows() == 0)
            throw TicheteModificate();
    } else if (m.serie) {
        c.db().exec(QStringLiteral("insert into %1 (idsalarizare, serie, de_avans) values ($1, $2, $3)").arg(tichete),
                    {idsalarizare, serie, m.deAvans});
    }
    tx.commit();
}

// The order matters: GenereazaSeriiRand reads the counts from the row, so the new ones must be
// written first. The single series in m is dropped from the copy, since generation writes the
// series itself.
int SalveazaSiGenereazaSerii(const zv::core::Company &c, qlonglong idsalarizare, const ModificareTichete &m, const QString &start,
                             const std::optional<TicheteAngajat> &citite)
{
    ModificareTichete numere = m;
    numere.serie.reset();
    zv::db::Transaction tx(c.db());
    SalveazaTichete(c, idsalarizare, numere, citite);
    const int scrise = GenereazaSeriiRand(c, idsalarizare, start);
    tx.commit();
    return scrise;
}

// An id that no longer exists deletes nothing and raises no error.
void StergeSerie(const zv::core::Company &c, qlonglong id)
{
    c.db().exec(QStringLiteral("delete from %1 where id = $1").arg(c.table(QStringLiteral("tichete"))), {id});
}

// The product is rounded to whole lei, once for the whole count and not per ticket: 3 tickets at
// 15.18 give 45.54, so 46. Reading the mantissa relies on the rounded value having no decimals.
qlonglong EchivalentLei(int tichete, const zv::rtl::Decimal &tichetbrut)
{
    return zv::core::roundHalfUpByTrunc(zv::rtl::Decimal(tichete) * tichetbrut).mantissa();
}

// Overwrites the liquidation count of each pay row of the section for the month, including counts
// typed by hand. The pay rows are locked while this runs; the personnel rows are not.
Completare CompleteazaNumarTichete(const zv::core::Company &c, qlonglong idsectie)
{
    zv::db::Transaction tx(c.db());
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select s.id, round(coalesce(s.orelucrate, 0))::bigint, coalesce(p.orepezi, 0),"
                       " coalesce(s.ziledelegatie, 0), trim(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''))"
                       " from %1 s join %2 p on p.id = s.idpers"
                       " where p.idsectie = $1 and s.luna = $2 and s.anul = $3 order by p.nume, p.prenume, s.id for update of s")
            .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("personal"))),
        {idsectie, c.luna(), c.anul()});
    Completare out;
    for (int i = 0; i < r.rowCount(); ++i) {
        const qlonglong ore = r.text(i, 1).toLongLong();
        const qlonglong pezi = r.text(i, 2).toLongLong();
        qlonglong numar = 0;
        // Whole days only: 170 hours at 8 per day give 21, and 2 delegation days leave 19 tickets.
        // Without hours per day the division is skipped, 0 is stored and the person's name is
        // returned in faraOrePeZi.
        if (pezi > 0)
            numar = ore / pezi - r.text(i, 3).toLongLong();
        else
            out.faraOrePeZi << r.text(i, 4);
        c.db().exec(QStringLiteral("update %1 set numartichete = $2 where id = $1").arg(c.table(QStringLiteral("salarizare"))),
                    {r.value(i, 0), numar});
        ++out.randuri;
    }
    tx.commit();
    return out;
}

// Joins neighbouring series whose numbers rise by exactly 1. "0000123", "0000124", "0000126"
// become "0000123-0000124, 0000126". The input is not sorted, so a gap, a repeat or a step back
// starts a new run, and an empty list gives an empty text.
QString SeriiCompacte(const QStringList &serii)
{
    QStringList runs;
    for (int i = 0; i < serii.size();) {
        const QString &first = serii.at(i);
        std::optional<qlonglong> prev = numarCurent(first);
        int j = i + 1;
        // A first entry without a number never enters the loop and stands alone as written.
        while (prev && j < serii.size()) {
            const std::optional<qlonglong> n = numarCurent(serii.at(j));
            if (!n || *n != *prev + 1)
                break;
            prev = n;
            ++j;
        }
        runs << (j - i > 1 ? first + QLatin1Char('-') + serii.at(j - 1) : first);
        // j is at least i + 1, so the outer loop always moves on.
        i = j;
    }
    return runs.join(QStringLiteral(", "));
}

} // namespace zv::bank
