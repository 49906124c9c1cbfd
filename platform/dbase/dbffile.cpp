/*
 * Opens, creates, reads and changes dBase tables through shapelib. Opening loads the field list
 * and the code page once, and value() and setValue() then use them to convert between a record's
 * fixed-width bytes and Qt values. Creating a table ends by opening it the same way. The methods
 * that change records refuse a read-only table before they touch the library. Emptying goes around
 * the library: it closes the handle, edits the file directly and opens it again.
 */
#include "dbffile.h"

#include <boundedfile.h>

#include <shapefil.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace zv::dbase {

// Owns the library handle, so an exception in open() still closes the file. The handle is null
// while empty() edits the file.
struct DbfFile::Handle {
    DBFHandle h = nullptr;
    ~Handle()
    {
        if (h)
            DBFClose(h);
    }
};

// The names go to QStringDecoder and QStringEncoder. An empty result makes DbfFile use its
// fallback code page.
QByteArray codePageOfLanguageDriver(int ldid)
{
    switch (ldid) {
    case 0x01: return "IBM437";
    case 0x02: return "IBM850";
    case 0x03: return "windows-1252";
    case 0x57: return "windows-1252";
    case 0x64: return "IBM852";
    case 0x65: return "IBM866";
    case 0x26: return "IBM866";
    case 0xC8: return "windows-1250";
    case 0xC9: return "windows-1251";
    case 0xCA: return "windows-1254";
    case 0xCB: return "windows-1253";
    default: return {};
    }
}

QString findTableFile(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files);
    // When several files differ only in letter case, the first in the listing wins.
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

// Defaulted here because the unique_ptr needs the complete Handle type to destroy it. A moved-from
// object has no handle, and check() throws for it.
DbfFile::DbfFile(DbfFile &&) noexcept = default;
DbfFile &DbfFile::operator=(DbfFile &&) noexcept = default;
DbfFile::~DbfFile() = default;

namespace {

bool hasDbfExtension(const QString &path)
{
    return path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

} // namespace

DbfFile DbfFile::open(const QString &path, bool readOnly)
{
    // The library replaces any extension with ".dbf" (or ".DBF"): only such names are tables.
    if (!hasDbfExtension(path) || !QFileInfo::exists(path))
        throw DbfError(QStringLiteral("Fisierul %1 nu exista").arg(QDir::toNativeSeparators(path)));
    // Checked before the library reads the file; a non-empty text is the reason for refusing it.
    if (const QString refused = zv::rtl::boundedFileError(path, zv::rtl::kMaxRecordFileBytes); !refused.isEmpty())
        throw DbfError(refused);
    DbfFile f;
    f.m_path = path;
    f.m_readOnly = readOnly;
    f.m_h = std::make_unique<Handle>();
    const QByteArray native = QFile::encodeName(path);
    f.m_h->h = DBFOpen(native.constData(), readOnly ? "rb" : "rb+");
    // A file that cannot be opened for writing, for example because of its permissions, is tried
    // again for reading. The caller learns of it from readOnly(), and later writes throw.
    if (!f.m_h->h && !readOnly) {
        f.m_h->h = DBFOpen(native.constData(), "rb");
        f.m_readOnly = f.m_h->h != nullptr;
    }
    if (!f.m_h->h)
        throw DbfError(QStringLiteral("Fisierul %1 nu poate fi deschis ca tabela dBase")
                           .arg(QDir::toNativeSeparators(path)));
    f.readStructure();
    return f;
}

DbfFile DbfFile::create(const QString &path, const QList<DbfField> &fields, int languageDriver)
{
    if (!hasDbfExtension(path))
        throw DbfError(QStringLiteral("Numele %1 nu este al unei tabele dBase").arg(path));
    if (fields.isEmpty())
        throw DbfError(QStringLiteral("Tabela %1 nu are campuri").arg(path));
    // The old file has to go first, since QFile::rename below does not replace an existing file.
    QFile::remove(path);
    // The library writes the name with a lower-case ".dbf"; the file takes the name asked for.
    const QString written = path.chopped(4) + QLatin1String(".dbf");
    const QByteArray native = QFile::encodeName(written);
    // With a text such as "LDID/200" shapelib stores 200 as the language driver byte in the
    // header, instead of writing the code page to a separate .cpg file.
    const QByteArray cp = "LDID/" + QByteArray::number(languageDriver);
    DBFHandle h = DBFCreateEx(native.constData(), cp.constData());
    if (!h)
        throw DbfError(QStringLiteral("Tabela %1 nu poate fi creata").arg(QDir::toNativeSeparators(path)));
    for (const DbfField &d : fields) {
        const QByteArray n = d.name.toLatin1();
        const bool numeric = d.type == 'N' || d.type == 'F';
        // Dates are 8 characters (yyyyMMdd) and logicals 1, whatever width the caller gave.
        const int width = d.type == 'D' ? 8 : d.type == 'L' ? 1 : d.width;
        // Decimals need two more places in the width, for one digit and the point: a width of 6
        // allows at most 4, as in "1.2345".
        const bool ok = n.size() >= 1 && n.size() <= XBASE_FLDNAME_LEN_WRITE && width >= 1 && width <= 254
            && (d.type == 'C' || numeric || d.type == 'D' || d.type == 'L')
            && (!numeric || (d.decimals >= 0 && (d.decimals == 0 || d.decimals <= width - 2)));
        if (!ok || DBFAddNativeFieldType(h, n.constData(), d.type, width, numeric ? d.decimals : 0) < 0) {
            // Closed before removal, because Windows does not normally delete a file that is open.
            // No half-made table stays behind.
            DBFClose(h);
            QFile::remove(written);
            throw DbfError(QStringLiteral("Campul %1 nu poate fi creat").arg(d.name));
        }
    }
    // Closing writes the header of a table that has no records yet, so it must happen before the
    // rename and before open() reads the file.
    DBFClose(h);
    if (written != path && !QFile::rename(written, path))
        throw DbfError(QStringLiteral("Tabela %1 nu poate fi creata").arg(QDir::toNativeSeparators(path)));
    return open(path);
}

void DbfFile::readStructure()
{
    m_fields.clear();
    DBFHandle h = m_h->h;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        DbfField d;
        d.name = QString::fromLatin1(name);
        // The native type keeps the letter of the descriptor, such as 'D' or 'L', on which value()
        // and encodeValue() switch.
        d.type = DBFGetNativeFieldType(h, i);
        d.width = width;
        d.decimals = decimals;
        m_fields << d;
    }
    m_languageDriver = h->iLanguageDriver;
    m_codePage = codePageOfLanguageDriver(m_languageDriver);
    if (m_codePage.isEmpty())
        m_codePage = m_fallback;
}

