/*
 * Carries one earlier month's payroll results from another schema of the same company into this
 * schema's pay rows and calculation bases. takeOverEarlierMonth checks the source, reads the
 * working month's minimum wage and working days, runs the source's calcul_stat and decodes the
 * whole result into SourceRow values. After that it opens a transaction and writes person by
 * person, first the pay row, then the base with figures from earlierMonthFigures. Pay rows are
 * keyed by the source month, while the wage and days behind the base come from the working month.
 */
#include "lunaprecedenta.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace zv::imports {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

qint64 cut(const Decimal &d)
{
    qint64 m = d.mantissa();
    for (int i = 0; i < d.scale(); ++i)
        m /= 10;
    return m;
}

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

/// A result value read as a whole number: a half goes to the even neighbour; null is 0.
qint64 whole(const zv::db::PgResult &r, int row, int column, qint64 idpers)
{
    if (r.isNull(row, column))
        return 0;
    try {
        // Rounding to no decimals leaves scale 0, so the mantissa is the number itself: "2.5"
        // gives 2 and "3.5" gives 4.
        return Decimal::fromString(r.text(row, column)).round(0, RoundingMode::HalfEven).mantissa();
    } catch (const std::exception &) {
        throw failure(QStringLiteral("Valoarea \"%1\" din coloana %2 a persoanei cu id %3 nu este un numar.")
                          .arg(r.text(row, column), r.columnName(column))
                          .arg(idpers));
    }
}

// One decoded result row, held until the write phase. The entries of `copied` follow the order of
// copiedColumns, nulls included, because the statements bind them by position.
struct SourceRow {
    qint64 idpers = 0;
    EarlierMonthRow figures;
    qint64 spor1 = 0, spor2 = 0, ore = 0, salbaza = 0, pensie = 0, bazaco = 0;
    QVariantList copied;
};

} // namespace

std::optional<EarlierMonthFigures> earlierMonthFigures(const EarlierMonthRow &row, const Decimal &salminim, int zilelucratoare)
{
    // Both divisors are checked before any division. The takeover has already refused zero working
    // days, so there an empty result means zero hours per day.
    if (row.orepezi.isZero() || zilelucratoare == 0)
        return std::nullopt;
    EarlierMonthFigures f;
    // Only full days count: 150 worked and 6 leave hours at 8 a day give 19.5, cut to 19, and 2
    // days in row.zile make 21.
    f.zile = cut(Decimal(row.orelucrate + row.oreInvoire).divide(row.orepezi, 9, RoundingMode::HalfEven)) + row.zile;
    const Decimal z(zilelucratoare);
    // The added 0.5 turns the cut into rounding: 5 days at a wage of 3700 over 21 working days
    // give 880.95, then 881.45, so 881.
    f.crestere = cut((Decimal(row.zileCrestereCopil) * salminim).divide(z, 9, RoundingMode::HalfEven) + Decimal::fromString(u"0.5"));
    f.brut = row.salbrut;
    // The daily ceiling is twelve minimum wages over the working days, 2114.285714286 for 3700 and
    // 21. The daily gross is a whole-number quotient, so 44410 / 21 counts as 2114 and the gross
    // stays. A gross of 63000 gives 3000 and is replaced by the counted days times the ceiling,
    // 44400 for 21 days, which is why f.zile is set first.
    const Decimal plafon = (Decimal(12) * salminim).divide(z, 9, RoundingMode::HalfEven);
    if (Decimal(row.salbrut / zilelucratoare) > plafon)
        f.brut = cut(Decimal(f.zile) * plafon + Decimal::fromString(u"0.5"));
    return f;
}

int monthsBack(int luna, int anul, int lunaSursa, int anulSursa)
{
    // Counting years as twelve months spans the turn of the year: from January 2024 back to
    // November 2023 is 24289 - 24287 = 2. A later source month gives a negative number.
    return (anul * 12 + luna) - (anulSursa * 12 + lunaSursa);
}

