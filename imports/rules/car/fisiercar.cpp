/*
 * Writes and reads the fixed-width text file exchanged with a mutual-aid fund, and stores the
 * amounts that come back. On the way out, amounts are queried, rounded and laid out as lines in
 * memory before a file is opened. On the way in, the bytes are cut into trimmed fields, then
 * matched with employees and converted, and the database is changed after the whole list has
 * passed. Problems are reported as exceptions with a text meant for the user.
 */
#include "fisiercar.h"

#include <codepage.h>
#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <stdexcept>

namespace zv::imports {

using zv::rtl::Decimal;

// `rightJustified` pads but does not cut: 123 and 4500 give "   123    4500", 14 characters, while
// a seven-digit number makes the line longer.
QByteArray LinieCar(qlonglong marca, qlonglong suma)
{
    return QString::number(marca).rightJustified(6, QLatin1Char(' ')).toLatin1() +
           QString::number(suma).rightJustified(8, QLatin1Char(' ')).toLatin1();
}

QList<LinieCitita> CitesteLiniiCar(const QByteArray &bytes)
{
    QList<LinieCitita> out;
    if (bytes.isEmpty())
        return out;
    QList<QByteArray> lines = bytes.split('\n');
    // The line end after the last line leaves one empty piece after the split, and that one is
    // dropped. Blank lines elsewhere stay, so the numbers in later messages match the file.
    if (lines.last().isEmpty())
        lines.removeLast();
    int n = 0;
    for (QByteArray line : lines) {
        ++n;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromLatin1(line);
        out.push_back({n, text.left(6).trimmed(), text.mid(6, 8).trimmed()});
    }
    return out;
}

namespace {

// Rounds a half to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The mantissa is the number
// without its decimal point, so if the rounded value still has a scale, as with 1200 at scale 2,
// the loop divides it down to 12.
qlonglong wholeRounded(const Decimal &value)
{
    const Decimal r = value.round(0, zv::rtl::RoundingMode::HalfEven);
    qlonglong m = r.mantissa();
    for (int s = r.scale(); s > 0; --s)
        m /= 10;
    return m;
}

} // namespace

QList<QByteArray> LiniiExportCar(const zv::core::Company &c, qlonglong idretinere)
{
    // the statement's own order (by name): `functie` false, amounts not as shares
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select marca, sumastat from %1($1, $2, $3, false, false)")
                                               .arg(c.table(QStringLiteral("calcul_borderou_retinere"))),
                                           {c.luna(), c.anul(), idretinere});
    QList<QByteArray> lines;
    for (int i = 0; i < r.rowCount(); ++i) {
        bool ok = false;
        const qlonglong marca = r.text(i, 0).trimmed().toLongLong(&ok);
        // One bad personnel number stops the whole export while the lines are still in memory,
        // before there is a file.
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("Marca '%1' nu este un numar intreg: fisierul nu a fost scris.").arg(r.text(i, 0)).toStdString());
        // A null amount is sent as 0, so the employee keeps a line.
        const qlonglong suma = r.isNull(i, 1) ? 0 : wholeRounded(Decimal::fromString(r.text(i, 1)));
        lines << LinieCar(marca, suma);
    }
    return lines;
}

QString ScrieCar(const QString &folder, const QList<QByteArray> &lines)
{
    // QSaveFile writes to a temporary file and puts it in place on `commit`. An exception before
    // that destroys the object and leaves a former file as it was.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("wok.ret")));
    if (folder.isEmpty() || !QDir(folder).exists() || !file.open(QIODevice::WriteOnly))
        throw std::runtime_error("Eroare la salvarea fisierului !!!");
    for (const QByteArray &line : lines)
        if (file.write(line + "\r\n") != line.size() + 2)
            throw std::runtime_error("Eroare la salvarea fisierului !!!");
    if (!file.commit())
        throw std::runtime_error("Eroare la salvarea fisierului !!!");
    return file.fileName();
}

RezultatImportCar ImportCar(const zv::core::Company &c, qlonglong idretinere, const QList<LinieCitita> &lines)
{
    zv::db::PgConnection &db = c.db();
    const QString find = QStringLiteral("select id from %1 where marca = $1 order by id limit 1").arg(c.table(QStringLiteral("personal")));
    struct Write {
        qlonglong idpers;
        Decimal suma;
    };
    QList<Write> writes;
    RezultatImportCar result;
    // first the whole file: the employees and the amounts
    for (const LinieCitita &l : lines) {
        const QVariant id = db.scalar(find, {l.marca});
        // No matching employee: the number is listed for the user, except when it is empty, as on
        // a blank line. The amount of such a line is not examined.
        if (!id.isValid() || id.isNull()) {
            if (!l.marca.isEmpty())
                result.negasite << l.marca;
            continue;
        }
        Decimal suma;
        try {
            suma = Decimal::fromString(l.suma);
        } catch (const std::exception &) {
            throw std::invalid_argument(QStringLiteral("Linia %1: suma '%2' nu este un numar. Fisierul nu a fost preluat.")
                                            .arg(l.numar)
                                            .arg(l.suma)
                                            .toStdString());
        }
        writes.push_back({id.toLongLong(), suma});
    }
    const QString table = c.table(QStringLiteral("persoaneretineri"));
    const QString del = QStringLiteral("delete from %1 where idpers = $1 and luna = $2 and anul = $3 and idretinere = $4").arg(table);
    const QString ins =
        QStringLiteral("insert into %1 (idpers, luna, anul, idretinere, procent, suma) values ($1, $2, $3, $4, 0, $5)").arg(table);
    zv::db::Transaction transaction(db);
    for (const Write &w : writes) {
        // Deleting before each insert makes a repeated employee end with the last line: the second
        // delete removes the row that the first insert made.
        db.exec(del, {w.idpers, c.luna(), c.anul(), idretinere});
        db.exec(ins, {w.idpers, c.luna(), c.anul(), idretinere, w.suma.toString()});
    }
    transaction.commit();
    // Counts employees and not lines: writes for ids 10, 10 and 12 give 2.
    QHash<qlonglong, bool> distinct;
    for (const Write &w : writes)
        distinct.insert(w.idpers, true);
    result.scrise = int(distinct.size());
    return result;
}

} // namespace zv::imports