// The code page named by the header wins; the fallback counts only when the driver byte is unknown
// or 0. It takes effect at once for later reads and writes, without reopening.
void DbfFile::setFallbackCodePage(const QByteArray &name)
{
    m_fallback = name;
    if (codePageOfLanguageDriver(m_languageDriver).isEmpty())
        m_codePage = name;
}

// There is no handle after close(), after a move or when empty() could not reopen the file. The
// field list may still be filled then, so it does not show whether the table is open.
void DbfFile::check() const
{
    if (!m_h || !m_h->h)
        throw DbfError(QStringLiteral("Tabela dBase nu este deschisa"));
}

int DbfFile::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DbfFile::recordCount() const
{
    check();
    return DBFGetRecordCount(m_h->h);
}

int DbfFile::storedRecordCount() const
{
    check();
    const DBFHandle h = m_h->h;
    if (h->nRecordLength <= 0)
        return 0;
    // With a header of 161 bytes, records of 50 and a file of 1190 bytes, 1029 / 50 gives 20 whole
    // records, even if the header declares 30. A file shorter than its header gives 0.
    const qint64 body = QFileInfo(m_path).size() - h->nHeaderLength;
    return int(std::clamp<qint64>(body / h->nRecordLength, 0, recordCount()));
}

bool DbfFile::isDeleted(int record) const
{
    check();
    return DBFIsRecordDeleted(m_h->h, record) != 0;
}

