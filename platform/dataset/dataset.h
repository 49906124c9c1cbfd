#pragma once

// The dataset layer over libpq: a dataset holds the rows of one statement in typed columns,
// a current row, a state (browse, edit, insert) and the events that forms hook into.
//
//     zv::data::Table t;                       // or Query / ReadOnlyQuery
//     t.setConnection(&connection);
//     t.setTableName("zovirav0001.personal");
//     t.open();
//     for (t.first(); !t.eof(); t.next())
//         qDebug() << t["nume"].asString();
//     t.edit(); t["nume"].setValue("POP"); t.post();
//
// Values always reach the server as bound parameters; the server's error text reaches the
// caller as zv::db::DbError (zv::data::DataSetError for faults of the dataset layer itself).

#include "columnstore.h"
#include "dataseterror.h"
#include "fieldtype.h"

#include <decimal.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zv::db { class PgConnection; class PgResult; }

namespace zv::data {

class DataSet;
class DataSource;
class UpdateSql;

/// One column of the current row of a dataset. Fields belong to their dataset and are rebuilt
/// on every open: look them up by name (`ds["nume"]`, `fieldByName`) rather than keeping them.
class Field {
public:
    Field(DataSet *dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    /// The column's name; the second column of a name is `name_1`, the third `name_2`, ...
    const QString &fieldName() const;
    int index() const { return m_index; }
    FieldType dataType() const;
    /// Declared length of a character column (0 when not known).
    int size() const;
    DataSet &dataSet() const { return *m_dataSet; }

    bool isNull() const;
    /// The natural value (int, qlonglong, double, bool, QString, QDate, QDateTime, QTime,
    /// QByteArray); an invalid QVariant for NULL. Decimals come as double: use asDecimal()
    /// for exact work.
    QVariant value() const;
    QString asString() const;
    /// The exact value of a numeric ("1234.50" keeps its two decimals), or the number that the text
    /// of another field writes; 0 for NULL. A numeric of no fixed scale whose decimals do not all
    /// fit keeps as many as fit, rounded half up. Raises zv::rtl::ConvertError when the value is
    /// not a number (a numeric NaN included), zv::rtl::MathError when it does not fit.
    zv::rtl::Decimal asDecimal() const;
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    /// The value at the start of the current edit (the stored value in browse mode).
    QVariant oldValue() const;

    /// Changes the current row's value. The dataset must be in edit or insert state.
    /// An invalid QVariant stores NULL; an empty text stores NULL in a field that is not text.
    void setValue(const QVariant &value);
    /// The exact value; a numeric of fixed scale takes it rounded half up to that scale, as the
    /// server would.
    /// (A template, so that integers and booleans still take the QVariant form.)
    template <class T>
        requires std::same_as<T, zv::rtl::Decimal>
    void setValue(const T &value) { setValue(QVariant::fromValue(value)); }
    void setAsString(const QString &text) { setValue(text); }
    void clear() { setValue(QVariant()); }

private:
    DataSet *m_dataSet;
    int m_index;
};

/// A named statement parameter (`:idsectie`). An unset parameter binds NULL.
class Param {
public:
    explicit Param(const QString &name = {}) : m_name(name) {}
    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    void clear() { m_value = QVariant(); }
    int asInteger() const { return m_value.toInt(); }
    QString asString() const { return m_value.toString(); }

private:
    QString m_name;
    QVariant m_value;
};

/// A field whose value is looked up in another dataset: the first row of `lookupDataSet`
/// whose `lookupKeyFields` equal this dataset's `keyFields` gives `lookupResultField`
/// (names separated by ';'). The value is read at the moment it is asked for; it is NULL
/// while the lookup dataset is closed or has no such row.
struct LookupFieldDef {
    QString name;
    QString keyFields;
    QPointer<DataSet> lookupDataSet;
    QString lookupKeyFields;
    QString lookupResultField;
};

/// Options of Locate and of filters.
enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

/// The common part of tables and queries.
class DataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(DataSet &)>;

    /// What kind of component a dataset is; the placeholder substitution treats each kind apart.
    enum class Kind { Table, Query, ReadOnlyQuery };

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    virtual Kind kind() const = 0;
    /// The component name (`tPersonal`); the same as objectName().
    QString name() const { return objectName(); }

