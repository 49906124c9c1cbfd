/*
 * Changes the open company's tables mostly through SQL sent straight to its connection, with table
 * names resolved by company.table(). The multi-step jobs open a transaction there and commit as
 * their last database step, so other sessions see either the old state or the finished one. Two
 * helpers compute without touching the database: coloaneDeCompletat picks columns of the kind
 * completeazaNule takes, and cotePastrate decides the shares normalizeazaNote stores. Data sets
 * already open don't follow such direct changes by themselves; redeschideSporuri reads the three
 * bonus tables again.
 */
#include "integritate.h"

#include <corespondente.h>
#include <tablecolumns.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QHash>
#include <udm.h>
#include <dataset.h>

namespace zv::admin {

using zv::core::Company;
using zv::data::FieldType;
using zv::rtl::Decimal;

// Starts at index 1, so the first field is left out whatever its type, and a list of one field or
// none gives an empty result. "id" is looked for anywhere in the name: an integer field idpers is
// skipped, one named luna is taken.
QStringList coloaneDeCompletat(const QList<CampSetDate> &campuri)
{
    QStringList coloane;
    for (qsizetype i = 1; i < campuri.size(); ++i) {
        const auto &[name, type] = campuri[i];
        if ((type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float) &&
            !name.contains(QLatin1String("id")))
            coloane << name;
    }
    return coloane;
}

QStringList completeazaNule(const Company &company, const QStringList &tables, const QStringList &coloane)
{
    zv::db::PgConnection &db = company.db();
    // Runs parallel to tables: entry i holds the column names of tables[i], read once here rather
    // than again for each column.
    QList<QStringList> columnsOf;
    for (const QString &t : tables) {
        QStringList names;
        for (const zv::core::TableColumn &c : zv::core::tableColumns(company, t))
            names << c.name;
        columnsOf << names;
    }
    QStringList filled;
    zv::db::Transaction tx(db);
    for (const QString &column : coloane) {
        for (qsizetype i = 0; i < tables.size(); ++i) {
            if (!columnsOf[i].contains(column))
                continue;
            // A column name can't be sent as a query parameter, so it goes into the text as a
            // quoted identifier.
            const QString c = db.quoteIdentifier(column);
            db.exec(QStringLiteral("update %1 set %2 = 0 where %2 is null").arg(company.table(tables[i]), c));
            filled << column;
            // The order of tables decides: when two of them have the column, the second keeps its
            // nulls.
            break;
        }
    }
    tx.commit();
    return filled;
}

// Example: 60, 30, 20 gives 60, 30, 10, because 90 + 20 passes 100 and the third share becomes 100
// - 90. With 60, 40, 10 the total is 100 before the third share, so two entries come back. The
// result keeps the input's order from its start, which lets normalizeazaNote match shares to rows
// by index.
QList<Decimal> cotePastrate(const QList<Decimal> &cote)
{
    QList<Decimal> kept;
    Decimal total;
    for (const Decimal &c : cote) {
        if (total >= Decimal(100))
            break;
        Decimal p = c;
        if (total + p > Decimal(100))
            p = Decimal(100) - total;
        kept << p;
        total += p;
    }
    return kept;
}

void normalizeazaNote(const Company &company)
{
    zv::db::PgConnection &db = company.db();
    const QString note = company.table(QStringLiteral("persoane_note"));
    zv::db::Transaction tx(db);
    // Ordering by idpers keeps an employee's rows together, as the grouping loop needs, and id
    // settles which shares come first. "for update" locks the rows until the commit, so no other
    // session changes a share between this read and the writes.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select id, idpers, coalesce(procent, 0)::float8 from %1 order by idpers, id for update").arg(note));
    int i = 0;
    while (i < r.rowCount()) {
        const QString idpers = r.text(i, 1);
        QList<qlonglong> ids;
        QList<Decimal> stored;
        // Advances the outer index, so the outer loop resumes at the next employee's first row;
        // ids and stored stay the same length.
        for (; i < r.rowCount() && r.text(i, 1) == idpers; ++i) {
            ids << r.text(i, 0).toLongLong();
            stored << Decimal::fromDouble(r.value(i, 2).toDouble(), 6);
        }
        const QList<Decimal> cote = cotePastrate(stored);
        for (qsizetype k = 0; k < ids.size(); ++k) {
            // Positions past the end of cote are the shares dropped once the total reached 100.
            // Among the rest, a share differs from its stored value when it was cut, and that one
            // is written.
            if (k >= cote.size())
                db.exec(QStringLiteral("delete from %1 where id = $1").arg(note), {ids[k]});
            else if (cote[k] != stored[k])
                db.exec(QStringLiteral("update %1 set procent = $1 where id = $2").arg(note), {cote[k].toString(), ids[k]});
        }
    }
    // A null share reads as 0 and is written back as 0.
    db.exec(QStringLiteral("update %1 set procent = 0 where procent is null").arg(note));
    tx.commit();
}

int eliminaDuplicate(const Company &company)
{
    zv::db::PgConnection &db = company.db();
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    zv::db::Transaction tx(db);
    // the duplicates of the year's closed months go too: a repair, not a clerk's save (the owner's
    // function marks the transaction for deleting pay rows)
    db.exec(QStringLiteral("select %1('duplicate')").arg(company.table(QStringLiteral("zv_permite_luna_inchisa"))));
    // Example: rows 4, 9 and 12 of one employee in one month leave row 4. Rows whose idpers isn't
    // in personal stay, and so does a row with a null month: its subquery finds no minimum, and a
    // comparison with null isn't true in SQL.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("delete from %1 s where s.anul = $1 and s.idpers in (select id from %2)"
                       " and s.id <> (select min(f.id) from %1 f where f.anul = s.anul and f.luna = s.luna and f.idpers = s.idpers)")
            .arg(salarizare, company.table(QStringLiteral("personal"))),
        {company.anul()});
    tx.commit();
    return int(r.affectedRows());
}

