/*
 * Computes the average number of employees of a month from daily attendance codes.
 * CitesteFoiPrezenta and CitestePonderi supply the sheets and each person's weight, and
 * CalculeazaNumarMediu adds up the weights of the days that count and divides by the calendar
 * days. Rest days depend on the days before them, so it also calls a lookup, such as the one from
 * CautaFoaieInBaza, that can reach into earlier months. ScrieNumarMediu stores a number in the
 * month's parameters.
 */
#include "numarmediu.h"

#include <company.h>
#include <pgarray.h>
#include <pgconnection.h>

#include <QDate>
#include <QStringList>

namespace zv::budget {

int ZileLuna(int an, int luna)
{
    static const int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (luna == 2)
        return an % 4 == 0 ? 29 : 28;
    // A month outside 1 to 12 is taken as the nearest valid one, which keeps the index inside the
    // table.
    return zile[qBound(1, luna, 12) - 1];
}

// A missing or non-positive norm gives the full weight 1 and avoids a division by zero, while
// missing daily hours count as 0. 4 hours of 8 give 0.5; 10 of 8 give 1.25, which
// CalculeazaNumarMediu cuts to 1.
Decimal PonderePersoana(const std::optional<Decimal> &orepezi, const std::optional<Decimal> &orenormale)
{
    if (!orenormale || !(*orenormale > Decimal()))
        return Decimal(1);
    return orepezi.value_or(Decimal()).divide(*orenormale, 6);
}

namespace {
bool lucrat(const QString &c) { return c == QLatin1String("LUC") || c == QLatin1String("CO") || c == QLatin1String("IR"); }
// These days have no result of their own: they count if the nearest earlier day with another code
// was worked.
bool repaus(const QString &c)
{
    return c == QLatin1String("S") || c == QLatin1String("D") || c == QLatin1String("SL") || c == QLatin1String("LI");
}
} // namespace

NumarMediu CalculeazaNumarMediu(int an, int luna, const QList<FoaiePrezenta> &foi, const QHash<qint64, Decimal> &ponderi,
                                const CautaFoaie &cauta)
{
    NumarMediu n;
    const int zile = ZileLuna(an, luna);
    for (const FoaiePrezenta &f : foi) {
        const auto p = ponderi.constFind(f.idpers);
        // A sheet whose person has no weight is left out of the count entirely.
        if (p == ponderi.constEnd())
            continue;
        const Decimal x = *p > Decimal(1) ? Decimal(1) : *p;
        for (int d = 1; d <= zile; ++d) {
            const QString cod = f.coduri[d - 1].trimmed();
            // INV counts on its own day but is not in lucrat, so it does not carry over: S and D
            // after LUC count, after INV they do not.
            bool numara = lucrat(cod) || cod == QLatin1String("INV");
            if (!numara && repaus(cod)) {
                // back day by day, across months, while the day is a rest day and a sheet exists
                QDate zi(an, luna, d);
                std::optional<std::array<QString, 31>> foaie;
                int anFoaie = 0, lunaFoaie = 0;
                QString inapoi;
                do {
                    zi = zi.addDays(-1);
                    // The sheet is fetched again just when the step back enters another month. The
                    // first step always goes through `cauta`, even for the current month, so the
                    // search reads the sheet found there and not `f`.
                    if (!foaie || zi.year() != anFoaie || zi.month() != lunaFoaie) {
                        anFoaie = zi.year();
                        lunaFoaie = zi.month();
                        foaie = cauta(f.idpers, anFoaie, lunaFoaie);
                    }
                    inapoi = foaie ? (*foaie)[zi.day() - 1].trimmed() : QString();
                } while (foaie && repaus(inapoi));
                // If the search ends at a month without a sheet, the rest day does not count. For
                // an S on day 1, the last day of the previous month decides.
                numara = foaie && lucrat(inapoi);
            }
            if (numara) {
                n.peZi[d - 1] += x;
                n.total += x;
            }
        }
    }
    // The divisor is the calendar days, not the working days: one person of weight 1 counted on 15
    // of 30 days gives 0.5.
    n.medie = n.total.divide(Decimal(zile), 3);
    n.text = QStringLiteral("%1").arg(n.medie.toString(), 8);
    return n;
}

namespace {
QString coloaneCoduri()
{
    QStringList c;
    for (int d = 1; d <= 31; ++d)
        c.append(QStringLiteral("causal_%1").arg(d));
    return c.join(QStringLiteral(", "));
}
// `first` is the column of causal_1, and index 0 holds day 1. This relies on the column order that
// coloaneCoduri builds.
std::array<QString, 31> coduri(const zv::db::PgResult &r, int row, int first)
{
    std::array<QString, 31> a;
    for (int d = 0; d < 31; ++d)
        a[d] = r.text(row, first + d);
    return a;
}
} // namespace

QList<FoaiePrezenta> CitesteFoiPrezenta(const zv::core::Company &company, const QList<qint64> &sectii, bool tolvina)
{
    // With `tolvina` the sheets are chosen by the employee's section in personal, otherwise by the
    // section on the sheet itself. Both conditions use $3, so the parameter list stays the same.
    const QString conditie = tolvina ? QStringLiteral("prez.idpers in (select id from %1 where idsectie = any($3::integer[]))")
                                           .arg(company.table(QStringLiteral("personal")))
                                     : QStringLiteral("prez.idsect = any($3::integer[])");
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select prez.idpers, prez.idsect, %1 from %2 as prez where prez.luna = $1 and prez.anul = $2 and %3 order by prez.id")
            .arg(coloaneCoduri(), company.table(QStringLiteral("prezenta")), conditie),
        {company.luna(), company.anul(), zv::db::integerArray(sectii)});
    QList<FoaiePrezenta> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1).toLongLong(), coduri(r, i, 2)});
    return l;
}