    /// Decides whether the company opening opens the dataset (see the data modules).
    int tag = 0;

    void setConnection(zv::db::PgConnection *connection) { m_connection = connection; }
    zv::db::PgConnection *connection() const { return m_connection; }

    // --- opening ---------------------------------------------------------------------------
    /// Runs the statement and loads its rows: BeforeOpen, AfterOpen, then AfterScroll when
    /// there is a row. Opening an open dataset does nothing.
    void open();
    /// Cancels a pending edit, then BeforeClose, AfterClose.
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != DataSetState::Inactive; }
    /// Reloads the rows, keeping the current row when it still exists (by its key).
    void refresh();
    DataSetState state() const { return m_state; }

    // --- moving ----------------------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    /// 1-based number of the current row in the visible order (0 when empty).
    int recNo() const { return m_cur + 1; }
    void setRecNo(int recNo);
    int recordCount() const { return int(m_view.size()); }
    /// The bytes the rows' values take in memory (see Column::valueBytes).
    std::size_t valueBytes() const;
    bool isEmpty() const { return m_view.empty(); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    /// An identity of the current row, valid until the dataset is closed.
    int bookmark() const { return m_cur >= 0 ? m_view[m_cur] : -1; }
    /// Moves to the row of a bookmark; false when it is no longer visible.
    bool gotoBookmark(int bookmark);

    /// Moves to the first visible row whose fields (names separated by ';') equal `values`.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {})
    {
        return locate(field, QVariantList{value}, options);
    }
    /// The value of `resultField` in the first row matching, without moving; invalid when none.
    QVariant lookup(const QString &fields, const QVariantList &values, const QString &resultField) const;

    // --- fields ----------------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const;
    /// Throws DataSetError when the dataset has no such field (names compare case-insensitively).
    Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name) const;
    Field &operator[](const QString &name) const { return fieldByName(name); }
    QStringList fieldNames() const;

    /// The fields as declared: after the next open the dataset shows these fields first, in
    /// this order (each a column of the result or a lookup field); columns of the result not
    /// named come after them. Opening fails when a named column is missing.
    void setDeclaredFields(const QStringList &names);
    const QStringList &declaredFields() const { return m_declared; }
    /// Adds a lookup field (effective at the next open). Setting its value sets the key fields
    /// to the lookup row's key whose result equals the value (NULL when there is none).
    void addLookupField(const LookupFieldDef &definition);
    /// Whether the field at `index` is a lookup field.
    bool isLookupField(int index) const;

