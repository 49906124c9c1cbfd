#pragma once

// A dataset over a dBase file, with the interface of the other datasets: fields by name,
// filters, locate, first/next/eof, append, edit, post, delete.
//
//     zv::dbase::DbfTable t;
//     t.setDatabaseName(folder);          // empty: the current folder
//     t.setTableName("min.dbf");
//     t.open();                           // DbfError when the file is missing
//     t.setFilter("luna = 3 and anul = 2010");
//     t.setFiltered(true);
//
// Every post and delete is written to the file at once; the file is open only while it is
// read or written, so that other programs may use it in between.

#include "dbffile.h"

#include <dataset.h>

namespace zv::dbase {

class DbfTable : public zv::data::DataSet {
    Q_OBJECT
public:
    explicit DbfTable(QObject *parent = nullptr) : DataSet(parent) {}
    /// Behaves as a table (a master's fields filter its rows).
    Kind kind() const override { return Kind::Table; }

    /// The folder of the file (empty: the current folder). Closes the table when it changes.
    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &folder);
    /// The file name ("min.dbf"). Closes the table when it changes.
    const QString &tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    /// The file the table reads (a name differing only in letter case is found too).
    QString filePath() const;
    /// Code page of texts for files whose header names none (Windows 1250 unless set).
    QByteArray fallbackCodePage = "windows-1250";

    /// Deletes every record of the file, keeping its fields; an open table stays open, empty.
    void emptyTable();

protected:
    QString selectStatement(QVariantList *) const override { return {}; }
    void loadRows(std::vector<zv::data::Column> &columns, std::size_t &rows) override;
    void writeRow(bool inserting) override;
    void deleteRow() override;

private:
    DbfFile openFile(bool readOnly) const;

    QString m_databaseName;
    QString m_tableName;
    std::vector<int> m_records; // stored row -> record of the file (-1: not written yet)
    QList<DbfField> m_layout;   // the fields as read, in the order of the columns
};

} // namespace zv::dbase
