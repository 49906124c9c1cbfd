/*
 * Keeps the undeleted records of a dBase file in memory as dataset columns. Loading notes in
 * m_records which file record each stored row came from, and posts and deletions go back to the
 * file through that map. Reading, writing, deleting and emptying each open the file anew with
 * openFile, so a record number noted at loading can be stale by the time a row is written.
 */
#include "dbftable.h"

#include <QDir>

#include <new>

namespace zv::dbase {

using zv::data::Column;
using zv::data::FieldType;

void DbfTable::setDatabaseName(const QString &folder)
{
    if (folder == m_databaseName)
        return;
    // Closed before the name changes: filePath() is worked out from the names at each opening, so
    // rows still loaded would otherwise be posted into records of another file.
    close();
    m_databaseName = folder;
}

void DbfTable::setTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    close();
    m_tableName = name;
}

QString DbfTable::filePath() const { return findTableFile(m_databaseName, m_tableName); }

DbfFile DbfTable::openFile(bool readOnly) const
{
    if (m_tableName.isEmpty())
        throw DbfError(QStringLiteral("%1: tabela nu are nume").arg(name()));
    DbfFile f = DbfFile::open(filePath(), readOnly);
    // Set here so that reading and writing treat texts by the same fallback.
    f.setFallbackCodePage(fallbackCodePage);
    return f;
}

namespace {

FieldType typeOf(const DbfField &d)
{
    switch (d.type) {
    case 'C': return FieldType::String;
    case 'D': return FieldType::Date;
    case 'L': return FieldType::Boolean;
    case 'N':
        // Nine digits at most, 999999999, fit a 32-bit integer; ten, such as 9999999999, may not,
        // hence the wider type.
        if (d.decimals == 0)
            return d.width <= 9 ? FieldType::Integer : FieldType::LargeInt;
        return FieldType::Float;
    case 'F': return FieldType::Float;
    default: return FieldType::String;
    }
}

} // namespace

void DbfTable::loadRows(std::vector<Column> &columns, std::size_t &rows)
{
    const DbfFile f = openFile(true);
    const QList<DbfField> &fields = f.fields();
    columns.assign(fields.size(), Column());
    for (int i = 0; i < fields.size(); ++i) {
        columns[i].name = fields[i].name;
        columns[i].type = typeOf(fields[i]);
        columns[i].size = fields[i].type == 'C' ? fields[i].width : 0;
    }
    m_layout = fields;
    m_records.clear();
    // The header's count is only believed as far as the file holds the records.
    const int n = f.recordCount();
    const int stored = f.storedRecordCount();
    const QString file = QDir::toNativeSeparators(f.path());
    if (n > stored)
        throw DbfError(QStringLiteral("%1: fisierul %2 este deteriorat: antetul arata %3 inregistrari, fisierul le cuprinde "
                                      "numai pe primele %4")
                           .arg(name(), file)
                           .arg(n)
                           .arg(stored));
    try {
        for (Column &c : columns)
            c.reserve(std::size_t(n));
        // Deleted records are skipped but keep their numbers: of records 0, 1, 2 with 1 deleted,
        // m_records becomes 0, 2 and two rows are reported.
        for (int r = 0; r < n; ++r) {
            if (f.isDeleted(r))
                continue;
            for (int i = 0; i < fields.size(); ++i) {
                Column &c = columns[i];
                // The null goes in first so that every column gains an entry for the record; an
                // invalid value leaves it null.
                c.appendNull();
                const QVariant v = f.value(r, i);
                if (v.isValid())
                    c.set(c.count() - 1, v);
            }
            m_records.push_back(r);
        }
    } catch (const std::bad_alloc &) {
        columns.clear();
        m_records.clear();
        throw DbfError(QStringLiteral("%1: fisierul %2 nu incape in memorie").arg(name(), file));
    }
    rows = m_records.size();
}

// Collects all values before changing the file, so a field missing from it throws without leaving
// an appended record behind.
void DbfTable::writeRow(bool inserting)
{
    const int row = currentPhysical();
    DbfFile f = openFile(false);
    if (f.readOnly())
        throw DbfError(QStringLiteral("%1: fisierul %2 poate fi doar citit").arg(name(), f.path()));
    // The values by the file's fields (the columns may be in a declared order).
    std::vector<std::pair<int, QVariant>> values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (isLookupField(i))
            continue;
        // An edit writes only the changed fields, leaving alone what another program has put in
        // the others since loading.
        if (!inserting && !fieldChanged(i))
            continue;
        const int target = f.fieldIndex(column(i).name);
        if (target < 0)
            throw DbfError(QStringLiteral("%1: campul %2 nu mai exista in fisier").arg(name(), column(i).name));
        const Column &c = column(i);
        values.emplace_back(target, c.isNull(std::size_t(row)) ? QVariant() : c.value(std::size_t(row)));
    }
    int record = -1;
    if (inserting) {
        record = f.appendRecord();
    } else {
        record = row < int(m_records.size()) ? m_records[row] : -1;
        // The file may have changed since loadRows, so the number is checked against its present
        // state; -1 means the row has no record.
        if (record < 0 || record >= f.recordCount() || f.isDeleted(record))
            throw DbfError(QStringLiteral("%1: inregistrarea a fost stearsa de alt utilizator").arg(name()));
    }
    try {
        for (const auto &[target, v] : values)
            f.setValue(record, target, v);
    } catch (...) {
        if (inserting) {
            // the appended record is not left half written
            f.setDeleted(record, true);
            f.flush();
        }
        throw;
    }
    f.flush();
    if (inserting) {
        // Rows in between get -1: with 3 entries and row 4, the map grows to 5, entry 3 is -1 and
        // entry 4 takes the new record.
        if (int(m_records.size()) <= row)
            m_records.resize(std::size_t(row) + 1, -1);
        m_records[row] = record;
    }
}

void DbfTable::deleteRow()
{
    const int row = currentPhysical();
    const int record = row >= 0 && row < int(m_records.size()) ? m_records[row] : -1;
    if (record < 0)
        return;
    DbfFile f = openFile(false);
    if (f.readOnly())
        throw DbfError(QStringLiteral("%1: fisierul %2 poate fi doar citit").arg(name(), f.path()));
    // The record is only marked, and its entry stays in m_records, so the other rows keep their
    // places in the map.
    f.setDeleted(record, true);
    f.flush();
}

void DbfTable::emptyTable()
{
    const bool wasActive = isActive();
    close();
    DbfFile f = openFile(false);
    if (f.readOnly())
        throw DbfError(QStringLiteral("%1: fisierul %2 poate fi doar citit").arg(name(), f.path()));
    f.empty();
    f.close();
    if (wasActive)
        open();
}

} // namespace zv::dbase