// Delete and refill share a transaction, so other sessions don't find causale empty in between.
void repuneCausale(const Company &company)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("delete from %1").arg(company.table(QStringLiteral("causale"))));
    db.exec(QStringLiteral("select %1()").arg(company.table(QStringLiteral("causale_implicite"))));
    tx.commit();
}

void stergeDirectoareCumul(const Company &company)
{
    company.db().exec(QStringLiteral("delete from %1").arg(company.table(QStringLiteral("directoare"))));
}

bool schemaInvatamantMai2011(const zv::core::CifreLege &cifre, int tipsalarizare, int luna, int anul)
{
    // regula takes the year before the month, the reverse of this function's parameters, and is
    // asked just for salary type 1.
    return tipsalarizare == 1 && cifre.regula(QStringLiteral("luna_schema_a_doua"), anul, luna);
}

// Sets up two levels. The conduc, merit and special bonuses form baza1, on which dirig and
// stabilitate are calculated; those five together form sal.baza, the base of the vechime, stii,
// peri, pedag and simul bonuses.
void configureazaSporuriInvatamant(const Company &company)
{
    zv::db::PgConnection &db = company.db();
    const QString sporuri = company.table(QStringLiteral("sporuri"));
    const QString baze = company.table(QStringLiteral("bazesporuri"));
    const QString bazeLa = company.table(QStringLiteral("bazelasporuri"));
    const QString byWord = QStringLiteral("strpos(upper(denumire), upper($1)) > 0");
    zv::db::Transaction tx(db);
    for (const char *word : {"conduc", "rural", "zona", "merit", "special"})
        db.exec(QStringLiteral("update %1 set idbazacalcul = null where %2").arg(sporuri, byWord), {QString::fromLatin1(word)});
    // The clearing above reaches every bonus with the word in its name; here a word stands for one
    // bonus, the one with the lowest id, and 0 marks a word without a match.
    QHash<QString, qlonglong> found;
    for (const char *word : {"conduc", "merit", "special", "dirig", "stabilitate"}) {
        const QVariant id = db.scalar(QStringLiteral("select id from %1 where %2 order by id limit 1").arg(sporuri, byWord),
                                      {QString::fromLatin1(word)});
        found.insert(QString::fromLatin1(word), id.isValid() ? id.toLongLong() : 0);
    }
    const auto base = [&](const char *name) {
        return db.scalar(QStringLiteral("insert into %1 (denumire) values ($1) returning id").arg(baze), {QString::fromLatin1(name)})
            .toLongLong();
    };
    const qlonglong baza1 = base("baza1");
    const qlonglong salBaza = base("sal.baza");
    const auto include = [&](qlonglong idbaza, const char *word, const char *label) {
        db.exec(QStringLiteral("insert into %1 (idbaza, idspor, denumire) values ($1, $2, $3)").arg(bazeLa),
                {idbaza, found.value(QString::fromLatin1(word)), QString::fromLatin1(label)});
    };
    include(baza1, "conduc", "Conducere");
    include(baza1, "merit", "Merit");
    include(baza1, "special", "Special");
    for (const char *word : {"dirig", "stabilitate"})
        db.exec(QStringLiteral("update %1 set idbazacalcul = $1 where id = $2").arg(sporuri),
                {baza1, found.value(QString::fromLatin1(word))});
    include(salBaza, "conduc", "Conducere");
    include(salBaza, "merit", "Merit");
    include(salBaza, "special", "Special");
    include(salBaza, "dirig", "Dirigentie");
    include(salBaza, "stabilitate", "Stabilitate");
    // Runs after the update by id, so a bonus fitting both sets of words ends on sal.baza. The
    // base is $1 here and the word $2, hence the condition written out instead of byWord.
    for (const char *word : {"vechime", "stii", "peri", "pedag", "simul"})
        db.exec(QStringLiteral("update %1 set idbazacalcul = $1 where strpos(upper(denumire), upper($2)) > 0").arg(sporuri),
                {salBaza, QString::fromLatin1(word)});
    tx.commit();
}

namespace rules {

void redeschideSporuri(Tdm &dm)
{
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm.tSporuri), static_cast<zv::data::DataSet *>(&dm.tBazeLaSporuri),
                                 static_cast<zv::data::DataSet *>(&dm.tBazeSporuri)}) {
        d->close();
        d->open();
    }
}

} // namespace rules

} // namespace zv::admin
