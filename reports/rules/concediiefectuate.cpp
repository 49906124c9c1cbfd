/*
 * Computes the rest-leave days an employee is due and has left, and builds the session table
 * `concedii` behind the leave-taken list. DeschideListaConcedii runs the statements in a fixed
 * order: drop, create, fill, read, then drop again. The table is temporary, so these steps must
 * share one database session. ZileCoCuvenite is plain integer arithmetic; its inputs match what
 * the queries here return, such as `zile_banda`, `orelucrate_an`, the year's working days and the
 * number of bands.
 */
#include "concediiefectuate.h"

#include "interogari.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QStringList>

namespace zv::reports {

namespace {

// Each entry is both a column prefix in `concedii` (followed by the month, 1 to 12) and the name
// of a column of `salarizare`. A new kind therefore needs a pay column of the same name.
const char *const kFeluri[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs"};

} // namespace

ZileCo ZileCoCuvenite(const DateZileCo &d)
{
    qint64 c = d.zileBanda;
    // Adding 6 before dividing by 12 rounds the months' share half up. Seven months on a 21-day
    // band give (147 + 6) / 12 = 12. A company with no bands skips this step and keeps the full
    // days.
    if (d.vechimeAni == 0 && d.benzi != 0)
        c = (qint64(d.vechimeLuni) * d.zileBanda + 6) / 12; // trunc(months x Z / 12 + 0.5)
    // Only whole days count: 167 hours at 8 a day are 20 days. Zero hours a day gives 0 days
    // instead of a division by zero.
    const qint64 lucrate = d.orePeZi != 0 ? d.oreLucrate / d.orePeZi : 0;
    // Zero working days would be a zero divisor, so the days then stay unscaled.
    if (d.zileLucratoare != 0 && d.determinaAutomat) {
        // trunc(C x (D + T) / W + 0.5), exactly
        const qint64 n = 2 * c * (lucrate + d.zileLuate) + d.zileLucratoare;
        // Numerator and denominator are both doubled so that the added half stays an integer. With
        // C = 21, 100 days worked, 5 taken and W = 125, n is 2 x 21 x 105 + 125 = 4535 and w is
        // 250, which gives 18 days due and 13 left.
        const qint64 w = 2 * qint64(d.zileLucratoare);
        c = n >= 0 ? n / w : -((-n) / w);
    }
    return {int(c), int(c - d.zileLuate)};
}

int ZileLucratoareAn(const zv::core::Company &c, int anul, int luna)
{
    const QVariant v = c.db().scalar(QStringLiteral("select trunc(sum(zilelucratoare))::bigint from public.zilelucratoare "
                                                    "where anul = $1 and luna <= $2"),
                                     {anul, luna});
    // The sum is null when no month is recorded. The 0 returned then turns off the scaling in
    // ZileCoCuvenite.
    return v.isNull() ? 0 : int(v.toLongLong());
}

int NumarBenziVechime(const zv::core::Company &c)
{
    return c.db().scalar(QStringLiteral("select count(id) from %1").arg(c.table(QStringLiteral("transev")))).toInt();
}

QString CreeazaConcediiSql()
{
    QStringList coloane{QStringLiteral("id integer"), QStringLiteral("idsectie integer"), QStringLiteral("idpers integer"),
                        QStringLiteral("orepezi int2"), QStringLiteral("vechime_aa int2"), QStringLiteral("vechime_ll int2"),
                        QStringLiteral("pers varchar(50)")};
    // Makes 72 columns, `zileco1` to `zilecfs12`. UmpleConcediiSql composes the same names from
    // the same array, so the two loops must stay in step.
    for (const char *fel : kFeluri)
        for (int m = 1; m <= 12; ++m)
            coloane << QStringLiteral("%1%2 int2 default 0").arg(QString::fromLatin1(fel)).arg(m);
    return QStringLiteral("create temporary table concedii (%1)").arg(coloane.join(QStringLiteral(", ")));
}

// "if exists" lets the same statement serve before the table is created and in a cleanup after a
// failed creation.
QString StergeConcediiSql() { return QStringLiteral("drop table if exists concedii"); }

QString UmpleConcediiSql(Tdm &dm)
{
    const QString s = SchemaCitata(dm);
    // `tinte` and `valori` are parallel lists: the nth expression fills the nth column, so every
    // addition must go into both at the same position. The name is cut to 50 characters because a
    // longer one would not fit `pers`.
    QStringList tinte{QStringLiteral("id"), QStringLiteral("idpers"), QStringLiteral("orepezi"), QStringLiteral("vechime_aa"),
                      QStringLiteral("vechime_ll"), QStringLiteral("pers")};
    QStringList valori{QStringLiteral("a.nr"), QStringLiteral("p.id"), QStringLiteral("coalesce(p.orepezi, 0)"),
                       QStringLiteral("coalesce(p.vechime_aa, 0)"), QStringLiteral("coalesce(p.vechime_ll, 0)"),
                       QStringLiteral("left(coalesce(p.nume, '') || '  ' || coalesce(p.prenume, ''), 50)")};
    // the month's certificates: employer days, insurance days, work-accident days
    const QHash<QString, QString> certificat{{QStringLiteral("zilecmu"), QStringLiteral("cm.zilecmu")},
                                             {QStringLiteral("zilecmbfunass"), QStringLiteral("cm.zilecma")},
                                             {QStringLiteral("zilecmfambp"), QStringLiteral("cm.zilecmr")}};
    for (const char *f : kFeluri) {
        const QString fel = QString::fromLatin1(f);
        for (int m = 1; m <= 12; ++m) {
            tinte << fel + QString::number(m);
            // The join brings in the pay rows of the whole year, and the filter picks out those of
            // one month. A month without rows sums to null, hence the coalesce to 0.
            QString v = QStringLiteral("coalesce(sum(s.%1) filter (where s.luna = %2), 0)").arg(fel).arg(m);
            // The certificate totals are one row per employee, repeated by the join on each of his
            // pay rows. That is why max is used: 5 certificate days beside 7 pay rows stay 5,
            // where a sum would give 35.
            if (certificat.contains(fel))
                v += QStringLiteral(" + case when cast(:luna as integer) = %1 then coalesce(max(%2), 0) else 0 end")
                         .arg(m)
                         .arg(certificat.value(fel));
            valori << QStringLiteral("(%1)::int2").arg(v);
        }
    }
    // The left joins keep an employee who has no pay rows or certificates, with zeros. An id not
    // found in `personal` drops out. Grouping by the position as well as the id gives an employee
    // listed twice two rows.
    return QStringLiteral("insert into concedii (%1) select %2 "
                          "from unnest(cast(:angajati as integer[])) with ordinality as a(idpers, nr) "
                          "join %3.personal p on p.id = a.idpers "
                          "left join %3.salarizare s on s.idpers = p.id and s.anul = :anul "
                          "left join (select c.idpers, sum(coalesce(c.zilecmu, 0)) as zilecmu, sum(coalesce(c.zilecma, 0)) as zilecma, "
                          "sum(coalesce(c.zilecmr, 0)) as zilecmr from %3.concediimedicale c "
                          "where c.anul = :anul and c.luna = :luna group by c.idpers) cm on cm.idpers = p.id "
                          "group by a.nr, p.id")
        .arg(tinte.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")), s);
}

QString CitesteConcediiSql(Tdm &dm)
{
    const QString s = SchemaCitata(dm);
    // The hours stop at `:luna`, while the monthly leave columns cover every month that has pay
    // rows. Where bands overlap, the one with the lowest `dela` is taken; "limit 1" also keeps the
    // subquery to the single row it may return.
    return QStringLiteral("select c.*, trunc(coalesce((select sum(x.orelucrate) from %1.salarizare x where x.idpers = c.idpers "
                          "and x.anul = :anul and x.luna <= :luna), 0))::bigint as orelucrate_an, "
                          "(select t.zileco from %1.transev t where c.vechime_aa between t.dela and t.panala "
                          "order by t.dela, t.id limit 1) as zile_banda "
                          "from concedii c order by c.id")
        .arg(s);
}

QString AngajatiSectiiSql(Tdm &dm)
{
    return QStringLiteral("select p.id from unnest(cast($1 as integer[])) with ordinality as u(id, nr) "
                          "join %1.personal p on p.idsectie = u.id order by u.nr, p.nume, p.id")
        .arg(SchemaCitata(dm));
}

QString AngajatiAlesiSql(Tdm &dm)
{
    return QStringLiteral("select p.id from %1.personal p where cardinality(cast($1 as integer[])) = 0 "
                          "or p.id = any(cast($1 as integer[])) order by p.nume, p.id")
        .arg(SchemaCitata(dm));
}

QList<int> AngajatiListaConcedii(Tdm &dm, const QList<int> &sectii, const QList<int> &alesi)
{
    const auto company = dm.company();
    if (!company || sectii.isEmpty())
        return {};
    // Both statements take one integer array as `$1`, so only the text and the list differ. With a
    // single section its id is not sent at all: `alesi` alone decides, and an empty `alesi`
    // selects the whole company.
    const bool peSectii = sectii.size() >= 2;
    const zv::db::PgResult r =
        company->db().exec(peSectii ? AngajatiSectiiSql(dm) : AngajatiAlesiSql(dm),
                           {TablouIduri(peSectii ? sectii : alesi)});
    QList<int> ids;
    for (int i = 0; i < r.rowCount(); ++i)
        ids << r.text(i, 0).toInt();
    return ids;
}

void DeschideListaConcedii(Tdm &dm, Textra_dm &x, const QList<int> &angajati)
{
    zv::data::Query &q = x.qConcedii;
    q.close();
    const auto ruleaza = [&q](const QString &sql) {
        q.setSql(sql);
        q.execSql();
    };
    // a table left by an interrupted run is not reused
    ruleaza(StergeConcediiSql());
    // Set up before the table is created, so the drop also runs when creating, filling or reading
    // throws. It goes through `dm.db` because `q` must stay open on its rows. Exceptions are
    // swallowed, since one leaving a destructor would end the program.
    struct Sterge {
        Tdm &dm;
        ~Sterge()
        {
            try {
                dm.db.exec(StergeConcediiSql());
            } catch (...) {
            }
        }
    } sterge{dm};
    ruleaza(CreeazaConcediiSql());
    q.setSql(UmpleConcediiSql(dm));
    q.setParam(QStringLiteral("angajati"), TablouIduri(angajati));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.execSql();
    q.setSql(CitesteConcediiSql(dm));
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    q.open();
}

} // namespace zv::reports