    /// Direct read of a visible row (0-based) for grids and reports, without moving.
    QVariant valueAt(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;
    bool isNullAt(int row, int fieldIndex) const;

    // --- changing --------------------------------------------------------------------------
    /// A new row before the current one: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert,
    /// AfterScroll. Default values of the table's columns are filled in before OnNewRecord.
    void insert();
    /// The same with the new row at the end.
    void append();
    /// BeforeEdit, AfterEdit; with `rereadOnEdit` the row is first read again from its table.
    void edit();
    /// Writes the row: BeforePost, the statements, AfterPost. A failure keeps the edit state.
    void post();
    /// Drops the pending changes: BeforeCancel, AfterCancel (and AfterScroll when an inserted
    /// row went away).
    void cancel();
    /// Deletes the current row: BeforeDelete, BeforeScroll, the statements, AfterDelete, AfterScroll.
    void remove();
    /// True when the pending edit changed a value.
    bool isModified() const { return m_modified; }
    bool readOnly = false;

    /// An edit starts from the row as its table now holds it: edit() reads the current row again
    /// (refreshRecord) first. For a row kept from long ago and edited now and then, such as the
    /// month's parameters and the company's record read at the company opening.
    bool rereadOnEdit = false;
    /// Reads the current row again from its table, by the table's primary key (in browse mode; a
    /// dataset whose table has no key reloads every row, as refresh()). A row gone meanwhile stays
    /// as it was read: its next save is refused.
    void refreshRecord();

    /// What the pending edit typed: each value that differs from the one read (field index, value),
    /// with the row's `id` as read.
    struct TypedEdit {
        QVariant id;
        std::vector<std::pair<int, QVariant>> values;
    };
    TypedEdit typedEdit() const;
    /// Reloads the rows and, when the row of `typed.id` is still there, edits it with the typed values
    /// set again: after a save refused, or posted in a transaction that was then rolled back.
    void retype(const TypedEdit &typed);

    /// The update object that writes the rows; without one the dataset builds the statements
    /// from the columns' table and its primary key. Either way a save writes only the columns
    /// whose value the edit changed from the one read, each only while the row still holds the
    /// value read; nothing when no value changed.
    void setUpdateObject(UpdateSql *update) { m_update = update; }
    UpdateSql *updateObject() const { return m_update; }
    /// "all" mode, as the components are designed; it no longer widens what a save writes (a row
    /// written whole, as read, would undo what other sessions wrote to its other columns).
    bool updateAll = false;
    /// "resync" mode: after a row is written or deleted, the detail datasets reload.
    bool resyncDetails = false;

    // --- filter and order ------------------------------------------------------------------
    /// A filter expression: comparisons `field op value` (=, <>, <, >, <=, >=) of a field with a
    /// quoted text or a number, joined by `and`, `or`, `not` and parentheses. A quoted text
    /// ending in '*' matches as a prefix.
    void setFilter(const QString &text);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    LocateOptions filterOptions;
    /// Client-side order, field names separated by ';' (each may be followed by " desc").
    void setSortedFields(const QString &fields);
    const QString &sortedFields() const { return m_sortedFields; }

    // --- master/detail ---------------------------------------------------------------------
    /// A table follows the current row of `master`: its visible rows are those whose
    /// `detailFields` equal the master's `masterFields` (names separated by ';').
    /// A query with a master fills its parameters from the master's fields of the same names
    /// and reopens when the master moves.
    void setMasterSource(DataSource *master, const QString &masterFields = {}, const QString &detailFields = {});
    DataSource *masterSource() const;

    /// Controls are not told about changes until the matching enableControls().
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // --- events, in the order they fire -------------------------------------------------------
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit, beforePost, afterPost;
    Event beforeCancel, afterCancel, beforeDelete, afterDelete;
    Event beforeScroll, afterScroll, beforeRefresh, afterRefresh;

signals:
    /// Rows, order or fields changed as a whole (open, close, refresh, filter, order).
    void dataSetChanged();
    /// The current row moved.
    void scrolled();
    /// The state changed (browse, edit, insert, inactive).
    void stateChanged();
    /// A value of the current row changed (`fieldIndex` -1: the whole row).
    void recordChanged(int row, int fieldIndex);
    /// Sent right before a row enters or leaves the visible rows, then the matching
    /// rowInserted / rowRemoved once it did.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

protected:
    /// The statement to run and its parameters.
    virtual QString selectStatement(QVariantList *params) const = 0;
    /// Reads the rows into typed columns (by default: the statement's rows from the server).
    virtual void loadRows(std::vector<Column> &columns, std::size_t &rows);
    /// Writes the current row (inserted or edited); by default through the update object or
    /// by the key of the columns' table.
    virtual void writeRow(bool inserting);
    /// Deletes the current row from where it is stored.
    virtual void deleteRow();
    /// The stored index of the current row (-1 when there is none).
    int currentPhysical() const;
    /// The typed column of a field, for the storage of a dataset kind.
    Column &column(int index) { return m_columns[index]; }
    const Column &column(int index) const { return m_columns[index]; }
    /// Whether the pending edit changed the field at `index`.
    bool fieldChanged(int index) const { return index < int(m_changed.size()) && m_changed[index]; }
    /// The table whose column defaults fill a new row (empty for none).
    virtual QString defaultsTable() const { return {}; }
    /// The table (quoted) whose every row the statement reads in its stored order, so that a
    /// large one may be read in parts at once; empty for other statements.
    virtual QString partitionedTable() const { return {}; }

public:
    /// How a large table is read: in at most `maxConnections` parts at once (1: whole,
    /// by this connection alone), a part for every `pagesPerPart` pages of 8 kB that the table
    /// takes. By default (or given 0) up to four parts, as the processors allow, of 512 pages at
    /// least. The parts run on further connections of the dataset's connection, in one snapshot
    /// exported by it, when it is outside a transaction and the table holds no moments or bytes;
    /// whenever a part cannot be read the table is read whole.
    static void setParallelRead(int maxConnections, int pagesPerPart);
    /// The further connections readAheadTables shares out and the least pages of a part, as
    /// set now (a benchmark reads its floor with the same).
    struct ReadAheadLimits {
        int connections = 0;
        int pagesPerPart = 0;
    };
    static ReadAheadLimits readAheadLimits();

    /// Starts reading every row of the largest of `tables` that is read in parts, in the
    /// background: on the further connections of the tables' connection kept for that
    /// (PgConnection::backgroundConnection), so that it stays free for its caller meanwhile. The table's next open()
    /// takes the rows so read, as they were when the read started (the caller does not change
    /// the table in between), or reads them itself when they could not be read so; close()
    /// forgets them. Only closed tables of the first one's connection are considered, outside a
    /// transaction. Returns the table read ahead, or nullptr when there is none.
    static DataSet *readAheadLargest(const QList<DataSet *> &tables);
    /// Starts reading, in the background, every one of `tables` of 1 MB or more (a quarter of a
    /// part's pages, one page at least) that holds no moments or bytes, on further connections
    /// of the tables' connection at once (by default one a processor, up to twelve; 2 x
    /// maxConnections - 1 when setParallelRead gave maxConnections), so that it stays free for
    /// its caller meanwhile, shared out as planReadsAhead plans it: each table larger than a
    /// connection's share of pages in parts of pagesPerPart pages at least on connections of its
    /// own, the others each whole, a further connection reading them one after another
    /// (the largest first). Every table is
    /// read in a snapshot of its own, as it was when its read started, and taken, closed or
    /// left to its own read as readAheadLargest's. Returns the tables read ahead, in the order
    /// of `tables` (none when the parallel read is off, or a read ahead of the connection has
    /// not been taken yet).
    static QList<DataSet *> readAheadTables(const QList<DataSet *> &tables);

private:
    bool readTableInParallel(const QString &table, std::vector<Column> &columns, std::size_t &rows);
    /// readAheadLargest (`several` false) or readAheadTables.
    static QList<DataSet *> startReadsAhead(const QList<DataSet *> &tables, bool several);
    struct ReadAhead;
    /// Takes the rows read ahead for `table`, when there are (waiting for their read to end).
    bool takeReadAhead(const QString &table, std::vector<Column> &columns, std::size_t &rows);

private:
    friend class Field;
    friend class DataSource;
    friend class UpdateSql;
    struct Target;
    struct FilterNode;

    void fetch();
    void installColumns(std::vector<Column> columns, std::size_t rows);
    QVariant cell(int physical, int fieldIndex) const;
    QString cellText(int physical, int fieldIndex) const;
    void setLookupValue(int fieldIndex, const QVariant &value);
    void rebuildView();
    bool rowVisible(int physical) const;
    void moveTo(int index, bool events = true);
    void checkBrowseMode();
    void fire(const Event &event);
    void notifyReset();
    void startInsert(bool atEnd);
    void applyReturned(const zv::db::PgResult &result);
    /// The row of the target table given back by the server, its columns in the target's order.
    void applyTargetRow(const zv::db::PgResult &result);
    /// Whether the pending edit changed the field at `index` from the value read.
    bool differsFromRead(int index) const;
    const Target &target();
    void loadDefaults();
    void masterMoved();
    void resyncDetailDataSets();
    std::vector<int> fieldList(const QString &names) const;
    bool matches(int physical, const std::vector<int> &fields, const QVariantList &values, LocateOptions options) const;

    zv::db::PgConnection *m_connection = nullptr;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<Column> m_columns;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex;
    std::vector<std::uint8_t> m_alive;
    std::vector<int> m_view;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;

    // pending edit
    std::vector<QVariant> m_old;
    std::vector<bool> m_changed;
    bool m_modified = false;
    bool m_droppingInsert = false;

    UpdateSql *m_update = nullptr;
    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<FilterNode> m_filterTree;
    QString m_sortedFields;

    QPointer<DataSource> m_master;
    QStringList m_masterFieldNames, m_detailFieldNames;
    QVariantList m_masterValues;
    bool m_masterActive = false;

    QStringList m_declared;
    std::vector<LookupFieldDef> m_lookupDefs;
    std::vector<int> m_lookupOf; // per field: index into m_lookupDefs, or -1

    int m_controlsDisabled = 0;
    std::unique_ptr<Target> m_target;
    QHash<QString, QString> m_defaults; // column (lower) -> literal default text
    bool m_defaultsLoaded = false;
    std::shared_ptr<ReadAhead> m_readAhead; // its destruction waits for its read to end
};

/// The component that shows a dataset to bound controls and to detail datasets. It relays the
/// dataset's notifications while it is enabled.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr) : QObject(parent) { setDataSet(dataSet); }

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    QString name() const { return objectName(); }

signals:
    /// The dataset was replaced, opened, closed, reloaded, refiltered or resorted.
    void dataSetChanged();
    void scrolled();
    void stateChanged();
    void recordChanged(int row, int fieldIndex);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_links;
    bool m_enabled = true;
};

