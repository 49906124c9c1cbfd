/*
 * Computes and reads the figures of the staffing tables in the company's PostgreSQL schema. Plain
 * lists come back through `citeste` as Randuri, addressed by column name; the hospital table comes
 * back as StatSpitale, with employees and allowance amounts joined in memory. The post totals in
 * `functii` and the ticks and totals in `sporuri` are stored work columns, so runs that overlap
 * would overwrite each other: PosturiCalculate takes the lock itself, while the hospital functions
 * leave it to their caller. A hospital run resets `sporuri` first and writes its totals last.
 */
#include "statefunctii.h"

#include <sqlscript.h>
#include <dataset.h>
#include <lookup.h>

#include <dberror.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <schemaname.h>

#include <QDomDocument>
#include <QFile>

namespace zv::documents {

using zv::rtl::Decimal;

namespace {

// An empty text gives a default Decimal, the value the sums start from, so an absent amount adds
// nothing.
Decimal dec(const QString &t)
{
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

// Names and row values are stored in the same column order, so an index found in `coloane` is
// valid in each row of `randuri`; Randuri::valoare depends on this.
Randuri citeste(zv::db::PgConnection &db, const QString &sql, const QVariantList &params = {})
{
    const zv::db::PgResult r = db.exec(sql, params);
    Randuri out;
    for (int c = 0; c < r.columnCount(); ++c)
        out.coloane << r.columnName(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        QList<QVariant> row;
        row.reserve(r.columnCount());
        for (int c = 0; c < r.columnCount(); ++c)
            row << r.value(i, c);
        out.randuri << row;
    }
    return out;
}

const char *const kSuma = "(normaprescolar + normaprimar + normagimnazial + normaliceal + normaprofesional + normapostliceal)";

} // namespace

QString MesajDoarInvatamant()
{
    return QStringLiteral("Doar pentru unitati de invatamant!");
}

// The coalesce stands outside the subselect, so the query still yields one row, with 0, when the
// month has no parameters row.
int TipSalarizare(const zv::core::Company &c)
{
    return c.db()
        .scalar(QStringLiteral("select coalesce((select tipsalarizare from %1 where luna = $1 and anul = $2), 0)")
                    .arg(c.table(QStringLiteral("parametri"))),
                {c.luna(), c.anul()})
        .toInt();
}

// The position in this list is what `principala` and `aleasa` mean, so reordering it changes the
// form a caller picks. The column names go into SQL text as they are and must exist in `personal`.
const QList<FormaInvatamant> &FormeInvatamant()
{
    static const QList<FormaInvatamant> forme = {
        {"normaprescolar", "Invatamant prescolar"},     {"normaprimar", "Invatamant primar"},
        {"normagimnazial", "Invatamant gimnazial"},     {"normaliceal", "Invatamant liceal"},
        {"normaprofesional", "Invatamant profesional"}, {"normapostliceal", "Invatamant postliceal"}};
    return forme;
}

void CalculeazaPosturi(const zv::core::Company &c, int principala, std::optional<int> aleasa, bool general)
{
    const QList<FormaInvatamant> &forme = FormeInvatamant();
    // A main form outside the list is drawn to the nearest end, 0 or 5, while an unusable `aleasa`
    // falls back to the main form.
    principala = std::clamp(principala, 0, int(forme.size()) - 1);
    const int forma = aleasa && *aleasa >= 0 && *aleasa < forme.size() ? *aleasa : principala;
    const QString m = QString::fromLatin1(forme[principala].coloana);
    const QString f = QString::fromLatin1(forme[forma].coloana);
    const QString personal = c.table(QStringLiteral("personal"));
    const QString functii = c.table(QStringLiteral("functii"));
    zv::db::Transaction tx(c.db());
    // Must run before the totals: an employee whose shares add up to 0 would have no divisor and
    // drop out of the proportional sums.
    c.db().exec(QStringLiteral("update %1 set %2 = 1 where %3 = 0").arg(personal, m, QString::fromLatin1(kSuma)));
    const std::pair<const char *, const char *> perechi[] = {
        {"totalocupate", "postocupat"}, {"totalplora", "postplora"}, {"totalcumul", "postcumul"}, {"totalvacante", "postvacant"}};
    QStringList set;
    for (const auto &[t, p] : perechi) {
        // With shares of 0.5 in the chosen form and 0.5 in another, 2 posts count as 2 * (0.5 / 1)
        // = 1. The nullif turns a sum of 0 into null, so sum() passes over the row instead of the
        // statement failing on a division by zero.
        const QString termen = general ? QStringLiteral("coalesce(p.%1, 0)").arg(QString::fromLatin1(p))
                                       : QStringLiteral("coalesce(p.%1, 0) * (p.%2 / nullif(%3, 0))")
                                             .arg(QString::fromLatin1(p), f, QString::fromLatin1(kSuma));
        set << QStringLiteral("%1 = %4.null2numeric((select sum(%2) from %3 as p where p.id_functie = f.id))")
                   .arg(QString::fromLatin1(t), termen, personal, c.db().quoteIdentifier(c.schema()));
    }
    // There is no where clause: a job function that lost its last employee is rewritten too,
    // instead of keeping an old total.
    c.db().exec(QStringLiteral("update %1 as f set %2").arg(functii, set.join(QStringLiteral(", "))));
    tx.commit();
}

// An unknown column or a row out of range gives an invalid QVariant, so a misspelt name reads as
// an empty value.
QVariant Randuri::valoare(int rand, const QString &coloana) const
{
    const qsizetype i = coloane.indexOf(coloana);
    return i < 0 || rand < 0 || rand >= randuri.size() ? QVariant() : randuri[rand][i];
}

// Only reads the stored totals, so they are as current as the last CalculeazaPosturi. The inner
// join drops functions without a matching step, the where clause those whose four totals add up to
// 0.
Randuri RanduriPosturi(const zv::core::Company &c)
{
    return citeste(c.db(),
                   QStringLiteral("select f.id as id_functie, f.denumire as den, f.tip, f.ordine, f.studii,"
                                  " (case when f.tip = 1 then t.denumire else ' ' end) as transa,"
                                  " coalesce(f.totalocupate, 0) as totalocupate, coalesce(f.totalplora, 0) as totalplora,"
                                  " coalesce(f.totalcumul, 0) as totalcumul, coalesce(f.totalvacante, 0) as totalvacante,"
                                  " coalesce(f.dud_ref, 0) as dud_ref"
                                  " from %1 as f join %2 as t on f.id_treapta = t.id"
                                  " where (coalesce(f.totalocupate, 0) + coalesce(f.totalplora, 0) + coalesce(f.totalcumul, 0)"
                                  " + coalesce(f.totalvacante, 0)) > 0"
                                  " order by f.tip, f.ordine, den, f.studii, transa")
                       .arg(c.table(QStringLiteral("functii")), c.table(QStringLiteral("trepte_ierarhice"))));
}

// The caller must keep the pointer in a variable: a discarded result destroys the lock at once.
std::unique_ptr<zv::core::BuildLock> BlocheazaStatul(const zv::core::Company &c, const QString &tabel)
{
    return std::make_unique<zv::core::BuildLock>(c, QStringLiteral("Statul de functii"), QStringList{tabel});
}

// The lock lives until the function returns, after the rows are read, so another run under the
// same lock cannot change the totals between computing and reading.
Randuri PosturiCalculate(const zv::core::Company &c, int principala, std::optional<int> aleasa, bool general)
{
    const std::unique_ptr<zv::core::BuildLock> lock = BlocheazaStatul(c, QStringLiteral("functii"));
    CalculeazaPosturi(c, principala, aleasa, general);
    return RanduriPosturi(c);
}

Randuri RanduriInvatamant(const zv::core::Company &c, bool doarNedidactic)
{
    return citeste(c.db(),
                   QStringLiteral("select * from %1.stat_functii_invatamant($1, $2)%2"
                                  " order by tip_personal, ordine, functie, nume, prenume")
                       .arg(c.db().quoteIdentifier(c.schema()),
                            doarNedidactic ? QStringLiteral(" where tipcadru = 3") : QString()),
                   {c.luna(), c.anul()});
}

// September 2011 gives "2011-2012", August 2011 still "2010-2011".
QString AnScolar(int luna, int anul)
{
    const int inceput = luna >= 9 ? anul : anul - 1;
    return QStringLiteral("%1-%2").arg(inceput).arg(inceput + 1);
}

Randuri RanduriInspectorat(const zv::core::Company &c)
{
    return citeste(c.db(),
                   QStringLiteral("select * from %1.statinspectorat($1, $2) where idsectie in (select id from %2 where selectat)")
                       .arg(c.db().quoteIdentifier(c.schema()), c.table(QStringLiteral("sectii"))),
                   {c.luna(), c.anul()});
}

// Adds eleven columns over all rows against `nouabaza`; a column that the annex lacks reads as
// empty and counts as nothing.
std::optional<Decimal> ProcentAlteDrepturi(const Randuri &a)
{
    Decimal alte, baza;
    for (int i = 0; i < a.count(); ++i) {
        for (const char *col : {"nouldoctor", "noileconditii", "nouazona", "nouadirig", "noulsimultan", "nouaviza",
                                "noulcalculator", "noulspecial", "nouapedag", "sporuriafara", "noulmerit"})
            alte += dec(a.valoare(i, QString::fromLatin1(col)).toString());
        baza += dec(a.valoare(i, QStringLiteral("nouabaza")).toString());
    }
    if (baza.isZero())
        return std::nullopt;
    // Multiplying first keeps the two decimals in the percentage: 150 against 1200 gives 15000 /
    // 1200 = 12.50.
    return (alte * Decimal(100)).divide(baza, 2);
}

// Clears every type, because ScrieTotaluriSporuri later overwrites only the types it is given.
void ReseteazaSporuri(const zv::core::Company &c)
{
    zv::db::Transaction tx(c.db());
    c.db().exec(QStringLiteral("update %1 set selectat = false, total = 0").arg(c.table(QStringLiteral("sporuri"))));
    tx.commit();
}

StatSpitale CitesteStatSpitale(const zv::core::Company &c)
{
    StatSpitale s;
    zv::db::PgConnection &db = c.db();
    const zv::db::PgResult t =
        db.exec(QStringLiteral("select id, denumire, coalesce(selectat, false) from %1 order by denumire, id")
                    .arg(c.table(QStringLiteral("sporuri"))));
    for (int i = 0; i < t.rowCount(); ++i)
        s.tipuri << TipSpor{t.text(i, 0).toLongLong(), t.text(i, 1), t.text(i, 2) == QLatin1String("t")};

    const QString schema = db.quoteIdentifier(c.schema());
    // The inner joins leave out employees without a job function or without a pay row in the
    // month. The studies come from subselects limited to one row, since a join would repeat an
    // employee who has several.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select sect.id, sect.denumire, pers.nume || ' ' || coalesce(pers.prenume, ''), funct.denumire,"
                       " funct.gradatia, dud.tarifar, pers.id,"
                       " (select st.nume from %1.studii st where st.idpers = pers.id order by st.idpers limit 1),"
                       " (select st.specializare from %1.studii st where st.idpers = pers.id order by st.idpers limit 1)"
                       " from %1.personal as pers join %1.functii as funct on pers.id_functie = funct.id"
                       " join %1.salarizare as dud on dud.idpers = pers.id and dud.luna = $1 and dud.anul = $2"
                       " join %1.sectii as sect on sect.id = pers.idsectie and sect.tip > 0"
                       " order by sect.id, pers.nume, pers.prenume, pers.id")
            .arg(schema),
        {c.luna(), c.anul()});
    // Maps an employee's id to his position in `s.randuri`; a position stays valid while the list
    // grows, which a pointer to an element would not.
    QHash<qlonglong, int> dupaId;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandSpital x;
        x.idsectie = r.text(i, 0).toLongLong();
        x.sectie = r.text(i, 1);
        x.nume = r.text(i, 2);
        x.functie = r.text(i, 3);
        x.gradatia = r.value(i, 4);
        // Half-even rounding to whole numbers: 2500.5 becomes 2500 and 2501.5 becomes 2502.
        x.tarifar = dec(r.text(i, 5)).round(0, zv::rtl::RoundingMode::HalfEven);
        x.studii = r.text(i, 7);
        x.specializare = r.text(i, 8);
        dupaId.insert(r.text(i, 6).toLongLong(), int(s.randuri.size()));
        s.randuri << x;
    }
    // The allowances of all of them at once, as the pay sheet counts them.
    const zv::db::PgResult a = db.exec(
        QStringLiteral("select s.idpers, z.idspor, z.procent, z.modcalcul, z.nrore, %1.zv_r(z.sumastat)"
                       " from %1.salarizare s join %1.personal p on p.id = s.idpers"
                       " left join %1.parametri pr on pr.luna = $1 and pr.anul = $2"
                       " cross join lateral %1.zv_sporuri($1, $2, s.idpers, coalesce(s.orelucrate, 0),"
                       "   coalesce(pr.zilelucratoare, 0) * coalesce(p.orepezi, 8), coalesce(s.tarifar, 0),"
                       "   coalesce(s.baza2009, 0)) z"
                       " where s.luna = $1 and s.anul = $2")
            .arg(schema),
        {c.luna(), c.anul()});
    // The statement covers the month's pay rows without regard to section, so employees who are
    // not in the list above are skipped here.
    for (int i = 0; i < a.rowCount(); ++i) {
        const auto it = dupaId.constFind(a.text(i, 0).toLongLong());
        if (it == dupaId.constEnd())
            continue;
        SumaSpor v;
        v.procent = dec(a.text(i, 2)).round(0, zv::rtl::RoundingMode::HalfEven);
        v.modcalcul = a.text(i, 3).toInt();
        v.nrore = dec(a.text(i, 4));
        v.suma = dec(a.text(i, 5)).round(0, zv::rtl::RoundingMode::HalfEven);
        // An employee can have several rows of one type: the amounts are added and the other
        // fields come from the last row read, so 100 and then 50 leave 150. The earlier amount has
        // to be saved before the slot is overwritten.
        SumaSpor &slot = s.randuri[*it].sporuri[a.text(i, 1).toLongLong()];
        const Decimal inainte = slot.suma;
        slot = v;
        slot.suma += inainte;
    }
    return s;
}

