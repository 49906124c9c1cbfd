/*
 * Takes one month's piecework records from min.dbf into the company's pay rows. CitesteMinDbf
 * reads and filters the file; PreiaMin then finds each record's person, gathers hours and base
 * salary, has CalculeazaAcord work out the figures and updates the pay row. Amounts stay Decimal
 * until RotunjireAcord turns them into whole numbers, and the point at which each is rounded
 * affects the result.
 */
#include "preluaremin.h"

#include <company.h>
#include <dbftable.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <stdexcept>

namespace zv::imports {

using zv::rtl::Decimal;

namespace {

Decimal dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// A missing column and a null both give zero, so callers cannot tell them from a stored 0.
Decimal decimalOf(const zv::db::PgResult &r, int row, const char *column)
{
    const int c = r.columnIndex(QString::fromLatin1(column));
    return c < 0 || r.isNull(row, c) ? Decimal() : Decimal::fromString(r.text(row, c));
}

/// a / b with enough decimals for the rounding that follows.
Decimal quotient(const Decimal &a, const Decimal &b)
{
    return a.divide(b, 6);
}

} // namespace

QList<InregistrareMin> CitesteMinDbf(const QString &folder, int luna, int anul)
{
    zv::dbase::DbfTable t;
    t.setDatabaseName(folder);
    t.setTableName(QStringLiteral("min.dbf"));
    try {
        t.open();
    } catch (const std::exception &) {
        throw std::runtime_error("Nu gasesc min.dbf!");
    }
    // Without these two fields the records of other months could not be told apart, so the import
    // stops before reading any.
    if (!t.findField(QStringLiteral("luna")) || !t.findField(QStringLiteral("anul")))
        throw std::runtime_error("Fisierul min.dbf nu are campurile luna si anul: nu se poate alege luna de lucru, "
                                 "nimic nu a fost preluat.");
    // Fields read through this are optional: an absent or null one counts as zero.
    const auto decimalField = [&t](const char *name) {
        const zv::data::Field *f = t.findField(QString::fromLatin1(name));
        return !f || f->isNull() ? Decimal() : f->asDecimal();
    };
    QList<InregistrareMin> out;
    for (t.first(); !t.eof(); t.next()) {
        if (t[QStringLiteral("luna")].asInteger() != luna || t[QStringLiteral("anul")].asInteger() != anul)
            continue;
        InregistrareMin r;
        r.marca = t[QStringLiteral("marca")].asString().trimmed();
        r.minAcord = decimalField("min_acord");
        r.minRegie = decimalField("min_regie");
        r.randament = decimalField("randament");
        r.valminac = RotunjireAcord(decimalField("valminac"));
        r.minNorm = RotunjireAcord(decimalField("min_norm"));
        out << r;
    }
    t.close();
    return out;
}

qlonglong RotunjireAcord(const Decimal &value)
{
    const Decimal v = value + dec("0.5");
    qlonglong m = v.mantissa();
    for (int k = v.scale(); k > 0; --k)
        m /= 10;
    return m;
}

qlonglong BonusRandament(const zv::core::CifreLege &cifre, qlonglong s, const Decimal &y, int luna, int anul, const Decimal &prag,
                         bool dublu, int normaprescolar)
{
    const Decimal S = Decimal::fromString(QString::number(s));
    if (!cifre.regula(QStringLiteral("bonus_randament_trepte"), anul, luna)) {
        // A yield equal to `prag` earns nothing; it has to be above it.
        if (!(prag < y))
            return 0;
        // Rounded before doubling: for 1005 the tenth is 100.5, rounded to 101, and the double is
        // 202, not 201.
        const qlonglong b = RotunjireAcord(S * dec("0.1"));
        return dublu ? 2 * b : b;
    }
    // The stepped rule ignores `prag` and `dublu`. Each lower bound belongs to its step: 80 gives
    // 0.1, 90 gives 0.2 and 100 gives 0.3, or 0.1, 0.15 and 0.2 when `normaprescolar` is 1.
    const bool prescolar = normaprescolar == 1;
    Decimal f;
    if (y < dec("80"))
        return 0;
    if (y < dec("90"))
        f = dec("0.1");
    else if (y < dec("100"))
        f = prescolar ? dec("0.15") : dec("0.2");
    else
        f = prescolar ? dec("0.2") : dec("0.3");
    return RotunjireAcord(S * f);
}

// Needs `orepezi` and `zileLucratoare` other than zero, as both are divided by; PreiaMin makes
// sure of that before calling.
RezultatAcord CalculeazaAcord(const zv::core::CifreLege &cifre, const InregistrareMin &r, const DateAcord &d, int zileLucratoare,
                              const Decimal &prag, int luna, int anul, bool calculRandament)
{
    RezultatAcord out;
    out.minAcord = r.minAcord;
    out.minRegie = r.minRegie;
    // Twenty minutes for each `orepezi` hours worked outside `orelucrateRegie`: with 168 hours, 8
    // of them regie, and 8 a day, 160 * 20 / 8 = 400.
    out.minPauza = RotunjireAcord(quotient((d.orelucrate - d.orelucrateRegie) * dec("20"), d.orepezi));
    out.randament = r.randament;
    if (calculRandament) {
        const Decimal v = d.orePrezenta.value_or(Decimal());
        // Zero or unknown attendance would mean dividing by zero, so the earlier yield is kept.
        // Otherwise 9200 minutes over 160 hours give 920000 / 9200 = 100.
        out.randament = v == Decimal() ? d.randamentAnterior : quotient(r.minAcord * dec("100"), v * dec("57.5")).round(2);
    }
    const Decimal salbaza = Decimal::fromString(QString::number(d.salbaza));
    // The month's working minutes, such as 8 * 21 * 60 = 10080. With a salary of 2100, 480 regie
    // minutes are worth 100 and 400 pause minutes 83.33, rounded to 83; each part is rounded
    // before the sum.
    const Decimal divisor = d.orepezi * Decimal::fromString(QString::number(zileLucratoare)) * dec("60");
    const qlonglong a = RotunjireAcord(quotient(r.minRegie * salbaza, divisor));
    const qlonglong b = RotunjireAcord(quotient(Decimal::fromString(QString::number(out.minPauza)) * salbaza, divisor));
    // The step is chosen by the yield read from the file, also when `out.randament` was calculated
    // above.
    out.bonus = BonusRandament(cifre, r.valminac + a + b, r.randament, luna, anul, prag, d.bonusDublu, d.normaprescolar);
    out.sumagarda1 = r.minNorm;
    out.valMinAcord = r.valminac;
    return out;
}

RezultatPreluareMin PreiaMin(const zv::core::Company &c, const QList<InregistrareMin> &records, bool calculRandament)
{
    zv::db::PgConnection &db = c.db();
    const zv::db::PgResult p = db.exec(QStringLiteral("select coalesce(zilelucratoare, 0), coalesce(prag_randament, 0) from %1"
                                                      " where luna = $1 and anul = $2 order by id limit 1")
                                           .arg(c.table(QStringLiteral("parametri"))),
                                       {c.luna(), c.anul()});
    // A missing row, a null and a 0 all end in the same error. Past this check a row is known to
    // exist, so reading `prag` from it is valid.
    const int zile = p.rowCount() > 0 ? p.text(0, 0).toInt() : 0;
    if (zile == 0)
        throw std::runtime_error("Trebuie sa stabiliti mai intai norma lunii!");
    const Decimal prag = Decimal::fromString(p.text(0, 1));
    const zv::core::CifreLege cifre = zv::core::CifreLege::citeste(c);
    // `p.id` and `s.id` share the column name "id", so they are read by position, 0 and 6;
    // reordering the select list breaks those reads. The join also leaves out people without a pay
    // row this month.
    const QString person = QStringLiteral("select p.id, p.nume, p.prenume, p.orepezi, coalesce(p.bonus_dublu, false),"
                                          " coalesce(p.normaprescolar, 0), s.id, s.orelucrate, s.orelucrate_regie, s.randament"
                                          " from %1 p join %2 s on s.idpers = p.id and s.luna = $2 and s.anul = $3"
                                          " where lower(p.marca) = lower($1) order by p.id, s.id limit 1")
                               .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")));
    const QString attendance = QStringLiteral("select coalesce(total_lucrate, 0) + coalesce(suplimneplatite_, 0) from %1"
                                              " where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
                                   .arg(c.table(QStringLiteral("prezenta")));
    const QString base = QStringLiteral("select salbaza from %1(-1, $1, $2, $3, 0, 1) limit 1").arg(c.table(QStringLiteral("calcul_stat")));
    const QString update = QStringLiteral("update %1 set min_acord = $2, min_regie = $3, min_pauza = $4, randament = $5, bonus = $6,"
                                          " sumagarda1 = $7, val_min_acord = $8 where id = $1")
                               .arg(c.table(QStringLiteral("salarizare")));
    RezultatPreluareMin result;
    zv::db::Transaction t(db);
    for (const InregistrareMin &r : records) {
        const zv::db::PgResult e = db.exec(person, {r.marca, c.luna(), c.anul()});
        // Records whose `marca` matches nobody with a pay row are passed over and appear in no
        // result field.
        if (e.rowCount() == 0)
            continue;
        DateAcord d;
        d.orepezi = decimalOf(e, 0, "orepezi");
        // Catches null as well as 0, and keeps the divisions in CalculeazaAcord from meeting a
        // zero. The person is listed by name and the pay row stays untouched.
        if (d.orepezi == Decimal()) {
            result.faraOrePeZi << e.text(0, 1) + QLatin1Char(' ') + e.text(0, 2);
            continue;
        }
        const QVariant idpers = e.text(0, 0).toLongLong();
        // PostgreSQL writes a true boolean as "t" in text form.
        d.bonusDublu = e.text(0, 4) == QLatin1String("t");
        d.normaprescolar = int(RotunjireAcord(Decimal::fromString(e.text(0, 5))) );
        d.orelucrate = decimalOf(e, 0, "orelucrate");
        d.orelucrateRegie = decimalOf(e, 0, "orelucrate_regie");
        d.randamentAnterior = decimalOf(e, 0, "randament");
        if (calculRandament) {
            const zv::db::PgResult a = db.exec(attendance, {idpers, c.luna(), c.anul()});
            // With no attendance row the optional stays empty, and CalculeazaAcord falls back on
            // `randamentAnterior`.
            if (a.rowCount() > 0 && !a.isNull(0, 0))
                d.orePrezenta = Decimal::fromString(a.text(0, 0)).round(6);
        }
        const zv::db::PgResult b = db.exec(base, {c.luna(), c.anul(), idpers});
        d.salbaza = b.rowCount() > 0 && !b.isNull(0, 0) ? RotunjireAcord(Decimal::fromString(b.text(0, 0))) : 0;
        const RezultatAcord v = CalculeazaAcord(cifre, r, d, zile, prag, c.luna(), c.anul(), calculRandament);
        // Decimals travel as text, which keeps their exact digits. Two records for one person both
        // write the same pay row: the later one stands and `scrise` counts both.
        db.exec(update, {e.text(0, 6).toLongLong(), v.minAcord.toString(), v.minRegie.toString(), v.minPauza, v.randament.toString(),
                         v.bonus, v.sumagarda1, v.valMinAcord});
        ++result.scrise;
    }
    // Reached only after the last record, so an exception on the way leaves the whole import
    // uncommitted.
    t.commit();
    return result;
}

} // namespace zv::imports