QVariant DbfFile::value(int record, int field) const
{
    check();
    // Indexes start at 0, but the messages count records from 1.
    if (record < 0 || record >= recordCount() || field < 0 || field >= m_fields.size())
        throw DbfError(QStringLiteral("Inregistrarea %1 nu exista in %2").arg(record + 1).arg(m_path));
    const char *raw = DBFReadTuple(m_h->h, record);
    if (!raw)
        throw DbfError(QStringLiteral("Inregistrarea %1 din %2 nu poate fi citita").arg(record + 1).arg(m_path));
    const DbfField &d = m_fields[field];
    // The record starts with its deleted flag, so the first field is at offset 1. The bytes are
    // copied because the library reuses its record buffer for the next read.
    const QByteArray bytes(raw + m_h->h->panFieldOffset[field], d.width);
    switch (d.type) {
    case 'C': {
        qsizetype end = bytes.size();
        while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
            --end;
        if (end == 0)
            return {};
        QStringDecoder decoder(m_codePage.constData());
        // When Qt does not know the code page, texts are read as Latin-1; encodeValue() does the
        // same, so they survive a read and a write.
        if (!decoder.isValid())
            return QString::fromLatin1(bytes.left(end));
        return QString(decoder(bytes.left(end)));
    }
    case 'N':
    case 'F': {
        const QByteArray t = bytes.trimmed();
        // A field full of asterisks is how dBase marks a number too wide for it; it reads as
        // empty.
        if (t.isEmpty() || t.count('*') == t.size())
            return {};
        bool ok = false;
        // Whole numbers avoid double and keep all their digits. Text that fails here, such as
        // "12.5" in a field declared without decimals, is tried as a double below.
        if (d.decimals == 0 && d.type == 'N') {
            const qlonglong v = t.toLongLong(&ok);
            if (ok)
                return v;
        }
        const double v = t.toDouble(&ok);
        if (!ok)
            throw DbfError(QStringLiteral("Valoarea '%1' a campului %2 nu este un numar")
                               .arg(QString::fromLatin1(t), d.name));
        return v;
    }
    case 'D': {
        const QByteArray t = bytes.trimmed();
        if (t.isEmpty() || t == "00000000")
            return {};
        const QDate date = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        // A date not in the calendar, such as 20240230, reads as empty instead of throwing.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L': {
        const char c = bytes.isEmpty() ? ' ' : bytes[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return true;
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return false;
        // A blank or "?" means not set, which differs from false.
        return {};
    }
    default:
        return QString::fromLatin1(bytes.trimmed());
    }
}

namespace {

/// A field's bytes for a value, exactly as wide as the field.
QByteArray encodeValue(const DbfField &d, const QVariant &value, const QByteArray &codePage)
{
    if (!value.isValid() || value.isNull())
        return QByteArray(d.width, ' ');
    // Pads to the field's width: in a width of 5, the number 42 becomes "   42" and the text "ab"
    // becomes "ab   ". Only text may be cut; cutting digits would change the number, so that
    // throws.
    auto fit = [&](QByteArray text, bool right) {
        if (text.size() > d.width) {
            if (right)
                throw DbfError(QStringLiteral("Valoarea %1 nu incape in campul %2 (%3 caractere)")
                                   .arg(QString::fromLatin1(text), d.name)
                                   .arg(d.width));
            text.truncate(d.width);
        }
        const QByteArray pad(d.width - text.size(), ' ');
        return right ? pad + text : text + pad;
    };
    switch (d.type) {
    case 'C': {
        QStringEncoder encoder(codePage.constData());
        const QString s = value.toString();
        return fit(encoder.isValid() ? QByteArray(encoder(s)) : s.toLatin1(), false);
    }
    case 'N':
    case 'F': {
        QByteArray text;
        const int type = value.typeId();
        // Integers skip the double, which cannot hold every whole number above 2^53.
        if (d.decimals == 0 && (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                                || type == QMetaType::Short || type == QMetaType::Bool)) {
            text = QByteArray::number(value.toLongLong());
        } else {
            bool ok = false;
            const double v = type == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
            if (!ok || !std::isfinite(v))
                throw DbfError(QStringLiteral("Valoarea '%1' nu este un numar pentru campul %2")
                                   .arg(value.toString(), d.name));
            text = QByteArray::number(v, 'f', d.decimals);
            // With 2 decimals, -0.004 formats as "-0.00": three zeros and a point make 4, the size
            // less the sign, so the sign goes. "-0.05" counts only 3 and keeps it.
            if (text.startsWith("-") && text.count('0') + text.count('.') == text.size() - 1)
                text.remove(0, 1); // no "-0.00"
        }
        return fit(text, true);
    }
    case 'D': {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!date.isValid())
            throw DbfError(QStringLiteral("Valoarea '%1' nu este o data pentru campul %2").arg(value.toString(), d.name));
        return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    }
    case 'L':
        return QByteArray(value.toBool() ? "T" : "F");
    default:
        return fit(value.toString().toLatin1(), false);
    }
}

} // namespace