QHash<qint64, Decimal> CitestePonderi(const zv::core::Company &company)
{
    const zv::db::PgResult r =
        company.db().exec(QStringLiteral("select id, orepezi, orenormale from %1").arg(company.table(QStringLiteral("personal"))));
    QHash<qint64, Decimal> h;
    // Null stays distinct from 0, because PonderePersoana treats a missing norm and missing hours
    // differently.
    const auto val = [&r](int i, int c) {
        return r.isNull(i, c) ? std::nullopt : std::optional<Decimal>(Decimal::fromString(r.text(i, c)));
    };
    for (int i = 0; i < r.rowCount(); ++i)
        h.insert(r.text(i, 0).toLongLong(), PonderePersoana(val(i, 1), val(i, 2)));
    return h;
}

// Of several sheets for one month the lowest id is used. The returned function keeps a pointer to
// the company's connection, so it must not be called after that connection is gone. It takes year
// before month, while the query binds month first.
CautaFoaie CautaFoaieInBaza(const zv::core::Company &company)
{
    const QString sql = QStringLiteral("select %1 from %2 where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
                            .arg(coloaneCoduri(), company.table(QStringLiteral("prezenta")));
    zv::db::PgConnection *db = &company.db();
    return [db, sql](qint64 idpers, int an, int luna) -> std::optional<std::array<QString, 31>> {
        const zv::db::PgResult r = db->exec(sql, {idpers, luna, an});
        if (r.rowCount() == 0)
            return std::nullopt;
        return coduri(r, 0, 0);
    };
}

// Updates an existing row only; if the month has no parameters row, nothing is stored and no error
// is raised.
void ScrieNumarMediu(const zv::core::Company &company, const Decimal &nrMediu)
{
    company.db().exec(QStringLiteral("update %1 set nr_mediu = $3 where luna = $1 and anul = $2")
                          .arg(company.table(QStringLiteral("parametri"))),
                      {company.luna(), company.anul(), nrMediu.toString()});
}

// Text that cannot be parsed gives no value instead of an exception, so the caller can tell it
// from a typed 0.
std::optional<Decimal> CitesteNumarTastat(const QString &text)
{
    try {
        return Decimal::fromText(text.trimmed());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString MesajFaraFoiPrezenta()
{
    return QStringLiteral("Numarul mediu de salariati se calculeaza din foile de prezenta ale lunii (Lichidare, tasta G "
                          "\"Prezenta\"), iar sectiile bifate nu au nicio foaie de prezenta.\nCompletati foile de prezenta "
                          "sau scrieti numarul mediu in campul \"Nr.mediu salariati(Ordin590)\".");
}

QString MesajNumarInvalid() { return QStringLiteral("Introduceti o valoare numerica!!!"); }

} // namespace zv::budget
