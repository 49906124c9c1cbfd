/*
 * Gathers free helpers for SQL text, rounding, check digits, strict number parsing and blocking
 * socket transfers. The fiscal code check stands alone, while the account checks build on each
 * other: `IbanError` asks `LooksLikeIban` and `IsValidRomanianIban`, which takes its remainder
 * from `IbanModulus97` and so from `StrMod`. Bad input is answered by a false or -1 in the checks,
 * but by an exception in `StrMod`, `StrToIntZero` and `ValueExists`.
 */
#include "define.h"

#include <dataseterror.h>
#include <pgconnection.h>
#include <sqltext.h>
#include <udm.h>

#include <QAbstractSocket>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

QString Replace(const QString &text, const QString &searched, const QString &replacement, bool firstOnly)
{
    // An empty `searched` would match at every position and, with a non-empty replacement,
    // lengthen the text without end.
    if (searched == replacement || searched.isEmpty())
        return text;
    QString out = text;
    qsizetype p = 0;
    while (p < out.size()) {
        if (QStringView(out).mid(p, searched.size()) == searched) {
            out.replace(p, searched.size(), replacement);
            if (firstOnly)
                break;
            // Skips what was just inserted: replacing "a" by "aa" in "aba" gives "aabaa" and
            // stops.
            p += replacement.size();
        } else {
            ++p;
        }
    }
    return out;
}

QString EscapeSql(const QString &text)
{
    // Doubles apostrophes, so d'Arc becomes d''Arc; the enclosing quotes are left to the caller,
    // unlike in `QuoteSql`.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\''))
            out += QLatin1String("''");
        else
            out += c;
    }
    return out;
}

QString QuoteSql(const zv::db::PgConnection &connection, const QString &text) { return connection.quoteLiteral(text); }

bool ValueExists(Tdm &dm, const QString &table, const QString &column, const QString &value)
{
    // A column name cannot be sent as a query parameter, so it is checked before it goes into the
    // statement; the value travels as $1.
    if (!zv::data::isPlainIdentifier(column))
        throw zv::data::DataSetError(QStringLiteral("Numele de coloana nu este valid: \"%1\"").arg(column));
    const QString target = zv::data::quotedTableName(dm.schema + table);
    const QString sql = QStringLiteral("select 1 from %1 where upper(%2::text) = upper($1) limit 1")
                            .arg(target, QLatin1Char('"') + column.toLower() + QLatin1Char('"'));
    return dm.db.exec(sql, {QLocale::system().toUpper(value)}).rowCount() > 0;
}

bool IsValidDate(unsigned short day, unsigned short month, unsigned short year)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

zv::rtl::Decimal RoundDecimals(const zv::rtl::Decimal &value, int n)
{
    using zv::rtl::RoundingMode;
    // The upper limit leaves room for the extra decimal of the first rounding. Two roundings can
    // differ from one: with n = 2, 2.3446 becomes 2.345 and then 2.35, where a single step gives
    // 2.34.
    n = std::clamp(n, 0, zv::rtl::Decimal::MaxScale - 1);
    return value.round(n + 1, RoundingMode::HalfUp).round(n, RoundingMode::HalfUp);
}

zv::rtl::Decimal RoundHalfUp(const zv::rtl::Decimal &value, int n)
{
    using zv::rtl::Decimal;
    // Halves go towards plus infinity: with n = 0, 2.5 gives 3 but -2.5 gives -2.
    n = std::clamp(n, 0, Decimal::MaxScale);
    long long power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    // floor(value x 10^n + 1/2) / 10^n
    const Decimal shifted = value * Decimal(power) + Decimal::fromMantissa(5, 1);
    // Rounding may land above the value, as 3.7 gives 4; taking one off then yields the floor, 3.
    Decimal whole = shifted.round(0);
    if (whole > shifted)
        whole -= Decimal(1);
    return whole.divide(Decimal(power), n);
}

bool IsValidFiscalCode(const QString &code)
{
    QString t = code;
    // Underscores count as blanks: those at the ends are trimmed, one left between digits fails
    // the test below.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    t = t.trimmed();
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    auto digit = [&](int i) { return t[i].unicode() - '0'; };
    if (t.size() >= 2 && t.size() <= 10) {
        // Padding on the left lines the digits up with the weights. For "19" the ninth digit gives
        // 1 x 2 = 2, then 20 % 11 = 9, which equals the last digit, so the code passes.
        t = t.rightJustified(10, QLatin1Char('0'));
        static const int weights[] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += digit(i) * weights[i];
        int r = sum * 10 % 11;
        if (r == 10)
            r = 0;
        return digit(9) == r;
    }
    if (t.size() == 13) {
        // The sex and century digit, then a birth date that exists: as the authority's kit checks.
        const int sex = digit(0);
        if (sex == 0)
            return false;
        const int yy = digit(1) * 10 + digit(2), month = digit(3) * 10 + digit(4), day = digit(5) * 10 + digit(6);
        if (month < 1 || month > 12 || day < 1)
            return false;
        static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (day > days[month - 1])
            return false;
        // The table allows 29 days in February, so the year decides here: first digit 1 with year
        // 00 means 1900, no leap year, and is refused; digit 5 means 2000 and passes.
        if (month == 2 && day == 29) {
            // 7, 8 and 9 (residents, foreigners) name no century: a 29 February of either passes.
            const int century = sex <= 2 ? 1900 : sex <= 4 ? 1800 : sex <= 6 ? 2000 : -1;
            auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
            if (century < 0 ? !(leap(1900 + yy) || leap(2000 + yy)) : !leap(century + yy))
                return false;
        }
        static const int weights[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += digit(i) * weights[i];
        const int r = sum % 11;
        // A remainder of 10 does not fit in one digit and is written as 1.
        return digit(12) == r || (r == 10 && digit(12) == 1);
    }
    return false;
}

QString TempFileName(QString *error)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("norvXXXXXX.tmp")));
    // The file stays on disk when `file` goes out of scope, which keeps the name taken; removing
    // it is up to the caller.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = QStringLiteral("System error");
        // This relative name belongs to no file created here; the failure shows in `error`, when
        // one was given.
        return QStringLiteral("kk.tmp");
    }
    return file.fileName();
}

