/*
 * Builds the nominal ticket list of one section for the working month. One query selects the pay
 * rows that have tickets of the requested kind, then a second query for each of them fetches its
 * series, which SeriiCompacte shortens for print. Employees without hours per day stay on the list
 * and are also named separately.
 */
#include "listatichete.h"
#include "tichete.h"

#include <pgconnection.h>
#include <pgresult.h>

namespace zv::bank {

ListaTichete CitesteListaTichete(const zv::core::Company &c, qlonglong idsectie, bool avans, bool ordine)
{
    // The kind's count chooses the persons and is their total; the advance list shows 0 received
    // in advance. The days worked are computed only where the hours per day are known.
    const QString total = avans ? QStringLiteral("s.nrtichete_avans") : QStringLiteral("s.numartichete");
    const QString primite = avans ? QStringLiteral("0") : QStringLiteral("coalesce(s.nrtichete_avans, 0)");
    // `%4 > 0` leaves out null counts as well as zero ones. The case has no else, so it yields
    // null without hours per day, and the loop tests for that. A person with two pay rows in the
    // month appears twice, each time with that row's own series.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select p.nume, p.prenume, p.functia,"
                       " (select zilelucratoare from %1 where luna = $2 and anul = $3 limit 1) as lucr,"
                       " case when coalesce(p.orepezi, 0) > 0 then cast(s.orelucrate / p.orepezi as integer) end as luc,"
                       " %4 as numartichete, %5 as nrtichete_avans, s.id as idsal"
                       " from %2 p join %3 s on s.idpers = p.id"
                       " where p.idsectie = $1 and s.luna = $2 and s.anul = $3 and %4 > 0"
                       " order by %6p.nume, p.prenume, s.id")
            .arg(c.table(QStringLiteral("parametri")), c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")),
                 total, primite, ordine ? QStringLiteral("p.ordine, ") : QString()),
        {idsectie, c.luna(), c.anul()});
    ListaTichete out;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandTichete t;
        t.nume = r.text(i, 0);
        t.prenume = r.text(i, 1);
        t.functia = r.text(i, 2);
        t.lucratoare = r.text(i, 3).toInt();
        if (r.isNull(i, 4))
            out.faraOrePeZi << (t.nume + QLatin1Char(' ') + t.prenume).trimmed();
        else
            t.lucrate = r.text(i, 4).toInt();
        t.acordate = r.text(i, 5).toInt();
        t.avans = r.text(i, 6).toInt();
        // The order by id matters because SeriiCompacte joins only neighbours in the order given:
        // 100001, 100002, 100004 print as "100001-100002, 100004", whereas a shuffled order would
        // break the runs.
        const zv::db::PgResult s = c.db().exec(
            QStringLiteral("select serie from %1 where idsalarizare = $1 and de_avans = $2 order by id").arg(c.table(QStringLiteral("tichete"))),
            {r.value(i, 7), avans});
        QStringList serii;
        for (int k = 0; k < s.rowCount(); ++k)
            serii << s.text(k, 0);
        t.serii = SeriiCompacte(serii);
        out.randuri << t;
    }
    return out;
}

} // namespace zv::bank
