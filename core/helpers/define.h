#pragma once

// The program's free-standing helpers: text replacement, SQL literals, the existence check of the
// nomenclature editors, date, rounding and check-digit tests, temporary
// file names, a decimal-string modulus, two small text conversions and the socket loops of the
// update client. They keep no state of their own.

#include <decimal.h>

#include <QString>

class QAbstractSocket;
class Tdm;
namespace zv::db { class PgConnection; }

/// `text` with every occurrence of `searched` replaced (only the first with `firstOnly`). The scan
/// goes on after the inserted text, so a replacement that contains the searched text is not
/// replaced again. Case-sensitive. An empty `searched` leaves the text unchanged.
QString Replace(const QString &text, const QString &searched, const QString &replacement, bool firstOnly = false);

/// The text made safe inside a single-quoted SQL literal under standard-conforming strings (the
/// server's default): single quotes doubled, backslashes kept as they are. Prefer bound
/// parameters; where a literal is unavoidable, QuoteSql uses the connection's own rules.
QString EscapeSql(const QString &text);
/// A complete SQL literal (quotes included) by the connection's own escaping.
QString QuoteSql(const zv::db::PgConnection &connection, const QString &text);

/// True when the open company's table holds `value` in `column`, ignoring case (both sides
/// upper-cased). The value is bound as a parameter; the table and column must be plain
/// identifiers (else zv::data::DataSetError). A database error reaches the caller.
bool ValueExists(Tdm &dm, const QString &table, const QString &column, const QString &value);

/// True when day, month and year form a calendar date (year 1 to 9999, Gregorian leap years).
bool IsValidDate(unsigned short day, unsigned short month, unsigned short year);

/// Rounds half away from zero after the value is first rounded (the same way) to n + 1 decimals
/// (2.345 gives 2.35, -2.345 gives -2.35, 1.2349 gives 1.24). Exact: amounts are Decimals.
zv::rtl::Decimal RoundDecimals(const zv::rtl::Decimal &value, int decimals);
/// Rounds to n decimals, a half upwards, towards plus infinity (2.345 gives 2.35, -2.345 gives
/// -2.34, 1.2349 gives 1.23). Exact: amounts are Decimals.
zv::rtl::Decimal RoundHalfUp(const zv::rtl::Decimal &value, int decimals);

/// True for a valid personal numeric code (CNP, 13 digits: a sex and century digit 1 to 9, a birth
/// date that exists, the check digit) or company tax code (CUI/CIF, 2 to 10 digits, the last one
/// the check digit). Underscores of an edit mask count as blanks and
/// surrounding blanks are ignored; any other character that is not a digit gives false.
bool IsValidFiscalCode(const QString &code);

/// The full path of a new, empty temporary file named "norv..." in the system's temporary folder.
/// When none can be made returns "kk.tmp" and, when given, sets `error` to "System error".
QString TempFileName(QString *error = nullptr);

/// The remainder of the decimal number written in `digits` divided by `divisor`, digit by digit
/// (0 for the empty text); for the modulus-97 check of IBANs. Non-digits throw zv::db::DbError.
int StrMod(const QString &digits, int divisor);

/// ISO 7064 MOD 97-10 of an IBAN (ISO 13616; blanks ignored, any case): the remainder by 97 of
/// the number written by the IBAN with its first four characters moved to the end and each
/// letter as 10 to 35; 1 for a correct IBAN, and 98 less it the check digits of an IBAN written
/// with "00" in their place. -1 for a text holding anything but letters and digits.
int IbanModulus97(const QString &iban);

/// True when `text` is written as an account number of the IBAN kind (blanks ignored: two
/// letters, then two digits), so that it must be a correct one; a card's number or id is not.
bool LooksLikeIban(const QString &text);
/// True for a correct Romanian IBAN (ISO 13616; blanks ignored, any case): "RO", two check
/// digits, the bank's four letters and 16 letters or digits, MOD 97-10 of the whole giving 1.
bool IsValidRomanianIban(const QString &text);
/// The Romanian message for an account written as an IBAN that is not a correct Romanian one,
/// naming the field (`camp`); empty for a correct one and for a text not written as an IBAN.
QString IbanError(const QString &text, const QString &camp);

/// 0 for the empty text, otherwise the whole number; throws zv::db::DbError on anything else
/// (a lone blank included).
int StrToIntZero(const QString &text);

/// A single blank for the empty text, otherwise the text.
QString BlankIfEmpty(const QString &text);

/// Receive or send exactly `count` bytes unless the peer closes the connection, an error occurs
/// or `timeoutMs` passes without progress; returns the bytes transferred (0 when count <= 0).
int SocketReceiveAll(QAbstractSocket &socket, char *buffer, int count, int timeoutMs = 30000);
int SocketSendAll(QAbstractSocket &socket, const char *buffer, int count, int timeoutMs = 30000);