int StrMod(const QString &digits, int divisor)
{
    int r = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw zv::db::DbError(QStringLiteral("'%1' nu este un numar valid").arg(digits));
        // Reducing after each digit keeps the number small however long the text is: 123 modulo 97
        // runs through 1 and 12 to 26. An empty text gives 0, and the divisor must not be zero.
        r = (r * 10 + (c.unicode() - '0')) % divisor;
    }
    return r;
}

namespace {
QString ibanText(const QString &text)
{
    QString iban = text;
    iban.remove(QLatin1Char(' '));
    return iban.toUpper();
}
// Plain A to Z: QChar::isLetter() would also accept accented letters, which have no number from 10
// to 35.
bool asciiLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool asciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

int IbanModulus97(const QString &text)
{
    const QString iban = ibanText(text);
    // The first four characters moved to the end, each letter written as its number 10 to 35.
    QString digits;
    for (QChar c : iban.mid(4) + iban.left(4)) {
        if (asciiDigit(c))
            digits += c;
        else if (asciiLetter(c))
            digits += QString::number(c.unicode() - 'A' + 10);
        else
            return -1;
    }
    return StrMod(digits, 97);
}

bool LooksLikeIban(const QString &text)
{
    const QString iban = ibanText(text);
    // The length is tested first because at() needs an existing position.
    return iban.size() >= 4 && asciiLetter(iban.at(0)) && asciiLetter(iban.at(1)) && asciiDigit(iban.at(2))
           && asciiDigit(iban.at(3));
}

bool IsValidRomanianIban(const QString &text)
{
    const QString iban = ibanText(text);
    if (iban.size() != 24 || !iban.startsWith(QLatin1String("RO")) || !asciiDigit(iban.at(2)) || !asciiDigit(iban.at(3)))
        return false;
    for (int i = 4; i < 8; ++i)
        if (!asciiLetter(iban.at(i)))
            return false;
    // The 16 characters after the bank's letters are not tested one by one: a sign that is neither
    // letter nor digit makes the remainder -1 and fails here.
    return IbanModulus97(iban) == 1;
}

QString IbanError(const QString &text, const QString &camp)
{
    // Text that does not start with two letters and two digits, a blank one included, raises no
    // error; an IBAN of another country does.
    if (!LooksLikeIban(text) || IsValidRomanianIban(text))
        return {};
    return QStringLiteral("Contul %1 nu este un IBAN corect (RO, 2 cifre de control, codul bancii din 4 litere si "
                          "16 caractere, cu cifrele de control ale contului): verificati campul \"%2\".\n"
                          "Contul nu a fost salvat.")
        .arg(text.trimmed(), camp);
}

int StrToIntZero(const QString &text)
{
    // Empty text counts as 0, but a lone blank or "12a" throws.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        throw zv::db::DbError(QStringLiteral("'%1' nu este o valoare intreaga valida").arg(text));
    return v;
}

QString BlankIfEmpty(const QString &text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

int SocketReceiveAll(QAbstractSocket &socket, char *buffer, int count, int timeoutMs)
{
    if (count <= 0)
        return 0;
    int total = 0;
    while (total < count) {
        // Bytes already buffered are read before the connection is looked at, so what arrived
        // before the peer closed is not lost. The time-out applies to each wait, not to the whole
        // transfer.
        if (socket.bytesAvailable() <= 0) {
            if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(timeoutMs))
                break; // closed by the peer, an error, or no data within the time-out
        }
        const qint64 n = socket.read(buffer + total, count - total);
        if (n < 0)
            break;
        total += int(n);
    }
    // A result below `count` means that the transfer stopped early.
    return total;
}

int SocketSendAll(QAbstractSocket &socket, const char *buffer, int count, int timeoutMs)
{
    if (count <= 0)
        return 0;
    int total = 0;
    while (total < count) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        const qint64 n = socket.write(buffer + total, count - total);
        if (n < 0)
            break;
        total += int(n);
        // write() counts the bytes put in the socket's buffer, not those sent. If 1000 were
        // accepted and 300 still wait when the time-out ends, 700 is returned.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(timeoutMs))
                return total - int(socket.bytesToWrite());
        }
    }
    return total;
}
