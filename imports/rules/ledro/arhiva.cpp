/*
 * Copies payroll figures from a folder of fixed-length record files into the pay rows of a
 * company's database. citesteArhive loads the files, coloaneArhiva turns one person and month into
 * column values, and preiaArhive walks the employees and writes those values in one transaction.
 * An employee reaches the files in two hops: the personnel number picks a personal.dat record, and
 * four key bytes of that record then find the person in the tax sheet and in each month's archive.
 */
#include "arhiva.h"

#include <company.h>

#include <pgconnection.h>

#include <QHash>

namespace zv::imports::ledro {

using records::Fields;
using records::RecordFile;

namespace {

constexpr int kPersonal = 963;
constexpr int kTaxSheet = 1346;
// Code page for Fields; only integers and raw bytes are read in these functions, so no text
// depends on it.
const records::CodePage kBytes;

/// The first record of a file whose four key bytes at `offset` equal `key`.
std::optional<Fields> findByKey(const RecordFile &file, int length, int offset, QByteArrayView key)
{
    for (int i = 0, n = file.count(length); i < n; ++i) {
        const Fields f(file.record(i, length), kBytes);
        // The key is compared as raw bytes, so it is never turned into a number here.
        if (f.raw(offset, 4) == key)
            return f;
    }
    return std::nullopt;
}

} // namespace

ArhiveLedro citesteArhive(const QString &folder, int luni)
{
    ArhiveLedro a{RecordFile::require(folder, QStringLiteral("personal.dat")), RecordFile::require(folder, QStringLiteral("ff1.dat")), {}};
    // Month 3 looks for arhiva03.dat. A month without a file gets no entry in the map, which
    // coloaneArhiva treats like a person missing from the archive.
    for (int m = 1; m <= luni && m <= 12; ++m)
        if (std::optional<RecordFile> f = RecordFile::open(folder, QStringLiteral("arhiva%1.dat").arg(m, 2, 10, QLatin1Char('0'))))
            a.arhive.insert(m, std::move(*f));
    return a;
}

QMap<QString, qlonglong> coloaneArhiva(const ArhiveLedro &files, QByteArrayView cheie, int luna, bool areFisa)
{
    QMap<QString, qlonglong> c;
    std::optional<Fields> archive;
    if (const auto it = files.arhive.constFind(luna); it != files.arhive.constEnd())
        archive = findByKey(*it, kPersonal, 731, cheie);
    if (archive) {
        c.insert(QStringLiteral("salbaza"), archive->int32(647));
        c.insert(QStringLiteral("salbazalucrat"), archive->int32(647));
    }
    if (areFisa) {
        // Dereferenced without a test: areFisa may be true only when ff1.dat holds the key.
        // preiaArhive checks that once per employee, before its month loop.
        const Fields sheet = *findByKey(files.ff1, kTaxSheet, 148, cheie);
        // The first term is widened to 64 bits, so the sum of four 32-bit amounts cannot overflow.
        if (archive)
            c.insert(QStringLiteral("tb"), qlonglong(archive->int32(559)) + archive->int32(672) + archive->int32(676) + archive->int32(707));
        // Each month has a block of 78 bytes: January starts at 206, February at 284, December at
        // 1064.
        const int b = 128 + 78 * luna;
        c.insert(QStringLiteral("venitnet"), sheet.int32(b));
        c.insert(QStringLiteral("deducere"), sheet.int32(b + 4));
        c.insert(QStringLiteral("venitdebaza"), sheet.int32(b + 12));
        c.insert(QStringLiteral("impozit"), sheet.int32(b + 16));
    }
    return c;
}

int preiaArhive(zv::core::Company &company, const ArhiveLedro &files, int luni, const std::function<void(const QString &)> &pas)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    const zv::db::PgResult people =
        db.exec(QStringLiteral("select id, marca, coalesce(nume, '') || ' ' || coalesce(prenume, '') from %1 order by id")
                    .arg(company.table(QStringLiteral("personal"))));
    // the first personal.dat record of each personnel number
    QHash<int, QByteArray> keys;
    for (int i = 0, n = files.personal.count(kPersonal); i < n; ++i) {
        const Fields f(files.personal.record(i, kPersonal), kBytes);
        if (!keys.contains(f.int16(5)))
            keys.insert(f.int16(5), f.raw(731, 4));
    }
    int matched = 0;
    for (int r = 0; r < people.rowCount(); ++r) {
        const qlonglong id = people.text(r, 0).toLongLong();
        bool ok = false;
        const qlonglong marca = people.text(r, 1).trimmed().toLongLong(&ok);
        // "12" gives 12 and "abc" gives -1, which can still match a record numbered -1. 70000
        // gives 40000, which no 16-bit key equals, so it is not cut down to another person's
        // number.
        const int number = ok && marca >= -32768 && marca <= 32767 ? int(marca) : ok ? 40000 : -1; // 40000: no int16 number
        if (const auto key = keys.constFind(number); key != keys.constEnd()) {
            ++matched;
            const bool areFisa = findByKey(files.ff1, kTaxSheet, 148, *key).has_value();
            for (int m = luni; m >= 1; --m) {
                const QMap<QString, qlonglong> columns = coloaneArhiva(files, *key, m, areFisa);
                const QVariant row = db.scalar(
                    QStringLiteral("select id from %1 where luna = $1 and anul = $2 and idpers = $3 order by id limit 1").arg(salarizare),
                    {m, company.anul(), id});
                qlonglong rowId = row.toLongLong();
                if (!row.isValid())
                    rowId = db.scalar(QStringLiteral("insert into %1 (idpers, luna, anul) values ($1, $2, $3) returning id").arg(salarizare),
                                      {id, m, company.anul()})
                                .toLongLong();
                // The row has been located or added by now, so a matched employee gets a row even
                // for a month without figures.
                if (columns.isEmpty())
                    continue;
                QStringList sets;
                QVariantList values;
                for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
                    values << it.value();
                    // The value is appended first, so the list size is its placeholder number: two
                    // columns use $1 and $2, and the row id takes $3.
                    sets << QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(values.size());
                }
                values << rowId;
                db.exec(QStringLiteral("update %1 set %2 where id = $%3").arg(salarizare, sets.join(QStringLiteral(", "))).arg(values.size()),
                        values);
            }
        }
        // Runs for unmatched employees too, and before the commit.
        if (pas)
            pas(people.text(r, 2));
    }
    tx.commit();
    return matched;
}

} // namespace zv::imports::ledro
