#pragma once

// The record files of the older DOS payroll programs: fixed-length records without a header,
// little-endian integers, NUL-ended texts in a DOS code page and dates written as text. A file
// is read whole once; its records and fields are then decoded by offset and kind, every offset
// bounded by the record (a field beyond a short record reads as zero bytes).

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

namespace zv::imports::records {

/// A file or a record the takeover cannot use: `what()` is the Romanian message for the user.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// "Nu pot deschide <path> !", the message of a file that cannot be opened.
QString cannotOpenMessage(const QString &path);

/// One file of a source folder, its bytes read at once.
class RecordFile {
public:
    /// The file `name` of `folder`, found whatever the letter case of its name; nullopt when it
    /// is missing or cannot be read. `path()` is then still the path that was looked for.
    static std::optional<RecordFile> open(const QString &folder, const QString &name);
    /// Like open, but a missing file throws RecordError with cannotOpenMessage.
    static RecordFile require(const QString &folder, const QString &name);
    /// The path a file `name` of `folder` has or would have.
    static QString pathOf(const QString &folder, const QString &name);

    const QString &path() const { return m_path; }
    qint64 length() const { return m_bytes.size(); }
    /// Whole records of `recordLength` bytes (a trailing partial record does not count).
    int count(int recordLength) const;
    /// Record `index` (0-based) of `recordLength` bytes; index below count().
    QByteArrayView record(int index, int recordLength) const;
    QByteArrayView bytes() const { return m_bytes; }

private:
    QString m_path;
    QByteArray m_bytes;
};

/// The texts' code page: CP852 unless the installation names another (a name Qt's
/// QStringDecoder knows).
struct CodePage {
    QByteArray name = QByteArrayLiteral("IBM852");
    QString decode(QByteArrayView bytes) const;
};

/// A record's fields by offset. Offsets beyond the record read as zero bytes.
class Fields {
public:
    Fields(QByteArrayView record, const CodePage &codePage) : m_record(record), m_codePage(&codePage) {}

    /// The bytes of the field before its first NUL (all of them when it holds none).
    QByteArray textBytes(int offset, int length) const;
    /// The same, decoded from the code page; `trimmed` drops the characters of code 32 and
    /// below at both ends.
    QString text(int offset, int length, bool trimmed = false) const;
    qint16 int16(int offset) const;
    qint32 int32(int offset) const;
    qint8 int8(int offset) const;
    quint8 uint8(int offset) const;
    float float32(int offset) const;
    double float64(int offset) const;
    /// The raw bytes of a field (zero bytes beyond the record).
    QByteArray raw(int offset, int length) const;

private:
    QByteArrayView m_record;
    const CodePage *m_codePage;
};

/// A decimal whole number as the older programs' texts hold one: an optional sign and digits,
/// nothing else; nullopt for anything else (an empty text included).
std::optional<int> wholeNumber(QByteArrayView text);

/// A date text: the day is characters 1 and 2, the month 4 and 5, the year 7 to 10 (counting
/// from 1; a shorter text gives shorter parts). `numbers` is false when a part is not a whole
/// number; `date` is invalid when the parts name no calendar date.
struct DateText {
    bool numbers = false;
    QDate date;
};
DateText dateText(QByteArrayView text);

/// A floating-point value stored in a whole-number column: truncated toward zero (12.9 gives
/// 12, -12.9 gives -12); nullopt for a value that is not finite or outside 64 bits.
std::optional<qlonglong> truncated(double value);

/// A floating-point value as text with 15 significant digits (a whole number of 13 digits gives
/// its digits alone).
QString generalText(double value);

} // namespace zv::imports::records
