#pragma once

// dBase III tables (.dbf): the header with its field descriptors, the records with their
// deleted flag, appending and emptying. Reading and writing go through shapelib's DBF API;
// this class adds the field types as Qt values and the code page of the texts.
//
//     zv::dbase::DbfFile f = zv::dbase::DbfFile::open("Data/viramente.dbf");
//     for (int r = 0; r < f.recordCount(); ++r)
//         if (!f.isDeleted(r))
//             qDebug() << f.value(r, f.fieldIndex("ODIHNA"));

#include <dataseterror.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace zv::dbase {

/// A failure reading or writing a dBase file (missing file, value that does not fit, ...).
class DbfError : public zv::data::DataSetError {
public:
    using zv::data::DataSetError::DataSetError;
};

/// One field descriptor: `type` is 'C' (text), 'N' (number), 'F' (floating number),
/// 'D' (date) or 'L' (logical); `decimals` counts for numbers only.
struct DbfField {
    QString name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
};

class DbfFile {
public:
    /// The language driver byte of a new file: Windows Central European (code page 1250).
    static constexpr int DefaultLanguageDriver = 0xC8;

    /// Opens an existing file; throws DbfError when it is missing or not a dBase table.
    static DbfFile open(const QString &path, bool readOnly = false);
    /// Creates (replaces) a file with these fields and no record.
    static DbfFile create(const QString &path, const QList<DbfField> &fields,
                          int languageDriver = DefaultLanguageDriver);

    DbfFile(DbfFile &&) noexcept;
    DbfFile &operator=(DbfFile &&) noexcept;
    ~DbfFile();

    const QString &path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }
    const QList<DbfField> &fields() const { return m_fields; }
    /// The field's index by name (letter case ignored), -1 when there is none.
    int fieldIndex(const QString &name) const;
    /// Records in the file as its header declares them, deleted ones included.
    int recordCount() const;
    /// The records the file's length holds (at most recordCount()).
    int storedRecordCount() const;
    bool isDeleted(int record) const;
    /// The language driver byte of the header (0 when the file names none).
    int languageDriver() const { return m_languageDriver; }
    /// The code page the texts are read and written in: the one of the language driver, else
    /// `fallback` (Windows 1250 unless set).
    QByteArray codePage() const { return m_codePage; }
    void setFallbackCodePage(const QByteArray &name);

    /// A field's value: QString (trailing blanks dropped), qlonglong for numbers without
    /// decimals, double for the others, QDate, bool; an invalid QVariant for an empty value.
    QVariant value(int record, int field) const;
    /// Writes a value (an invalid QVariant empties the field). A text longer than the field
    /// is cut to its width; a number that does not fit its width throws DbfError.
    void setValue(int record, int field, const QVariant &value);
    /// Appends an empty record and returns its index.
    int appendRecord();
    void setDeleted(int record, bool deleted);
    /// Removes every record; the fields stay.
    void empty();
    /// Writes the header and pending changes to the disk.
    void flush();
    void close();

private:
    struct Handle;
    DbfFile() = default;
    void readStructure();
    void check() const;

    std::unique_ptr<Handle> m_h;
    QString m_path;
    bool m_readOnly = false;
    QList<DbfField> m_fields;
    int m_languageDriver = 0;
    QByteArray m_codePage;
    QByteArray m_fallback = "windows-1250";
};

/// The code page a language driver byte stands for (empty when unknown or 0).
QByteArray codePageOfLanguageDriver(int languageDriver);

/// The file `name` in `folder`, by its exact name or else by a name that differs only in letter
/// case (files written on systems that ignore case); the exact path when neither exists.
QString findTableFile(const QString &folder, const QString &name);

} // namespace zv::dbase
