/*
 * Rebuilds one month of the attendance table from the time clock's day rows. RefacePrezenta adds
 * the new sites, deletes the month's rows and inserts one row per employee, with a single commit
 * at the end. For each employee EcusonPontaj turns the register number into the badge the source
 * is asked for, and CalculeazaPrezenta turns the rows received into day codes, hours and totals
 * without touching the database. The keys of those totals are used as column names of the insert,
 * so a total added to the computation also needs its column in `prezenta`.
 */
#include "preluareprezenta.h"

#include <company.h>
#include <pgconnection.h>

#include <QDate>
#include <QHash>

#include <algorithm>

namespace zv::imports {

namespace {

// The month's running sums, numbered by cause code. The `m` fields hold minutes and are rounded
// once, at the end; the `h` fields hold hours rounded entry by entry. The two differ: two entries
// of 30 minutes make 1 hour under cause 200 (60 minutes) but 2 hours under cause 100 (1 + 1). `w`
// is the minutes of cause 1, `tl` the hours of the days coded LUC.
struct Stare {
    int w = 0, m29 = 0, m37 = 0, m101 = 0, m200 = 0, m210 = 0, m211 = 0, m300 = 0, m501 = 0, m102 = 0;
    qint64 m303 = 0;
    int h1 = 0, h30 = 0, h100 = 0, h301 = 0, h400 = 0, tl = 0;
};

// Clears `ok` for an empty text as well as for one that is not a whole number ("480.00" gives 480,
// "7.5" fails); a caller that must tell the two apart looks at the text itself.
int intreg(const RandPontaj &r, const QString &camp, bool *ok)
{
    const QString t = r.value(camp).trimmed();
    if (t.isEmpty()) {
        *ok = false;
        return 0;
    }
    const int v = t.toInt(ok);
    if (!*ok) {
        // a number the database writes with decimals ("480.00")
        const double d = t.toDouble(ok);
        if (*ok && d == double(qint64(d)))
            return int(d);
        *ok = false;
    }
    return v;
}

// An empty or unreadable value counts as 0 and is not reported; only cause codes are.
int numar(const RandPontaj &r, const QString &camp)
{
    bool ok = false;
    const int v = intreg(r, camp, &ok);
    return ok ? v : 0;
}

QDate zi(const RandPontaj &r)
{
    const QString t = r.value(QStringLiteral("data"));
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    // Qt reads a two-digit year as 19yy, hence the added century: "03/15/24" is first 1924, then
    // 2024.
    if (!d.isValid())
        d = QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("MM/dd/yy")).addYears(100);
    return d;
}

} // namespace