EarlierMonthOutcome takeOverEarlierMonth(const zv::core::Company &company, const zv::core::CompanyPeriod &source)
{
    zv::db::PgConnection &db = company.db();
    QString schema;
    try {
        schema = zv::core::checkedSchemaName(source.id, source.nume);
    } catch (const std::invalid_argument &) {
        throw failure(QStringLiteral("\"%1\" nu este schema unei firme.").arg(source.nume));
    }
    // Persons are matched by id alone further down, so results of another company would land on
    // unrelated people.
    if (schema == company.schema() || !zv::core::sameCompany(db, company.schema(), schema))
        throw failure(QStringLiteral("Schema %1 nu este o luna a aceleiasi firme (alt cod fiscal).").arg(schema));
    const int L = source.luna, A = source.anul;
    if (monthsBack(company.luna(), company.anul(), L, A) <= 0)
        throw failure(QStringLiteral("Luna %1/%2 a schemei %3 nu este anterioara lunii de lucru.").arg(L).arg(A).arg(schema));

    const zv::db::PgResult p = db.exec(QStringLiteral("select salminim, zilelucratoare from %1 where luna = $1 and anul = $2")
                                           .arg(company.table(QStringLiteral("parametri"))),
                                       {company.luna(), company.anul()});
    // A missing parameter row and a null day count both become 0 and stop below, so the wage can
    // then be read from row 0 without another count check.
    const int Z = p.rowCount() > 0 && !p.isNull(0, 1) ? p.text(0, 1).toInt() : 0;
    if (Z == 0)
        throw failure(QStringLiteral("Luna de lucru nu are completat numarul de zile lucratoare."));
    const Decimal W = p.isNull(0, 0) ? Decimal() : Decimal::fromString(p.text(0, 0));

    const zv::db::PgResult r =
        db.exec(QStringLiteral("select * from %1.calcul_stat(0, $1, $2, 0, 0, 1)").arg(db.quoteIdentifier(schema)), {L, A});

    // the pay-row columns that take a result column of the same name (the key, the person and
    // the period are set by the takeover; five columns take results of other names)
    QSet<QString> payColumns;
    const zv::db::PgResult cols = db.exec(QStringLiteral("select column_name from information_schema.columns"
                                                         " where table_schema = $1 and table_name = 'salarizare'"),
                                          {company.schema()});
    for (int i = 0; i < cols.rowCount(); ++i)
        payColumns.insert(cols.text(i, 0));
    static const QStringList kOwn = {QStringLiteral("id"), QStringLiteral("idpers"), QStringLiteral("luna"), QStringLiteral("anul"),
                                     QStringLiteral("spor1"), QStringLiteral("spor2"), QStringLiteral("sumaoresuplimentare"),
                                     QStringLiteral("salbaza"), QStringLiteral("pensiiocupationale")};
    // The two lists grow together. A name is taken once, at its first occurrence, since PostgreSQL
    // refuses an update that assigns one column twice.
    QList<int> copiedColumns;
    QStringList copiedNames;
    for (int c = 1; c < r.columnCount(); ++c)
        if (payColumns.contains(r.columnName(c)) && !kOwn.contains(r.columnName(c)) && !copiedNames.contains(r.columnName(c))) {
            copiedColumns << c;
            copiedNames << r.columnName(c);
        }

    // every value decoded before anything is written
    const auto col = [&r, &schema](const char *name) {
        const int c = r.columnIndex(QString::fromLatin1(name));
        if (c < 0)
            throw failure(QStringLiteral("Rezultatul calcul_stat din schema %1 nu are coloana %2.").arg(schema, QString::fromLatin1(name)));
        return c;
    };
    // Looked up before the loop, so a result without this column fails even when it has no rows.
    const int cId = col("idpers");
    std::vector<SourceRow> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        SourceRow s;
        s.idpers = r.text(i, cId).toLongLong();
        const auto w = [&](const char *name) { return whole(r, i, col(name), s.idpers); };
        s.spor1 = w("sporuri1");
        s.spor2 = w("sporuri2");
        s.ore = w("sumaoresuplim");
        s.salbaza = w("salbazalucrat");
        s.pensie = w("pensieocupationala");
        s.bazaco = w("bazaco");
        s.figures.orelucrate = w("orelucrate");
        s.figures.oreInvoire = w("ore_invoire_retribuite");
        // Hours per day keep their decimals, unlike the figures read through whole(): 7.5 would
        // become 8 and change the day count.
        const int cOre = col("orepezi");
        try {
            s.figures.orepezi = r.isNull(i, cOre) ? Decimal() : Decimal::fromString(r.text(i, cOre));
        } catch (const std::exception &) {
            throw failure(QStringLiteral("Valoarea \"%1\" din coloana orepezi a persoanei cu id %2 nu este un numar.")
                              .arg(r.text(i, cOre))
                              .arg(s.idpers));
        }
        s.figures.zileCrestereCopil = w("zile_crestere_copil");
        s.figures.zile = w("zileco") + w("zilecmu") + w("zilecmbfunass") + w("zilecmfambp") + w("zilecmriscu") + w("zlp") +
                         s.figures.zileCrestereCopil;
        s.figures.salbrut = w("salbrut");
        for (int c : copiedColumns)
            s.copied << (r.isNull(i, c) ? QVariant() : QVariant(r.text(i, c)));
        rows.push_back(std::move(s));
    }

    const QString sal = company.table(QStringLiteral("salarizare"));
    const QString baza = company.table(QStringLiteral("bazacalcul"));
    QStringList sets;
    QStringList insertColumns{QStringLiteral("idpers"), QStringLiteral("luna"), QStringLiteral("anul")};
    QStringList insertValues{QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3")};
    QStringList names = copiedNames;
    // These five go last, in the order in which the write loop appends their values. With two
    // copied columns at $4 and $5, spor1 is $6 and pensiiocupationale $10.
    names << QStringLiteral("spor1") << QStringLiteral("spor2") << QStringLiteral("sumaoresuplimentare") << QStringLiteral("salbaza")
          << QStringLiteral("pensiiocupationale");
    for (int k = 0; k < names.size(); ++k) {
        const QString q = db.quoteIdentifier(names.at(k));
        sets << QStringLiteral("%1 = $%2").arg(q).arg(k + 4);
        insertColumns << q;
        insertValues << QStringLiteral("$%1").arg(k + 4);
    }
    const QString update = QStringLiteral("update %1 set %2 where idpers = $1 and luna = $2 and anul = $3").arg(sal, sets.join(QStringLiteral(", ")));
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(sal, insertColumns.join(QStringLiteral(", ")), insertValues.join(QStringLiteral(", ")));
    const QString person = QStringLiteral("select count(*) from %1 where id = $1").arg(company.table(QStringLiteral("personal")));
    // The CASE gives the number of the first slot holding the source month and year, or null when
    // none does. The lowest id decides between several base rows of a person.
    QStringList slotCases;
    for (int k = 1; k <= 12; ++k)
        slotCases << QStringLiteral("when luna%1 = $2 and anul%1 = $3 then %1").arg(k);
    const QString slotQuery =
        QStringLiteral("select id, case %1 end from %2 where idpers = $1 order by id limit 1").arg(slotCases.join(QLatin1Char(' ')), baza);
    const int D = monthsBack(company.luna(), company.anul(), L, A);

    EarlierMonthOutcome outcome;
    outcome.rows = int(rows.size());
    zv::db::Transaction tx(db);
    // a takeover writes the earlier, closed months of the company's history: the owner's function
    // marks the transaction (an administrator's)
    db.exec(QStringLiteral("select %1('preluare')").arg(company.table(QStringLiteral("zv_permite_luna_inchisa"))));
    for (const SourceRow &s : rows) {
        QVariantList values{s.idpers, L, A};
        values << s.copied << s.spor1 << s.spor2 << s.ore << s.salbaza << s.pensie;
        // When no pay row exists, one is inserted only if the person is in this company's
        // personnel; for an unknown id nothing is written and payRows stays as it is.
        if (db.exec(update, values).affectedRows() > 0) {
            ++outcome.payRows;
        } else if (db.scalar(person, {s.idpers}).toLongLong() > 0) {
            db.exec(insert, values);
            ++outcome.payRows;
        }
        // without the hours of a day the month's days, and so its sick-leave base, are unknown:
        // the pay row is taken over all the same, the base is left as it is
        const std::optional<EarlierMonthFigures> f = earlierMonthFigures(s.figures, W, Z);
        if (!f) {
            ++outcome.skipped;
            continue;
        }
        const zv::db::PgResult slot = db.exec(slotQuery, {s.idpers, L, A});
        const int K = slot.rowCount() > 0 && !slot.isNull(0, 1) ? slot.text(0, 1).toInt() : 0;
        if (K == 0)
            continue;
        // Slot numbers become part of the column names: K = 12 writes bazacm12, zl12 and zc12. The
        // holiday slots go by distance instead, so a source two months back also fills bazaco2 and
        // zco2, and one more than three months back leaves them alone.
        QString text = QStringLiteral("update %1 set bazacm%2 = $2, zl%2 = $3, zc%2 = $4").arg(baza).arg(K);
        QVariantList args{slot.text(0, 0).toLongLong(), f->brut + f->crestere, Z, f->zile};
        if (D >= 1 && D <= 3) {
            text += QStringLiteral(", bazaco%1 = $5, zco%1 = $6").arg(D);
            args << s.bazaco << Z;
        }
        db.exec(text + QStringLiteral(" where id = $1"), args);
        ++outcome.bases;
    }
    tx.commit();
    return outcome;
}

} // namespace zv::imports