void DbfFile::setValue(int record, int field, const QVariant &value)
{
    check();
    if (m_readOnly)
        throw DbfError(QStringLiteral("Tabela %1 poate fi doar citita").arg(QDir::toNativeSeparators(m_path)));
    // A record equal to recordCount() must be refused here, because the library would append a new
    // record for it; appendRecord() relies on that.
    if (record < 0 || record >= recordCount() || field < 0 || field >= m_fields.size())
        throw DbfError(QStringLiteral("Inregistrarea %1 nu exista in %2").arg(record + 1).arg(m_path));
    const QByteArray bytes = encodeValue(m_fields[field], value, m_codePage);
    if (!DBFWriteAttributeDirectly(m_h->h, record, field, const_cast<char *>(bytes.constData())))
        throw DbfError(QStringLiteral("Campul %1 nu poate fi scris in %2").arg(m_fields[field].name, m_path));
}

int DbfFile::appendRecord()
{
    check();
    if (m_readOnly)
        throw DbfError(QStringLiteral("Tabela %1 poate fi doar citita").arg(QDir::toNativeSeparators(m_path)));
    // Taken before the write, when the count equals the index of the new record.
    const int record = recordCount();
    // Writing a field of the record after the last one appends a record of blanks.
    const QByteArray blank(m_fields.value(0).width, ' ');
    // Without fields, value(0) above gives a default descriptor, and the isEmpty() test stops
    // before the library is called.
    if (m_fields.isEmpty() || !DBFWriteAttributeDirectly(m_h->h, record, 0, const_cast<char *>(blank.constData())))
        throw DbfError(QStringLiteral("Nu se poate adauga o inregistrare in %1").arg(m_path));
    return record;
}

// Changes only the record's flag: it keeps its index, its values and its place in recordCount(),
// and passing false brings it back. The library itself refuses a record out of range.
void DbfFile::setDeleted(int record, bool deleted)
{
    check();
    if (m_readOnly)
        throw DbfError(QStringLiteral("Tabela %1 poate fi doar citita").arg(QDir::toNativeSeparators(m_path)));
    if (!DBFMarkRecordDeleted(m_h->h, record, deleted ? 1 : 0))
        throw DbfError(QStringLiteral("Inregistrarea %1 din %2 nu poate fi stearsa").arg(record + 1).arg(m_path));
}

void DbfFile::empty()
{
    check();
    if (m_readOnly)
        throw DbfError(QStringLiteral("Tabela %1 poate fi doar citita").arg(QDir::toNativeSeparators(m_path)));
    // The library must let go first, so that its pending writes come before the edit and not over
    // it. The null keeps Handle from closing twice.
    DBFClose(m_h->h);
    m_h->h = nullptr;
    // The header stays as it is; the record count becomes 0 and the records go.
    QFile file(m_path);
    bool ok = file.open(QIODevice::ReadWrite);
    QByteArray head = ok ? file.read(32) : QByteArray();
    ok = ok && head.size() == 32;
    // The header length is in bytes 8 and 9, low byte first: A1 00 gives 161, which is 32 + 4 * 32
    // + 1 for four fields. Without uchar, A1 could count as negative.
    const int headerLength = ok ? (uchar(head[8]) | (uchar(head[9]) << 8)) : 0;
    if (ok) {
        // Bytes 4 to 7 hold the record count.
        head[4] = head[5] = head[6] = head[7] = 0;
        // Each step runs only if the one before succeeded. The file ends as the header plus the
        // end-of-file mark 0x1A, 162 bytes in the example above.
        ok = file.seek(0) && file.write(head) == 32 && file.resize(headerLength) && file.seek(headerLength)
            && file.write("\x1a", 1) == 1;
    }
    file.close();
    const QByteArray native = QFile::encodeName(m_path);
    // Reopened even after a failed step, so the object stays usable if the caller catches the
    // exception. The fields did not change, so the structure is not read again.
    m_h->h = DBFOpen(native.constData(), "rb+");
    if (!ok || !m_h->h)
        throw DbfError(QStringLiteral("Tabela %1 nu poate fi golita").arg(QDir::toNativeSeparators(m_path)));
}

void DbfFile::flush()
{
    check();
    if (!m_readOnly)
        DBFUpdateHeader(m_h->h);
}

// Destroying the Handle closes the file, and a second call does nothing. The path and field list
// stay readable, while calls that need the file throw through check().
void DbfFile::close() { m_h.reset(); }

} // namespace zv::dbase