std::optional<QString> EcusonPontaj(const QString &marca)
{
    bool ok = false;
    const qlonglong n = marca.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    // The width of 6 is a minimum, so a longer number is not cut: 1234567 gives "0011234567".
    return QStringLiteral("001%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Done in integers, so no floating-point error can move the half-hour limit: 29 minutes give 118 /
// 120 = 0, 30 give 120 / 120 = 1, 450 give 960 / 120 = 8.
int OreRotunjite(qint64 minute) { return int((2 * minute + 60) / 120); }

// A first pass over the rows gathers the sums and each day's code, a second builds the day lists
// and the totals. Even without rows the result has `zileLuna` codes and hours and the full set of
// total keys; RefacePrezenta relies on both.
FoaiePrezenta CalculeazaPrezenta(const QList<RandPontaj> &randuri, int anul, int luna, int zileLuna, int zileLucratoare,
                                 int orePeZi, QStringList *erori)
{
    Stare s;
    // Indexed by the day of the month, 1 to 31; slot 0 stays unused.
    QString cod[32];
    int m[32] = {}, lucrat[32] = {};
    bool profil = false;
    const int hd = orePeZi == 0 ? 8 : orePeZi;
    int norma = zileLucratoare * hd;
    if (norma == 0)
        norma = 168;
    FoaiePrezenta f;
    for (const RandPontaj &r : randuri) {
        if (f.sediu.isEmpty())
            f.sediu = r.value(QStringLiteral("sedeappa"));
        // Keeps the index inside the 32-slot arrays whatever date the row holds.
        const int z = std::clamp(zi(r).day(), 1, 31);
        const int codProfil = numar(r, QStringLiteral("codprofilo"));
        // Set anew by each row, so the profile of the last row decides how the month's overtime is
        // computed below.
        profil = codProfil == 213 || codProfil == 301 || codProfil == 302 || codProfil == 303 || codProfil == 308;
        bool vazut1 = false;
        int c0 = 0, r0 = 0;
        for (int j = 0; j < 10; ++j) {
            bool ok = false;
            const QString campCod = QStringLiteral("causale_%1").arg(j);
            int c = intreg(r, campCod, &ok);
            if (!ok) {
                // A blank cause is just an unused slot; only a text that cannot be read is
                // reported.
                if (erori && !r.value(campCod).trimmed().isEmpty())
                    *erori << QStringLiteral("cod cauza \"%1\" in %2").arg(r.value(campCod).trimmed(), r.value(QStringLiteral("data")));
                c = 0;
            }
            const int v = numar(r, QStringLiteral("risultato_%1").arg(j));
            // The first slot is kept because it names the day when the day does not count as
            // worked.
            if (j == 0) {
                c0 = c;
                r0 = v;
            }
            // The causes that also add to `lucrat[z]` (1, 102, 300, 301, 302, 304) are the time
            // worked that day; a cause not listed adds to no sum.
            switch (c) {
            case 1:
                s.w += v;
                lucrat[z] += v;
                s.h1 += OreRotunjite(v);
                vazut1 = true;
                break;
            case 29: s.m29 += v; break;
            case 30:
            // After a cause 1 in an earlier slot of the same row, one minute is taken off so that
            // two halves do not both round up: 450 worked and 30 of leave give 8 + 0 hours (29
            // minutes round to 0) instead of 8 + 1.
            case 31: s.h30 += OreRotunjite(vazut1 ? v - 1 : v); break;
            case 37: s.m37 += v; break;
            case 100: s.h100 += OreRotunjite(v); break;
            case 101: s.m101 += v; break;
            case 102:
            case 304:
                s.m102 += v;
                lucrat[z] += v;
                break;
            case 200: s.m200 += v; break;
            case 210: s.m210 += v; break;
            case 211: s.m211 += v; break;
            case 300:
                s.m300 += v;
                lucrat[z] += v;
                break;
            case 301:
            case 302:
                s.h301 += OreRotunjite(v);
                lucrat[z] += v;
                break;
            case 303: s.m303 += v; break;
            case 400: s.h400 += OreRotunjite(v); break;
            case 501: s.m501 += v; break;
            default: break;
            }
        }
        // The day is worked when its worked minutes reach those of the first slot. With 480
        // minutes of cause 101 first and 120 of cause 1 after it, 480 > 120 and the day becomes CO
        // with 480 minutes.
        if (r0 <= lucrat[z] && lucrat[z] > 0) {
            cod[z] = QStringLiteral("LUC");
            m[z] = lucrat[z];
            s.tl += OreRotunjite(lucrat[z]);
            continue;
        }
        // Causes 35, 104 and 220 give the day a code here but add to no total.
        static const QHash<int, QString> coduri{{0, QStringLiteral("LI")},   {35, QStringLiteral("LI")},  {29, QStringLiteral("ST")},
                                                {30, QStringLiteral("IVN")}, {31, QStringLiteral("IVN")}, {37, QStringLiteral("N")},
                                                {100, QStringLiteral("IR")}, {101, QStringLiteral("CO")}, {104, QStringLiteral("SL")},
                                                {200, QStringLiteral("BO")}, {210, QStringLiteral("MT")}, {211, QStringLiteral("CC")},
                                                {220, QStringLiteral("AM")}, {501, QStringLiteral("NL")}};
        // A first cause outside the table leaves the day's code and minutes as they were.
        if (coduri.contains(c0)) {
            cod[z] = coduri.value(c0);
            m[z] = r0;
        }
    }
    for (int i = 1; i <= zileLuna; ++i) {
        QString c = cod[i];
        // A free day with less than one hour shows as S on a Saturday and D on a Sunday; with 60
        // minutes or more it stays LI.
        if (c == QLatin1String("LI") && m[i] / 60 == 0) {
            const int zs = QDate(anul, luna, i).dayOfWeek();
            if (zs == 6)
                c = QStringLiteral("S");
            else if (zs == 7)
                c = QStringLiteral("D");
        }
        f.coduri << c;
        f.ore << OreRotunjite(m[i]);
    }
    auto &t = f.totaluri;
    const qint64 nelucrate = OreRotunjite(s.m101) + OreRotunjite(s.m200) + OreRotunjite(s.m210) + OreRotunjite(s.m211) +
                             OreRotunjite(s.m29) + s.h100 + s.h30 + OreRotunjite(s.m37) + OreRotunjite(s.m501);
    t[QStringLiteral("noapte")] = s.h400;
    t[QStringLiteral("invoire_retribuita")] = s.h100;
    t[QStringLiteral("invoire_neretribuita")] = s.h30;
    const qint64 lucrate = s.w / 60;
    // For the listed profiles overtime is what passes the norm, absences included: with a norm of
    // 176, 170 hours worked and 16 not worked give 10. Otherwise it is the time of cause 300.
    const qint64 suplim1 = profil && lucrate + nelucrate > norma ? lucrate + nelucrate - norma : OreRotunjite(s.m300);
    t[QStringLiteral("suplim1")] = suplim1;
    t[QStringLiteral("oresd")] = s.h301;
    t[QStringLiteral("suplim2")] = OreRotunjite(s.m102);
    t[QStringLiteral("orenel")] = OreRotunjite(s.m501);
    t[QStringLiteral("orenemotivate")] = OreRotunjite(s.m37);
    t[QStringLiteral("suplimneplatite")] = OreRotunjite(s.m303);
    t[QStringLiteral("stopproductie")] = OreRotunjite(s.m29);
    t[QStringLiteral("total_lucrate")] = s.tl;
    // For those profiles the overtime is contained in the hours of cause 1 and is taken out, so
    // that it is not counted twice.
    t[QStringLiteral("total_lucrate_norma")] = profil ? s.h1 - suplim1 : s.h1;
    t[QStringLiteral("co")] = OreRotunjite(s.m101);
    t[QStringLiteral("bo")] = OreRotunjite(s.m200);
    t[QStringLiteral("lehuzie")] = OreRotunjite(s.m210);
    t[QStringLiteral("cc")] = OreRotunjite(s.m211);
    // Adds up entries of the map, so it must stay after the lines that set them.
    t[QStringLiteral("total_nelucrate")] = t[QStringLiteral("co")] + t[QStringLiteral("bo")] + t[QStringLiteral("lehuzie")] +
                                           t[QStringLiteral("cc")] + t[QStringLiteral("stopproductie")] +
                                           t[QStringLiteral("invoire_retribuita")] + t[QStringLiteral("invoire_neretribuita")] +
                                           t[QStringLiteral("orenemotivate")] + t[QStringLiteral("orenel")];
    f.minuteSuplimNeplatite = s.m303;
    return f;
}

RezultatPrezenta RefacePrezenta(const zv::core::Company &c, SursaPontaj &sursa, int zileLucratoare,
                                const std::function<void(int, int)> &progres)
{
    zv::db::PgConnection &db = c.db();
    RezultatPrezenta rez;
    const QString tSedii = c.table(QStringLiteral("contracte_cercetare"));
    // the sites: kept by their code, the new ones added
    QHash<QString, int> sedii;
    const auto citesteSedii = [&] {
        // Codes are compared in lower case; among codes differing only in case the lowest id wins,
        // as the rows come ordered by id.
        sedii.clear();
        const zv::db::PgResult r = db.exec(QStringLiteral("select id, numar from %1 order by id").arg(tSedii));
        for (int i = 0; i < r.rowCount(); ++i)
            if (!sedii.contains(r.text(i, 1).toLower()))
                sedii.insert(r.text(i, 1).toLower(), r.text(i, 0).toInt());
    };
    const QStringList coduriSedii = sursa.sedii();
    // Opened before the sites are added, so new sites and attendance rows are committed together.
    zv::db::Transaction t(db);
    citesteSedii();
    for (const QString &cod : coduriSedii)
        if (!cod.isEmpty() && !sedii.contains(cod.toLower())) {
            db.exec(QStringLiteral("insert into %1 (numar) values ($1)").arg(tSedii), {cod});
            // The placeholder keeps a code listed twice from being inserted twice; the second
            // reading below replaces it with the real id.
            sedii.insert(cod.toLower(), -1);
        }
    citesteSedii();

    // The columns are read by position further down: 5 is the section, 6 the hours a day, 7
    // whether the section has `tip` 0, which fills `plecat`.
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select p.id, p.marca, p.nume, p.prenume, p.functia, p.idsectie, coalesce(p.orepezi, 0), "
                       "coalesce(s.tip = 0, false) from %1 p left join %2 s on s.id = p.idsectie order by p.nume, p.prenume, p.id")
            .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("sectii"))));
    const int anul = c.anul(), luna = c.luna();
    const int zileLuna = QDate(anul, luna, 1).daysInMonth();
    const QDate prima(anul, luna, 1), ultima(anul, luna, zileLuna);
    db.exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2").arg(c.table(QStringLiteral("prezenta"))), {luna, anul});
    QStringList coloane{QStringLiteral("idpers"), QStringLiteral("idsect"), QStringLiteral("nume"), QStringLiteral("prenume"),
                        QStringLiteral("marca"), QStringLiteral("functia"), QStringLiteral("luna"), QStringLiteral("anul"),
                        QStringLiteral("plecat"), QStringLiteral("gresit"), QStringLiteral("suplimneplatite_")};
    for (int i = 1; i <= zileLuna; ++i)
        coloane << QStringLiteral("minute_%1").arg(i) << QStringLiteral("causal_%1").arg(i);
    // A run without rows, made only for the names of the totals. The map keeps them sorted, and
    // the values are later added in this same order.
    const QStringList totaluri = CalculeazaPrezenta({}, anul, luna, zileLuna, zileLucratoare, 8).totaluri.keys();
    coloane << totaluri;
    QStringList locuri;
    // One placeholder per column: a month of 31 days has 11 fixed columns, 62 for the days and 17
    // totals, so $1 to $90.
    for (int i = 1; i <= coloane.size(); ++i)
        locuri << QStringLiteral("$%1").arg(i);
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(c.table(QStringLiteral("prezenta")), coloane.join(QStringLiteral(", ")), locuri.join(QStringLiteral(", ")));
    for (int i = 0; i < p.rowCount(); ++i) {
        const QString marca = p.text(i, 1);
        const std::optional<QString> ecuson = EcusonPontaj(marca);
        // Stays empty when there is no badge; the employee still gets a row, with blank days and
        // zero totals.
        QList<RandPontaj> randuri;
        if (ecuson)
            randuri = sursa.randuri(*ecuson, prima, ultima);
        else
            rez.erori << QStringLiteral("marca \"%1\" (%2 %3) nu este un numar: fara pontaj").arg(marca, p.text(i, 2), p.text(i, 3));
        QStringList erori;
        const FoaiePrezenta f = CalculeazaPrezenta(randuri, anul, luna, zileLuna, zileLucratoare, p.text(i, 6).toInt(), &erori);
        for (const QString &e : erori)
            rez.erori << QStringLiteral("%1 %2: %3").arg(p.text(i, 2), p.text(i, 3), e);
        const int sediu = sedii.value(f.sediu.toLower(), 0);
        // The values must follow the order of `coloane`. `idsect` takes the id of the site found
        // by the rows' code, else the employee's own section, else null. The last fixed value is
        // the unrounded overtime: 50 minutes give 0.833333333333333, while the total
        // `suplimneplatite` holds 1.
        QVariantList v{p.text(i, 0).toInt(),
                       sediu > 0 ? QVariant(sediu) : (p.text(i, 5).isEmpty() ? QVariant() : QVariant(p.text(i, 5).toInt())),
                       p.text(i, 2), p.text(i, 3), marca, p.text(i, 4), luna, anul, p.text(i, 7) == QLatin1String("t"), false,
                       QString::number(double(f.minuteSuplimNeplatite) / 60.0, 'g', 15)};
        // The `minute_` columns receive the day's rounded hours, not minutes.
        for (int z = 0; z < zileLuna; ++z)
            v << f.ore[z] << f.coduri[z];
        for (const QString &k : totaluri)
            v << f.totaluri.value(k);
        db.exec(insert, v);
        ++rez.angajati;
        if (progres)
            progres(i + 1, p.rowCount());
    }
    t.commit();
    return rez;
}

} // namespace zv::imports