void ScrieTotaluriSporuri(const zv::core::Company &c, const QMap<qlonglong, Decimal> &totaluri)
{
    zv::db::Transaction tx(c.db());
    const QString sql = QStringLiteral("update %1 set total = $2 where id = $1").arg(c.table(QStringLiteral("sporuri")));
    // The amount is passed as text, so it does not go through a binary floating-point number on
    // its way to the server.
    for (auto it = totaluri.constBegin(); it != totaluri.constEnd(); ++it)
        c.db().exec(sql, {it.key(), it.value().toString()});
    tx.commit();
}

QString MesajFaraGrila()
{
    return QStringLiteral("Nu este instalat niciun script de grila pentru scoli (elementul scoli din update.xml este gol).");
}

QString IncarcaGrila(const zv::core::Company &c, const QString &updateXml)
{
    const QString eroare = QStringLiteral("A intervenit o eroare in update scoli");
    QFile file(updateXml);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return eroare + QStringLiteral("\n") + updateXml;
    // firstChildElement on a null element gives a null element again, so a level missing anywhere
    // on the path ends in the isNull test below.
    const QDomElement scoli =
        doc.documentElement().firstChildElement(QStringLiteral("sql")).firstChildElement(QStringLiteral("postgresql"))
            .firstChildElement(QStringLiteral("scoli"));
    const QString script = scoli.text();
    if (scoli.isNull() || script.trimmed().isEmpty())
        return MesajFaraGrila();
    // A COMMIT inside the script would end the transaction opened below, and what ran before it
    // could no longer be undone with the rest. A script with such a statement is therefore refused
    // before any of it runs.
    const QString control = zv::core::transactionControlStatement(script);
    if (!control.isEmpty())
        return eroare + QStringLiteral("\n") + control;
    try {
        zv::db::Transaction tx(c.db());
        c.db().exec(zv::schema::substituteSchema(script, c.schema()));
        tx.commit();
    } catch (const zv::db::DbError &e) {
        // Database errors become a message for the user; the commit was not reached.
        return eroare + QStringLiteral("\n") + e.message();
    }
    return {};
}

} // namespace zv::documents

namespace zv::documents::rules {

// A data set that is already open is left as it is, not reloaded.
void deschideSporurileStatului(const QObject &dm)
{
    zv::data::DataSet &t = zv::core::dataSet(dm, QStringLiteral("tSporuri"));
    if (!t.isActive())
        t.open();
}

} // namespace zv::documents::rules