/// Insert, modify and delete statements that write the rows of a dataset. `:column` binds the
/// row's current value of that field, `:OLD_column` its value before the edit. A text may hold
/// several statements separated by ';': they run in order, in one transaction.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject *parent = nullptr) : QObject(parent) {}
    QString name() const { return objectName(); }

    QString insertSql, modifySql, deleteSql;

    enum class Kind { Insert, Modify, Delete };
    /// Runs the statements of `kind` for the current row of `dataSet`. The first statement of
    /// an insert gets "returning *" when it has no returning clause, so that the row takes the
    /// values the server gave it (its id, defaults).
    void apply(Kind kind, DataSet &dataSet);
};

/// The table dataset: every row of one table (`schema.table`).
class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(QObject *parent = nullptr) : DataSet(parent) {}
    Kind kind() const override { return Kind::Table; }
    /// The table name as designed or substituted (`:schema.personal`, `zovirav0001.personal`).
    const QString &tableName() const { return m_tableName; }
    /// Closes the table when the name changes.
    void setTableName(const QString &name);

protected:
    QString selectStatement(QVariantList *params) const override;
    QString defaultsTable() const override { return m_tableName; }
    QString partitionedTable() const override;

private:
    QString m_tableName;
};

/// A query with named parameters.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr) : DataSet(parent) {}
    Kind kind() const override { return Kind::Query; }

    const QString &sql() const { return m_sql; }
    /// Closes the query when the text changes; parameters of the same name keep their values.
    void setSql(const QString &sql);
    /// Off: the text goes to the server as written, colons included (no parameters).
    bool paramCheck = true;

    const QList<Param> &params() const { return m_params; }
    /// Throws DataSetError when the text has no such parameter.
    Param &paramByName(const QString &name);
    Param *findParam(const QString &name);
    /// Sets the parameter when the text has it; returns whether it did.
    bool setParam(const QString &name, const QVariant &value);

    /// Runs the text as a command (several statements allowed when it has no parameters);
    /// returns the rows affected by the last one.
    qlonglong execSql();

protected:
    QString selectStatement(QVariantList *params) const override;

private:
    QString m_sql;
    QList<Param> m_params;
};

/// A query whose rows cannot be changed.
class ReadOnlyQuery : public Query {
    Q_OBJECT
public:
    explicit ReadOnlyQuery(QObject *parent = nullptr) : Query(parent) { readOnly = true; }
    Kind kind() const override { return Kind::ReadOnlyQuery; }
};

/// A server sequence.
class Sequence : public QObject {
    Q_OBJECT
public:
    explicit Sequence(QObject *parent = nullptr) : QObject(parent) {}
    void setConnection(zv::db::PgConnection *connection) { m_connection = connection; }
    /// `name` or `schema.name`.
    QString sequenceName;
    qlonglong nextValue();
    qlonglong currentValue();

private:
    zv::db::PgConnection *m_connection = nullptr;
};

} // namespace zv::data

Q_DECLARE_OPERATORS_FOR_FLAGS(zv::data::LocateOptions)
