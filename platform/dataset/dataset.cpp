/*
 * Keeps the rows of a table or query in typed columns and lets callers walk, filter, sort, look up
 * and edit them one row at a time, writing each edited row back to PostgreSQL. Columns are indexed
 * by physical row; `m_view` lists the visible physical rows in display order, and `m_cur` is a
 * position in that list. An edit runs from `edit` or `startInsert` through `Field::setValue` to
 * `post` or `cancel`, with `m_old` and `m_changed` recording what was read and touched. Signals
 * pass through `DataSource` to controls and to detail datasets, which follow their master's row.
 */
#include "dataset.h"
#include "filterexpr.h"
#include "rowconflict.h"
#include "sqltext.h"

#include <pgconnection.h>
#include <rtlerror.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <string>

namespace zv::data {

// ---------------------------------------------------------------------------------------------
// Field

const QString &Field::fieldName() const { return m_dataSet->m_columns[m_index].name; }
FieldType Field::dataType() const { return m_dataSet->m_columns[m_index].type; }
int Field::size() const { return m_dataSet->m_columns[m_index].size; }

// No current row counts as NULL. The column behind a lookup field is an all-NULL placeholder, so
// its flag says nothing and the looked-up value itself has to be tested.
bool Field::isNull() const
{
    const int r = m_dataSet->currentPhysical();
    if (r >= 0 && m_dataSet->isLookupField(m_index))
        return !m_dataSet->cell(r, m_index).isValid();
    return r < 0 || m_dataSet->m_columns[m_index].isNull(r);
}

QVariant Field::value() const
{
    const int r = m_dataSet->currentPhysical();
    return r < 0 ? QVariant() : m_dataSet->cell(r, m_index);
}

QString Field::asString() const
{
    const int r = m_dataSet->currentPhysical();
    return r < 0 ? QString() : m_dataSet->cellText(r, m_index);
}

// Gives the exact value. A Numeric column of fixed scale is read straight from its mantissa, so
// 1234 at scale 2 becomes 12.34 without going through text or double; other columns are parsed
// from their text. NULL gives a default Decimal.
zv::rtl::Decimal Field::asDecimal() const
{
    using zv::rtl::Decimal;
    const int r = m_dataSet->currentPhysical();
    if (isNull())
        return {};
    const Column &c = m_dataSet->m_columns[m_index];
    if (c.type == FieldType::Numeric && c.scale >= 0 && !m_dataSet->isLookupField(m_index))
        return Decimal::fromMantissa(c.mantissa(std::size_t(r)), c.scale);
    const QString text = asString();
    try {
        return Decimal::fromString(text);
    } catch (const zv::rtl::MathError &) {
        // a computed numeric (an average, a quotient) may carry more decimals than fit
        if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            throw;
        // Tries the largest scale first and drops one decimal at a time, so the first scale
        // accepted is the one that keeps the most decimals.
        for (int scale = Decimal::MaxScale; scale >= 0; --scale) {
            try {
                return Decimal::fromString(text, scale);
            } catch (const zv::rtl::MathError &) {
            }
        }
        // The inner handlers have ended by now, so this rethrows the error of the first parse, not
        // that of the last scale tried.
        throw;
    }
}
int Field::asInteger() const { return int(asLargeInt()); }

// A double is cut toward zero, so 3.9 gives 3. Text is trimmed and must be a whole integer, or the
// call throws; empty text and NULL give 0.
qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qlonglong(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qlonglong x = v.toString().trimmed().toLongLong(&ok);
        if (!ok && !v.toString().isEmpty())
            throw DataSetError(QStringLiteral("'%1' nu este un numar intreg valid").arg(v.toString()));
        return x;
    }
    return v.toLongLong();
}

// Empty text and NULL give 0, while text that is not a number throws instead of silently becoming
// 0.
double Field::asFloat() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' nu este un numar valid").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

// In a text column "true", "t" and "1" count as true, whatever their case and surrounding blanks;
// other text is false, and so is NULL.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
    }
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

// While editing, this is the value from before the edit; for a row being inserted it is NULL, as
// startInsert clears `m_old`. In any other state it is simply the current value.
QVariant Field::oldValue() const
{
    if (m_dataSet->m_state == DataSetState::Edit || m_dataSet->m_state == DataSetState::Insert) {
        const QVariant &old = m_dataSet->m_old[m_index];
        // kept in exact form for the statements; decimals read back as double
        return dataType() == FieldType::Numeric && old.isValid() ? QVariant(old.toString().toDouble()) : old;
    }
    return value();
}

// The way an edited value enters a row. It needs the Edit or Insert state, sends lookup fields on
// to their key fields, and marks the column as touched so that post and cancel know which columns
// to handle.
void Field::setValue(const QVariant &v)
{
    DataSet &ds = *m_dataSet;
    if (ds.m_state != DataSetState::Edit && ds.m_state != DataSetState::Insert)
        throw DataSetError(QStringLiteral("Setul de date %1 nu este in modul de editare sau adaugare")
                               .arg(ds.name()));
    if (ds.isLookupField(m_index)) {
        ds.setLookupValue(m_index, v);
        return;
    }
    Column &c = ds.m_columns[m_index];
    const int r = ds.currentPhysical();
    const QVariant before = c.parameter(r); // exact: a decimal's text, not its double
    try {
        c.set(r, v);
    } catch (...) {
        // A refused value must leave the row as it was, so the earlier value is stored again
        // before the error goes on to the caller.
        c.set(r, before);
        throw;
    }
    // Set even when the new value equals the old one; differsFromRead compares the two later, when
    // the row is written.
    ds.m_changed[m_index] = true;
    ds.m_modified = true;
    // The field index tells listeners that one field changed. The value -1 is used elsewhere for a
    // whole row, and detail datasets follow only that one.
    if (!ds.controlsDisabled())
        emit ds.recordChanged(ds.m_cur, m_index);
}

// ---------------------------------------------------------------------------------------------
// DataSet

struct DataSet::Target {
    QString table;               // quoted schema.table
    std::vector<int> columns;    // result columns that belong to the table
    QStringList columnNames;     // their names in the table (quoted)
    std::vector<int> keys;       // positions in `columns` of the primary key
};

namespace {

/// Whether a column's value as read compares exactly with the server's (`is not distinct
/// from` the bound value): numbers, texts, booleans, dates. Moments keep milliseconds only, and
/// bytes and the other types are left out.
bool comparesExactly(const Column &c)
{
    // Decides whether writeRow and UpdateSql::apply may add a check of the old value for this
    // column. A type that loses something when read would fail the check on an untouched row and
    // be reported as a conflict.
    switch (c.type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
    case FieldType::Float: case FieldType::Numeric: case FieldType::Date:
        return true;
    case FieldType::String:
        // A String column of another server type is still written, but without a check of its old
        // value.
        return c.oid == 25 || c.oid == 1043 || c.oid == 1042 || c.oid == 19 || c.oid == 18;
    default:
        return false;
    }
}

/// Whether two values of a field, as bound parameters, are the same (NULL only equals NULL).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // NULL has to be settled first: two NULLs are the same, and a NULL differs from any value,
    // including an empty text.
    const bool nullA = !a.isValid() || a.isNull();
    const bool nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA == nullB;
    return a == b;
}

// Quotes a name as an SQL identifier, doubling the quotes inside it: a"b becomes "a""b".
QString quotedColumn(const QString &name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

} // namespace

struct DataSet::FilterNode : FilterExpression {
    using FilterExpression::FilterExpression;
};

DataSet::DataSet(QObject *parent) : QObject(parent) {}
DataSet::~DataSet() = default;

// Turns the position in the view into the row number the columns use, or -1 without a current row.
// With a view of {4, 0, 7} and `m_cur` 2 the physical row is 7. The two kinds of number must not
// be mixed.
int DataSet::currentPhysical() const { return m_cur >= 0 ? m_view[m_cur] : -1; }

void DataSet::fire(const Event &event)
{
    if (event)
        event(*this);
}

void DataSet::notifyReset()
{
    if (!controlsDisabled()) {
        emit dataSetChanged();
    }
}

// Calls nest: after two disables only the second enable emits the reset, which makes up for the
// signals held back meanwhile. A surplus call does nothing.
void DataSet::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0)
        emit dataSetChanged();
}

Field &DataSet::field(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DataSetError(QStringLiteral("%1: campul %2 nu exista").arg(name()).arg(index));
    return *m_fields[index];
}

// The index holds lower-case names, so the search ignores case. Returns null for an unknown name,
// where fieldByName throws.
Field *DataSet::findField(const QString &fieldName) const
{
    const auto it = m_fieldIndex.constFind(fieldName.toLower());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[*it].get();
}

Field &DataSet::fieldByName(const QString &fieldName) const
{
    if (Field *f = findField(fieldName))
        return *f;
    throw DataSetError(QStringLiteral("%1: campul %2 nu a fost gasit").arg(name(), fieldName));
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const Column &c : m_columns)
        out << c.name;
    return out;
}

// `row` is a position in the view and is not checked: it must be at least 0 and below the size of
// the view.
QVariant DataSet::valueAt(int row, int f) const { return cell(m_view[row], f); }
QString DataSet::textAt(int row, int f) const { return cellText(m_view[row], f); }
bool DataSet::isNullAt(int row, int f) const
{
    return isLookupField(f) ? !cell(m_view[row], f).isValid() : m_columns[f].isNull(m_view[row]);
}

// --- declared and lookup fields --------------------------------------------------------------

void DataSet::setDeclaredFields(const QStringList &names) { m_declared = names; }

// Takes effect the next time the columns are installed, that is at the next open or refresh.
void DataSet::addLookupField(const LookupFieldDef &definition) { m_lookupDefs.push_back(definition); }

bool DataSet::isLookupField(int index) const
{
    return index >= 0 && index < int(m_lookupOf.size()) && m_lookupOf[index] >= 0;
}

// Reads a value by physical row. A lookup field is computed at each read: its keys are taken from
// this row and searched in the other dataset. That search goes through the rows one by one, so
// reading a lookup field for many rows is costly.
QVariant DataSet::cell(int physical, int f) const
{
    if (!isLookupField(f))
        return m_columns[f].value(physical);
    const LookupFieldDef &d = m_lookupDefs[m_lookupOf[f]];
    if (!d.lookupDataSet || !d.lookupDataSet->isActive())
        return {};
    QVariantList keys;
    for (const QString &k : d.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The key is read from its own column, so a key that is itself a lookup field reads as
        // NULL.
        const QVariant v = m_columns[fieldByName(k.trimmed()).index()].value(physical);
        // A row with a NULL key refers to nothing, so the result is NULL without a search.
        if (!v.isValid())
            return {};
        keys << v;
    }
    return d.lookupDataSet->lookup(d.lookupKeyFields, keys, d.lookupResultField);
}

QString DataSet::cellText(int physical, int f) const
{
    return isLookupField(f) ? cell(physical, f).toString() : m_columns[f].text(physical);
}

// Works a lookup backwards: finds the row whose result field holds `value` and stores that row's
// keys here. Choosing a name whose row has key 7 puts 7 in the key field. A NULL value, one that
// is not found, or a closed lookup dataset sets the keys to NULL.
void DataSet::setLookupValue(int f, const QVariant &value)
{
    const LookupFieldDef &d = m_lookupDefs[m_lookupOf[f]];
    const QStringList keyFields = d.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList lookupKeys = d.lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList keys;
    if (d.lookupDataSet && d.lookupDataSet->isActive() && value.isValid() && !value.isNull()) {
        for (const QString &k : lookupKeys)
            keys << d.lookupDataSet->lookup(d.lookupResultField, {value}, k.trimmed());
    }
    // Each key goes through setValue, so it is marked as changed and announced like a typed value.
    // The lookup field has nothing of its own to store, only the signal below.
    for (int i = 0; i < keyFields.size(); ++i)
        fieldByName(keyFields[i].trimmed()).setValue(i < keys.size() ? keys[i] : QVariant());
    if (!controlsDisabled())
        emit recordChanged(m_cur, f);
}

std::size_t DataSet::valueBytes() const
{
    std::size_t bytes = 0;
    for (const Column &c : m_columns)
        bytes += c.valueBytes();
    return bytes;
}

// Takes over freshly read columns and rebuilds all that depends on them. Order: the declared names
// first, then the remaining read columns as they came, then the lookup fields not declared. With b
// declared and a, b, c read, the result is b, a, c.
void DataSet::installColumns(std::vector<Column> columns, std::size_t rows)
{
    std::vector<int> lookupOf;
    if (!m_declared.isEmpty() || !m_lookupDefs.empty()) {
        auto lookupNamed = [&](const QString &n) {
            for (int i = 0; i < int(m_lookupDefs.size()); ++i)
                if (m_lookupDefs[i].name.compare(n, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        std::vector<Column> ordered;
        std::vector<bool> used(columns.size(), false);
        std::vector<bool> lookupUsed(m_lookupDefs.size(), false);
        auto addLookup = [&](int l) {
            Column c;
            c.name = m_lookupDefs[l].name;
            c.type = FieldType::String;
            // The placeholder keeps column positions and row counts in step with the real columns.
            // As every value is NULL, ValueFlags keeps that state once, whatever the number of
            // rows.
            c.nulls.assign(rows, 1);
            ordered.push_back(std::move(c));
            lookupOf.push_back(l);
            lookupUsed[l] = true;
        };
        for (const QString &n : std::as_const(m_declared)) {
            // A lookup definition wins over a read column of the same name; that read column is
            // then placed among the undeclared ones.
            if (const int l = lookupNamed(n); l >= 0) {
                if (!lookupUsed[l])
                    addLookup(l);
                continue;
            }
            int found = -1;
            for (int i = 0; i < int(columns.size()); ++i)
                if (!used[i] && columns[i].name.compare(n, Qt::CaseInsensitive) == 0) { found = i; break; }
            // Thrown before any member is replaced, so a wrong declaration leaves the rows held
            // until now untouched.
            if (found < 0)
                throw DataSetError(QStringLiteral("%1: campul %2 nu a fost gasit").arg(name(), n));
            used[found] = true;
            ordered.push_back(std::move(columns[found]));
            lookupOf.push_back(-1);
        }
        for (int i = 0; i < int(columns.size()); ++i)
            if (!used[i]) {
                ordered.push_back(std::move(columns[i]));
                lookupOf.push_back(-1);
            }
        for (int l = 0; l < int(m_lookupDefs.size()); ++l)
            if (!lookupUsed[l])
                addLookup(l);
        columns = std::move(ordered);
    }
    const int nf = int(columns.size());
    // Without declared or lookup fields the list is still empty here, and each column gets -1,
    // meaning an ordinary column.
    lookupOf.resize(nf, -1);
    m_columns = std::move(columns);
    m_lookupOf = std::move(lookupOf);
    // The Field objects are made anew at each open and refresh, so a Field pointer or reference
    // must not be kept across either.
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < nf; ++i) {
        m_fields.push_back(std::make_unique<Field>(this, i));
        // When two columns share a name, the later one replaces the earlier in the index; the
        // earlier stays reachable by its number.
        m_fieldIndex.insert(m_columns[i].name.toLower(), i);
    }
    m_alive.assign(rows, 1);
    m_old.assign(nf, QVariant());
    m_changed.assign(nf, false);
    // The write target lists column positions, which may have changed, so it is worked out again
    // at the next write.
    m_target.reset();
}

// --- opening ---------------------------------------------------------------------------------
// (the rows are read in datasetreader.cpp)

void DataSet::fetch()
{
    std::vector<Column> columns;
    std::size_t rows = 0;
    loadRows(columns, rows);
    // Reached only when the read succeeded: a read that throws leaves the old columns in place.
    installColumns(std::move(columns), rows);
}

void DataSet::open()
{
    if (isActive())
        return;
    // Runs before the master's values and the statement are taken, so a handler can still set
    // parameters or the text.
    fire(beforeOpen);
    // A detail Table is not given parameters: it reads its rows and rowVisible picks those of the
    // master's row.
    if (m_master && m_master->dataSet() && kind() != Kind::Table) {
        // parameters from the master's fields (queries)
        DataSet *master = m_master->dataSet();
        if (auto *q = qobject_cast<Query *>(this); q && master->isActive()) {
            if (!m_masterFieldNames.isEmpty()) {
                for (int k = 0; k < m_masterFieldNames.size() && k < m_detailFieldNames.size(); ++k) {
                    const Field *mf = master->isEmpty() ? nullptr : master->findField(m_masterFieldNames[k]);
                    // An empty master gives NULL parameters, so the detail's query still runs. A
                    // detail name that is no parameter is skipped, as setParam then just returns
                    // false.
                    q->setParam(m_detailFieldNames[k], mf ? mf->value() : QVariant());
                }
            } else {
                // Without named master fields each parameter takes the master field of the same
                // name; a parameter with no such field keeps the value it has.
                for (const Param &p : q->params())
                    if (Field *mf = master->isEmpty() ? nullptr : master->findField(p.name()))
                        q->paramByName(p.name()).setValue(mf->value());
            }
        }
    }
    // Done before the state changes: if the read throws, the dataset is still closed.
    fetch();
    m_state = DataSetState::Browse;
    m_modified = false;
    rebuildView();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    // An empty set is at its start and at its end at once, so a loop that runs until the end does
    // not enter its body.
    m_eof = m_view.empty();
    notifyReset();
    emit stateChanged();
    fire(afterOpen);
    if (!m_view.empty())
        fire(afterScroll);
}

void DataSet::close()
{
    m_readAhead.reset();
    if (!isActive())
        return;
    // Closing drops an unsaved edit, unlike moving to another row, which posts it. cancel must run
    // while the columns still exist.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    fire(beforeClose);
    m_state = DataSetState::Inactive;
    m_columns.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_alive.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_target.reset();
    notifyReset();
    emit stateChanged();
    fire(afterClose);
}

void DataSet::refresh()
{
    if (!isActive())
        throw DataSetError(QStringLiteral("%1: setul de date nu este deschis").arg(name()));
    // An edit in progress is posted or cancelled first, as the reload replaces the columns that
    // hold it.
    checkBrowseMode();
    fire(beforeRefresh);
    // Keep the current row by its key (the first key column, else `id`, else its position).
    QVariant key;
    int keyField = -1;
    if (Field *f = findField(QStringLiteral("id")))
        keyField = f->index();
    // The value is copied now because fetch replaces the columns it comes from.
    if (keyField >= 0 && m_cur >= 0)
        key = valueAt(m_cur, keyField);
    const int oldCur = m_cur;
    fetch();
    rebuildView();
    // The fallback when the key is not found: the same position, held within the new view.
    // Position 9 with 5 rows left becomes 4.
    m_cur = m_view.empty() ? -1 : std::clamp(oldCur, 0, int(m_view.size()) - 1);
    if (key.isValid() && keyField >= 0 && keyField < fieldCount()) {
        for (int i = 0; i < int(m_view.size()); ++i) {
            if (valueAt(i, keyField) == key) { m_cur = i; break; }
        }
    }
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    notifyReset();
    fire(afterRefresh);
}

// --- view ------------------------------------------------------------------------------------

std::vector<int> DataSet::fieldList(const QString &names) const
{
    std::vector<int> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(fieldByName(n.trimmed()).index());
    return out;
}

// A row is visible when it is not deleted, belongs to the master's current row, and passes the
// filter, tested in that order from cheap to costly.
bool DataSet::rowVisible(int physical) const
{
    if (!m_alive[physical])
        return false;
    if (m_masterActive) {
        for (int k = 0; k < m_detailFieldNames.size(); ++k) {
            const Field *f = findField(m_detailFieldNames[k]);
            if (!f)
                return false;
            const QVariant v = cell(physical, f->index());
            // The master values are matched to the detail names by position, so setMasterSource
            // must be given at least as many master fields as detail fields.
            const QVariant &mv = m_masterValues[k];
            // NULL matches nothing here, not even NULL, as in an SQL join. A master without a row
            // has invalid values and so leaves the detail empty.
            if (!mv.isValid() || !v.isValid())
                return false;
            if (compareValues(v, mv, {}) != 0)
                return false;
        }
    }
    if (m_filtered && m_filterTree)
        return m_filterTree->evaluate([&](const QString &f) -> QVariant {
            return cell(physical, fieldByName(f).index());
        }, filterOptions);
    return true;
}

// Rebuilds the list of visible rows and sorts it. `m_cur` is not adjusted and may point past the
// end afterwards, so each caller has to set it again.
void DataSet::rebuildView()
{
    m_view.clear();
    m_view.reserve(m_alive.size());
    for (int i = 0; i < int(m_alive.size()); ++i)
        if (rowVisible(i))
            m_view.push_back(i);
    if (!m_sortedFields.trimmed().isEmpty() && !m_columns.empty()) {
        struct Key { int field; bool desc; };
        std::vector<Key> keys;
        // The text is a list such as "name desc; id", which gives name descending, then id
        // ascending. A word other than "desc" after the name means ascending.
        for (const QString &part : m_sortedFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            const bool desc = words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            // An unknown name is left out of the sort instead of failing.
            if (Field *f = findField(words[0]))
                keys.push_back({f->index(), desc});
        }
        // A stable sort keeps rows with equal keys in the order they were read, so the order on
        // screen does not vary between rebuilds.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const Key &k : keys) {
                const Column &c = m_columns[k.field];
                int cmp;
                // Lookup values are compared as text ignoring case, so "10" comes before "9". Each
                // comparison does the lookups again.
                if (isLookupField(k.field)) {
                    const QVariant va = cell(a, k.field), vb = cell(b, k.field);
                    if (!va.isValid() || !vb.isValid())
                        cmp = va.isValid() == vb.isValid() ? 0 : (va.isValid() ? 1 : -1);
                    else
                        cmp = QString::compare(va.toString(), vb.toString(), Qt::CaseInsensitive);
                    if (cmp != 0)
                        return k.desc ? cmp > 0 : cmp < 0;
                    continue;
                }
                const bool na = c.isNull(a), nb = c.isNull(b);
                // NULL counts as lower than any value: first when ascending, last when descending.
                if (na || nb)
                    cmp = na == nb ? 0 : (na ? -1 : 1);
                else if (c.type == FieldType::String)
                    cmp = QString::compare(c.strAt(a), c.strAt(b), Qt::CaseInsensitive);
                else
                    cmp = compareValues(c.value(a), c.value(b), {});
                if (cmp != 0)
                    return k.desc ? cmp > 0 : cmp < 0;
            }
            // Equal on all keys must give false, as std::stable_sort requires a strict order.
            return false;
        });
    }
}

void DataSet::setFilter(const QString &text)
{
    m_filterText = text;
    // Built even while filtering is off, so that setFiltered only has to rebuild the view. Blank
    // text means no filter.
    m_filterTree = text.trimmed().isEmpty() ? nullptr : std::make_shared<FilterNode>(text);
    if (isActive() && m_filtered) {
        // The edit is finished while the old view still stands, because post and cancel find their
        // row through it.
        checkBrowseMode();
        rebuildView();
        m_cur = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
        notifyReset();
    }
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (isActive()) {
        checkBrowseMode();
        rebuildView();
        m_cur = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
        notifyReset();
    }
}

void DataSet::setSortedFields(const QString &fields)
{
    m_sortedFields = fields;
    if (isActive()) {
        // gotoBookmark searches by physical row number, which sorting does not change, so the same
        // row can be found at its new position.
        const int bm = bookmark();
        rebuildView();
        if (!gotoBookmark(bm))
            m_cur = m_view.empty() ? -1 : 0;
        notifyReset();
    }
}

// --- moving ----------------------------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    // Ends an edit before the current row changes: a touched row is posted, an untouched one
    // cancelled. post may throw, and then the caller's move does not take place and the row stays
    // in edit.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void DataSet::moveTo(int index, bool events)
{
    // A view that moves while a cancelled new row leaves would otherwise post that very row.
    if (!isActive() || m_view.empty() || m_droppingInsert)
        return;
    index = std::clamp(index, 0, int(m_view.size()) - 1);
    // Comes before the test for the same row, so even a move to where we are ends an edit.
    checkBrowseMode();
    if (index == m_cur)
        return;
    if (events)
        fire(beforeScroll);
    m_cur = index;
    if (!controlsDisabled())
        emit scrolled();
    if (events)
        fire(afterScroll);
}

void DataSet::first()
{
    if (!isActive())
        return;
    moveTo(0);
    // Set after the move, as moveTo may itself cancel an edit, which sets both flags from the
    // position.
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::last()
{
    if (!isActive())
        return;
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void DataSet::next()
{
    if (!isActive())
        return;
    // On the last row next only sets `m_eof`; the row stays current. A loop that runs until the
    // end thus handles the last row before it stops.
    if (m_cur + 1 >= int(m_view.size())) {
        checkBrowseMode();
        m_eof = true;
        return;
    }
    moveTo(m_cur + 1);
    m_bof = false;
    m_eof = false;
}

void DataSet::prior()
{
    if (!isActive())
        return;
    if (m_cur <= 0) {
        checkBrowseMode();
        m_bof = true;
        return;
    }
    moveTo(m_cur - 1);
    m_bof = false;
    m_eof = false;
}

void DataSet::moveBy(int distance)
{
    if (!isActive() || m_view.empty())
        return;
    // The flags come from the unclamped target. From position 8 of 10 rows, a distance of 5 gives
    // 13: moveTo stops at 9 and `m_eof` becomes true, as 13 is past the end.
    const int target = m_cur + distance;
    moveTo(target);
    m_bof = target < 0;
    m_eof = target >= int(m_view.size());
}

void DataSet::setRecNo(int recNo)
{
    // Record numbers start at 1 and view positions at 0. A number out of range lands on the first
    // or last row, as moveTo clamps it.
    moveTo(recNo - 1);
    m_bof = m_eof = false;
}

// Fails when the row is deleted, filtered out or no longer belongs to the master's row, as it is
// then not in the view; the current row stays.
bool DataSet::gotoBookmark(int bm)
{
    if (bm < 0)
        return false;
    const auto it = std::find(m_view.begin(), m_view.end(), bm);
    if (it == m_view.end())
        return false;
    moveTo(int(it - m_view.begin()));
    m_bof = m_eof = false;
    return true;
}

// Tests one row against the wanted values, all of which must match. NULL matches only NULL.
bool DataSet::matches(int physical, const std::vector<int> &fields, const QVariantList &values,
                      LocateOptions options) const
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Column &c = m_columns[fields[k]];
        // A value missing at the end of the list counts as NULL: two fields with one value look
        // for rows where the second field is NULL.
        const QVariant want = k < std::size_t(values.size()) ? values[k] : QVariant();
        if (isLookupField(fields[k])) {
            const QVariant have = cell(physical, fields[k]);
            if (!have.isValid() || !want.isValid() || want.isNull()) {
                if (have.isValid() != (want.isValid() && !want.isNull()))
                    return false;
                continue;
            }
            const Qt::CaseSensitivity cs = (options & LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString h = have.toString(), w = want.toString();
            if ((options & LocateOption::PartialKey) ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                return false;
            continue;
        }
        if (c.isNull(physical) || !want.isValid() || want.isNull()) {
            if (c.isNull(physical) != (!want.isValid() || want.isNull()))
                return false;
            continue;
        }
        // With PartialKey numbers and dates are compared as text too, so the key "1" finds 12.
        if (c.type == FieldType::String || (options & LocateOption::PartialKey)) {
            const QString have = c.text(physical);
            const QString w = want.toString();
            const Qt::CaseSensitivity cs = (options & LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if ((options & LocateOption::PartialKey) ? !have.startsWith(w, cs) : have.compare(w, cs) != 0)
                return false;
        } else if (compareValues(c.value(physical), want, options) != 0) {
            return false;
        }
    }
    return true;
}

bool DataSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    if (!isActive())
        return false;
    // The search may leave the current row, so an edit is ended first, even when nothing is then
    // found.
    checkBrowseMode();
    const std::vector<int> f = fieldList(fields);
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (matches(m_view[i], f, values, options)) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Reads the result field of the first matching row without moving the cursor or firing events. It
// searches the view, so filtered rows are not found. An invalid result means closed, not found or
// a NULL result field alike.
QVariant DataSet::lookup(const QString &fields, const QVariantList &values, const QString &resultField) const
{
    if (!isActive())
        return {};
    const std::vector<int> f = fieldList(fields);
    const int result = fieldByName(resultField).index();
    for (int physical : m_view)
        if (matches(physical, f, values, {}))
            return cell(physical, result);
    return {};
}

// --- changing --------------------------------------------------------------------------------

void DataSet::startInsert(bool atEnd)
{
    if (!isActive())
        throw DataSetError(QStringLiteral("%1: setul de date nu este deschis").arg(name()));
    if (readOnly)
        throw DataSetError(QStringLiteral("%1: setul de date nu poate fi modificat").arg(name()));
    checkBrowseMode();
    fire(beforeInsert);
    fire(beforeScroll);
    // Each column grows by one, lookup placeholders included, so that columns and `m_alive` keep
    // the same length. The new row is physically last whatever its place in the view.
    for (Column &c : m_columns)
        c.appendNull();
    m_alive.push_back(1);
    const int physical = int(m_alive.size()) - 1;
    // An insert goes before the current row, an append after the last. The place is kept until the
    // view is next rebuilt, even if the set is sorted.
    const int pos = (atEnd || m_cur < 0) ? int(m_view.size()) : m_cur;
    if (!controlsDisabled())
        emit rowAboutToBeInserted(pos);
    m_view.insert(m_view.begin() + pos, physical);
    m_cur = pos;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    // There is no earlier value to restore or to compare with, so the old values are all NULL.
    std::fill(m_old.begin(), m_old.end(), QVariant());
    std::fill(m_changed.begin(), m_changed.end(), false);
    m_modified = false;
    loadDefaults();
    for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it) {
        if (Field *f = findField(it.key())) {
            try {
                // Stored directly and not through setValue, so the row does not count as modified:
                // leaving a new row nobody typed in cancels it. The default is still sent on post,
                // as writeRow includes columns that are not NULL.
                m_columns[f->index()].set(physical, it.value());
            } catch (const DataSetError &) {
                // a default that the field cannot take stays NULL
            }
        }
    }
    if (!controlsDisabled()) {
        emit rowInserted(pos);
        emit stateChanged();
    }
    // The state is already Insert, so a handler may set fields. Doing so marks the row as
    // modified, and leaving it then posts it.
    fire(onNewRecord);
    fire(afterInsert);
    if (!controlsDisabled())
        emit scrolled();
    fire(afterScroll);
}

void DataSet::insert() { startInsert(false); }
void DataSet::append() { startInsert(true); }

void DataSet::edit()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (!isActive())
        throw DataSetError(QStringLiteral("%1: setul de date nu este deschis").arg(name()));
    if (readOnly)
        throw DataSetError(QStringLiteral("%1: setul de date nu poate fi modificat").arg(name()));
    // There is no row to edit in an empty set, so typing into a bound control starts a new one.
    if (m_view.empty()) {
        append();
        return;
    }
    // Read again before the old values are recorded, so that the edit and its later conflict
    // checks start from what the server holds now.
    if (rereadOnEdit)
        refreshRecord();
    fire(beforeEdit);
    const int r = currentPhysical();
    // All columns are recorded, not just those about to change: cancel restores from these values,
    // and the statements find the row by them.
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_old[i] = m_columns[i].parameter(r); // exact, as it is written back
    std::fill(m_changed.begin(), m_changed.end(), false);
    m_modified = false;
    m_state = DataSetState::Edit;
    if (!controlsDisabled())
        emit stateChanged();
    fire(afterEdit);
}

void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // The state is still Edit or Insert, so a handler can complete or correct fields; the length
    // check below sees its changes.
    fire(beforePost);
    const bool inserting = m_state == DataSetState::Insert;
    // a changed text longer than its column is refused, naming the column
    {
        const int r = currentPhysical();
        for (int i = 0; i < int(m_columns.size()); ++i) {
            const Column &c = m_columns[i];
            if (c.type != FieldType::String || c.size <= 0 || !m_changed[i] || isLookupField(i))
                continue;
            // A copy: blanks are cut from it for the measurement only. For char(3), "ab" followed
            // by three blanks is measured as 2 characters and passes.
            QString text = c.parameter(r).toString();
            // a char(n) column drops trailing blanks beyond its length
            if (c.oid == 1042)
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
            if (text.size() > c.size)
                throw DataSetError(QStringLiteral("Campul \"%1\" poate avea cel mult %2 caractere, iar textul lui are %3."
                                                  " Scurtati textul si salvati din nou.")
                                       .arg(c.name)
                                       .arg(c.size)
                                       .arg(text.size()));
        }
    }
    try {
        // An error here leaves the state and the typed values as they are, so the user can correct
        // them and post again.
        writeRow(inserting);
    } catch (const RowConflictError &) {
        // On a conflict the rows are reloaded and the typing is put back over the server's present
        // values. typedEdit has collected it before retype cancels the edit. The error still goes
        // on, so the caller can report it.
        if (!inserting)
            retype(typedEdit());
        throw;
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    if (!controlsDisabled()) {
        // The -1 stands for the whole row: the server may have filled in other fields, and detail
        // datasets follow their master on this value.
        emit recordChanged(m_cur, -1);
        emit stateChanged();
    }
    fire(afterPost);
    resyncDetailDataSets();
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    fire(beforeCancel);
    const int r = currentPhysical();
    const bool inserting = m_state == DataSetState::Insert;
    if (inserting) {
        // The row stays in the columns and is only marked dead, so the physical numbers of the
        // other rows and the bookmarks stay valid.
        m_alive[r] = 0;
        const int pos = m_cur;
        if (!controlsDisabled()) {
            // Slots of this signal run while the state is still Insert. A view that moves its
            // selection now would reach moveTo, which does nothing while the flag is set.
            m_droppingInsert = true;
            emit rowAboutToBeRemoved(pos);
            m_droppingInsert = false;
        }
        m_view.erase(m_view.begin() + pos);
        if (m_cur >= int(m_view.size()))
            m_cur = int(m_view.size()) - 1;
        // Set before rowRemoved is emitted, so that a slot which moves the cursor finds no edit
        // left to post.
        m_state = DataSetState::Browse;
        if (!controlsDisabled())
            emit rowRemoved(pos);
    } else {
        // Only touched columns are restored. Lookup placeholders are never marked as changed, as
        // setValue passes them on to their keys.
        for (int i = 0; i < int(m_columns.size()); ++i)
            if (m_changed[i])
                m_columns[i].set(r, m_old[i]);
        m_state = DataSetState::Browse;
        if (!controlsDisabled())
            emit recordChanged(m_cur, -1);
    }
    m_modified = false;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    if (!controlsDisabled())
        emit stateChanged();
    fire(afterCancel);
    // Dropping a new row makes another row current, which counts as scrolling; cancelling an edit
    // stays on the same row.
    if (inserting && !m_view.empty()) {
        if (!controlsDisabled())
            emit scrolled();
        fire(afterScroll);
    }
}

// Tells a real change from a touched field: 5 typed over with 6 and then with 5 again does not
// differ, and the column is left out of the update.
bool DataSet::differsFromRead(int index) const
{
    if (index >= int(m_changed.size()) || !m_changed[index])
        return false;
    return !sameValue(m_old[index], m_columns[index].parameter(currentPhysical()));
}

DataSet::TypedEdit DataSet::typedEdit() const
{
    TypedEdit typed;
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return typed;
    const int r = currentPhysical();
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (!isLookupField(i) && differsFromRead(i))
            typed.values.emplace_back(i, m_columns[i].parameter(r));
    // In an edit the row is known to the server by the key that was read, even if the user has
    // since changed the key field.
    if (const Field *key = findField(QStringLiteral("id")))
        typed.id = m_state == DataSetState::Edit ? m_old[key->index()] : m_columns[key->index()].parameter(r);
    return typed;
}

// Repeats an edit on freshly read rows: cancel, refresh, find the row by `id`, edit, set the
// values again. Without an `id`, or when the row is gone, only the reload takes place.
void DataSet::retype(const TypedEdit &typed)
{
    try {
        // Must come before refresh, which would otherwise post the modified row once more and meet
        // the same conflict.
        if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
            cancel();
        refresh();
        const Field *key = findField(QStringLiteral("id"));
        if (typed.values.empty() || !key || !typed.id.isValid() || isEmpty())
            return;
        if (key->value() != typed.id && !locate(QStringLiteral("id"), typed.id))
            return;
        // the row as it now is: not read once more
        const bool reread = rereadOnEdit;
        rereadOnEdit = false;
        const auto restore = qScopeGuard([&] { rereadOnEdit = reread; });
        edit();
        // Set on top of newly recorded old values, so the next post checks against what the server
        // holds after the reload.
        for (const auto &[i, v] : typed.values)
            field(i).setValue(v);
    } catch (const zv::db::DbError &) {
        // the refusal is what the caller reports; a reload that failed leaves the rows as they were
    }
}

// Reads the current row again from its table by primary key. Without a key column in the result
// the whole set is reloaded. It works in the Browse state only, as it would overwrite typed
// values.
void DataSet::refreshRecord()
{
    if (!isActive() || m_view.empty() || m_state != DataSetState::Browse)
        return;
    const Target &t = target();
    if (t.keys.empty()) {
        refresh();
        return;
    }
    const int r = currentPhysical();
    QVariantList params;
    QStringList where;
    for (int k : t.keys) {
        params << m_columns[t.columns[k]].parameter(r);
        where << t.columnNames[k] + QStringLiteral(" = $") + QString::number(params.size());
    }
    const zv::db::PgResult res = m_connection->exec(QStringLiteral("select %1 from %2 where %3")
                                                        .arg(t.columnNames.join(QLatin1String(", ")), t.table,
                                                             where.join(QLatin1String(" and "))),
                                                    params);
    if (res.rowCount() != 1)
        return; // gone (or no longer one row): its save is refused
    applyTargetRow(res);
    if (!controlsDisabled())
        emit recordChanged(m_cur, -1);
}

void DataSet::remove()
{
    // A new row is not on the server yet, so deleting it is the same as cancelling it.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (!isActive() || m_view.empty())
        throw DataSetError(QStringLiteral("%1: nu exista inregistrare de sters").arg(name()));
    if (readOnly)
        throw DataSetError(QStringLiteral("%1: setul de date nu poate fi modificat").arg(name()));
    // Puts back the values that were read, because the delete statement looks for the row by what
    // the columns hold.
    if (m_state == DataSetState::Edit)
        cancel();
    fire(beforeDelete);
    fire(beforeScroll);
    // Runs before the view changes, so a refused delete leaves the row in place and current.
    deleteRow();
    const int pos = m_cur;
    if (!controlsDisabled())
        emit rowAboutToBeRemoved(pos);
    m_alive[m_view[pos]] = 0;
    m_view.erase(m_view.begin() + pos);
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    if (!controlsDisabled()) {
        emit rowRemoved(pos);
        emit scrolled();
    }
    fire(afterDelete);
    fire(afterScroll);
    resyncDetailDataSets();
}

// --- writing ---------------------------------------------------------------------------------

const DataSet::Target &DataSet::target()
{
    // Worked out once and reused until the columns are installed again or the set is closed, which
    // saves two catalog queries at each write.
    if (m_target)
        return *m_target;
    auto t = std::make_unique<Target>();
    unsigned table = 0;
    // The first column that comes from a table decides which table is written. In a join, the
    // other tables' columns are shown but not written through this path.
    for (const Column &c : m_columns) {
        if (c.tableOid) { table = c.tableOid; break; }
    }
    if (!table)
        throw DataSetError(QStringLiteral("%1: randurile nu apartin unei tabele si nu pot fi scrise").arg(name()));
    const zv::db::PgResult rel = m_connection->exec(
        QStringLiteral("select quote_ident(n.nspname) || '.' || quote_ident(c.relname) from pg_class c "
                       "join pg_namespace n on n.oid = c.relnamespace where c.oid = $1"),
        {qlonglong(table)});
    t->table = rel.text(0, 0);
    const zv::db::PgResult cols = m_connection->exec(
        QStringLiteral("select a.attnum, quote_ident(a.attname), coalesce(a.attnum = any(i.indkey), false) "
                       "from pg_attribute a left join pg_index i on i.indrelid = a.attrelid and i.indisprimary "
                       "where a.attrelid = $1 and a.attnum > 0 and not a.attisdropped"),
        {qlonglong(table)});
    QHash<int, QPair<QString, bool>> byNumber;
    for (int r = 0; r < cols.rowCount(); ++r)
        byNumber.insert(cols.text(r, 0).toInt(), {cols.text(r, 1), cols.text(r, 2) == QLatin1String("t")});
    // A table column selected twice is written from its first occurrence only, as an SQL statement
    // may not assign the same column twice.
    QSet<int> taken;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const Column &c = m_columns[i];
        if (c.tableOid != table || !byNumber.contains(c.tableColumn) || taken.contains(c.tableColumn))
            continue;
        taken.insert(c.tableColumn);
        // Taken before the column is added below, so the size is the position it is about to get
        // in `columns`.
        if (byNumber[c.tableColumn].second)
            t->keys.push_back(int(t->columns.size()));
        t->columns.push_back(i);
        t->columnNames << byNumber[c.tableColumn].first;
    }
    m_target = std::move(t);
    return *m_target;
}

// Stores returned values by column name, which suits a script whose returned columns are not known
// beforehand; names without a field are skipped.
void DataSet::applyReturned(const zv::db::PgResult &result)
{
    if (result.rowCount() < 1)
        return;
    const int r = currentPhysical();
    for (int c = 0; c < result.columnCount(); ++c) {
        if (Field *f = findField(result.columnName(c))) {
            const QByteArrayView raw = result.bytes(0, c);
            m_columns[f->index()].setFromServerText(r, raw.data(), int(raw.size()), result.isNull(0, c));
        }
    }
}

void DataSet::applyTargetRow(const zv::db::PgResult &result)
{
    if (result.rowCount() < 1)
        return;
    const Target &t = target();
    const int r = currentPhysical();
    // Matched by position: the statements built here list their columns in the order of
    // `t.columns`.
    for (int c = 0; c < result.columnCount() && c < int(t.columns.size()); ++c) {
        const QByteArrayView raw = result.bytes(0, c);
        m_columns[t.columns[c]].setFromServerText(r, raw.data(), int(raw.size()), result.isNull(0, c));
    }
}

void DataSet::writeRow(bool inserting)
{
    // The user's own statements replace the generated ones entirely; no target table is then
    // needed.
    if (m_update) {
        m_update->apply(inserting ? UpdateSql::Kind::Insert : UpdateSql::Kind::Modify, *this);
        return;
    }
    const Target &t = target();
    const int r = currentPhysical();
    QVariantList params;
    if (inserting) {
        QStringList names, markers;
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            const int col = t.columns[k];
            // A field set to NULL on purpose is marked as changed and is sent, so it overrides the
            // server's default.
            if (!m_changed[col] && m_columns[col].isNull(r))
                continue; // the server's default applies
            names << t.columnNames[int(k)];
            params << m_columns[col].parameter(r);
            markers << QLatin1Char('$') + QString::number(params.size());
        }
        const QString returning = t.columnNames.join(QLatin1String(", "));
        const QString sql = names.isEmpty()
            ? QStringLiteral("insert into %1 default values returning %2").arg(t.table, returning)
            : QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                  .arg(t.table, names.join(QLatin1String(", ")), markers.join(QLatin1String(", ")), returning);
        // The returned row brings back what the server filled in, such as a sequence number or an
        // expression default.
        applyTargetRow(m_connection->exec(sql, params));
        return;
    }
    // Only the columns whose value the edit changed, each written only while it still holds
    // what was read; the other columns stay as the server holds them.
    QStringList sets, where;
    // For a name changed in row 7 the statement is "update t set name = $1 where name is not
    // distinct from $2 and id is not distinct from $3", with the new name, the old name and 7. "is
    // not distinct from" is used since "=" would never match an old NULL.
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
        const int col = t.columns[k];
        if (!differsFromRead(col))
            continue;
        params << m_columns[col].parameter(r);
        sets << t.columnNames[int(k)] + QStringLiteral(" = $") + QString::number(params.size());
        if (comparesExactly(m_columns[col])) {
            params << m_old[col];
            where << t.columnNames[int(k)] + QStringLiteral(" is not distinct from $") + QString::number(params.size());
        }
    }
    // Nothing really changed, so no statement is sent and post ends as a success.
    if (sets.isEmpty())
        return;
    std::vector<int> keyCols;
    for (int k : t.keys)
        keyCols.push_back(int(k));
    // Without a primary key the old values of all the table's columns stand in for it.
    if (keyCols.empty())
        for (int k = 0; k < int(t.columns.size()); ++k)
            keyCols.push_back(k);
    for (int k : keyCols) {
        // The old key and not the current one: the row must be found even when the edit changes
        // its key.
        params << m_old[t.columns[k]];
        where << t.columnNames[k] + QStringLiteral(" is not distinct from $") + QString::number(params.size());
    }
    const QString sql = QStringLiteral("update %1 set %2 where %3 returning %4")
                            .arg(t.table, sets.join(QLatin1String(", ")), where.join(QLatin1String(" and ")),
                                 t.columnNames.join(QLatin1String(", ")));
    const zv::db::PgResult res = m_connection->exec(sql, params);
    // No row still has the old values: it was changed or deleted since it was read. post handles
    // this error by reloading and retyping.
    if (res.rowCount() == 0)
        throw RowConflictError();
    applyTargetRow(res);
}

void DataSet::deleteRow()
{
    if (m_update) {
        const int r = currentPhysical();
        // remove runs in the Browse state, where `m_old` may belong to a row edited earlier. The
        // delete script's :OLD_ parameters read it, so it is filled from this row first.
        for (int i = 0; i < int(m_columns.size()); ++i)
            m_old[i] = m_columns[i].parameter(r);
        m_update->apply(UpdateSql::Kind::Delete, *this);
        return;
    }
    const Target &t = target();
    const int r = currentPhysical();
    QVariantList params;
    QStringList where;
    std::vector<int> keyCols(t.keys.begin(), t.keys.end());
    if (keyCols.empty())
        for (int k = 0; k < int(t.columns.size()); ++k)
            keyCols.push_back(k);
    for (int k : keyCols) {
        params << m_columns[t.columns[k]].parameter(r);
        where << t.columnNames[k] + QStringLiteral(" is not distinct from $") + QString::number(params.size());
    }
    // The number of deleted rows is not checked, so a row already deleted by someone else counts
    // as deleted.
    m_connection->exec(QStringLiteral("delete from %1 where %2").arg(t.table, where.join(QLatin1String(" and "))),
                       params);
}

void DataSet::loadDefaults()
{
    if (m_defaultsLoaded)
        return;
    // Set before the query, so the catalog is asked once and not at each new row, whatever comes
    // of the query.
    m_defaultsLoaded = true;
    const QString table = defaultsTable();
    if (table.isEmpty() || !m_connection)
        return;
    // Constant defaults only (numbers, quoted texts, booleans); sequences and expressions are
    // left to the server, which returns them when the row is written.
    const zv::db::PgResult r = m_connection->exec(
        QStringLiteral("select a.attname, pg_get_expr(d.adbin, d.adrelid) from pg_attrdef d "
                       "join pg_attribute a on a.attrelid = d.adrelid and a.attnum = d.adnum "
                       "where d.adrelid = to_regclass($1)"),
        {quotedTableName(table)});
    // Accepts a plain number with optional parentheses and cast: "(-1)" gives -1 and
    // "0::numeric(10,2)" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\(?(-?[0-9]+(\\.[0-9]+)?)\\)?(::[a-z ]+(\\([0-9, ]+\\))?)?$"));
    // Accepts a quoted text with an optional cast: 'it''s'::text gives it's, once the doubled
    // quotes are undone below. A call such as nextval('s') matches neither pattern and is skipped.
    static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'(::[a-z ]+(\\([0-9, ]+\\))?)?$"));
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString expr = r.text(i, 1).trimmed();
        QString literal;
        QRegularExpressionMatch m;
        if ((m = number.match(expr)).hasMatch())
            literal = m.captured(1);
        else if ((m = quoted.match(expr)).hasMatch())
            literal = m.captured(1).replace(QLatin1String("''"), QLatin1String("'"));
        else if (expr == QLatin1String("true") || expr == QLatin1String("false"))
            literal = expr;
        else
            continue;
        m_defaults.insert(r.text(i, 0).toLower(), literal);
    }
}

// --- master/detail ---------------------------------------------------------------------------

void DataSet::setMasterSource(DataSource *master, const QString &masterFields, const QString &detailFields)
{
    // Drops all connections from the previous master, which would otherwise keep moving this
    // dataset.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFieldNames = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_detailFieldNames = detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &s : m_masterFieldNames) s = s.trimmed();
    for (QString &s : m_detailFieldNames) s = s.trimmed();
    // One list is enough when the fields have the same names on both sides.
    if (m_detailFieldNames.isEmpty())
        m_detailFieldNames = m_masterFieldNames;
    if (master) {
        connect(master, &DataSource::scrolled, this, &DataSet::masterMoved);
        connect(master, &DataSource::dataSetChanged, this, &DataSet::masterMoved);
        // Follows whole-row changes (-1) only. Reacting to each single field would rebuild or
        // reopen the detail while the user is still typing in the master.
        connect(master, &DataSource::recordChanged, this, [this](int, int f) { if (f < 0) masterMoved(); });
    }
    masterMoved();
}

DataSource *DataSet::masterSource() const { return m_master; }

// Follows the master's row. A Table keeps its rows and only picks the matching ones again; a query
// is closed and opened with new parameters. A detail that is not open is not opened by this.
void DataSet::masterMoved()
{
    DataSet *master = m_master ? m_master->dataSet() : nullptr;
    if (kind() == Kind::Table) {
        // Without field names there is nothing to match, and all rows stay visible. With names but
        // no master row the values are invalid, and none are.
        m_masterActive = master && !m_masterFieldNames.isEmpty();
        m_masterValues.clear();
        if (m_masterActive) {
            for (const QString &f : m_masterFieldNames) {
                const Field *mf = master->isActive() && !master->isEmpty() ? master->findField(f) : nullptr;
                m_masterValues << (mf ? mf->value() : QVariant());
            }
        }
        if (isActive()) {
            // The edit must be finished while the view still leads to its row.
            if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
                checkBrowseMode();
            rebuildView();
            m_cur = m_view.empty() ? -1 : 0;
            m_bof = true;
            m_eof = m_view.empty();
            notifyReset();
        }
    } else if (isActive() && master) {
        close();
        open();
    }
}

void DataSet::resyncDetailDataSets()
{
    if (!resyncDetails)
        return;
    // Detail datasets listen to our data sources; a reset tells them to follow again.
    notifyReset();
}

// --- data source -----------------------------------------------------------------------------

void DataSource::setDataSet(DataSet *dataSet)
{
    // The links are kept so that they can be cut here; otherwise the former dataset's signals
    // would still be passed on.
    for (const auto &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // Passes a dataset signal on as this object's own with the same arguments, but only while
        // enabled. The test is made at each signal, so setEnabled needs no reconnecting.
        auto relay = [this](auto signal, auto mine) {
            m_links << connect(m_dataSet, signal, this, [this, mine](auto... args) {
                if (m_enabled)
                    (this->*mine)(args...);
            });
        };
        relay(&DataSet::dataSetChanged, &DataSource::dataSetChanged);
        relay(&DataSet::scrolled, &DataSource::scrolled);
        relay(&DataSet::stateChanged, &DataSource::stateChanged);
        relay(&DataSet::recordChanged, &DataSource::recordChanged);
        relay(&DataSet::rowAboutToBeInserted, &DataSource::rowAboutToBeInserted);
        relay(&DataSet::rowInserted, &DataSource::rowInserted);
        relay(&DataSet::rowAboutToBeRemoved, &DataSource::rowAboutToBeRemoved);
        relay(&DataSet::rowRemoved, &DataSource::rowRemoved);
    }
    // Emitted even when disabled or without a dataset, so that bound controls drop the former
    // dataset's values.
    emit dataSetChanged();
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    // Emitted in both directions: on disabling, DataBinder clears and disables its controls; on
    // enabling, they catch up with the signals missed.
    emit dataSetChanged();
}

// --- update SQL ------------------------------------------------------------------------------

namespace {

/// A table's oid and its columns' numbers by name (lower case); oid 0 when there is no such table.
struct TableColumns {
    unsigned oid = 0;
    QHash<QString, int> number;
    QHash<int, QString> name;
};

// to_regclass gives NULL for an unknown table instead of an error, so no row comes back and `oid`
// stays 0. Callers test that before relying on the rest.
TableColumns tableColumns(zv::db::PgConnection &conn, const QString &table)
{
    TableColumns t;
    const zv::db::PgResult r = conn.exec(
        QStringLiteral("select c.oid, a.attname, a.attnum from pg_class c join pg_attribute a on a.attrelid = c.oid "
                       "where c.oid = to_regclass($1) and a.attnum > 0 and not a.attisdropped"),
        {table});
    for (int i = 0; i < r.rowCount(); ++i) {
        t.oid = r.text(i, 0).toUInt();
        t.number.insert(r.text(i, 1).toLower(), r.text(i, 2).toInt());
        t.name.insert(r.text(i, 2).toInt(), r.text(i, 1));
    }
    return t;
}

} // namespace

// Runs the user's statements for one row, taking parameters from its fields. A simple update that
// finds its row by :OLD_ values is rewritten to write only changed columns and to notice a
// conflict; other statements run as given.
void UpdateSql::apply(Kind kind, DataSet &ds)
{
    const QString &script = kind == Kind::Insert ? insertSql : kind == Kind::Modify ? modifySql : deleteSql;
    const QStringList statements = splitStatements(script);
    if (statements.isEmpty())
        throw DataSetError(QStringLiteral("%1: nu exista instructiunea de %2")
                               .arg(name(), kind == Kind::Insert ? QStringLiteral("adaugare")
                                            : kind == Kind::Modify ? QStringLiteral("modificare")
                                                                   : QStringLiteral("stergere")));
    zv::db::PgConnection &conn = *ds.connection();
    // Several statements must succeed or fail together, so they get a transaction of their own
    // unless the caller already has one open, which then decides.
    const bool own = statements.size() > 1 && !conn.inTransaction();
    std::unique_ptr<zv::db::Transaction> tx;
    if (own)
        tx = std::make_unique<zv::db::Transaction>(conn);
    const int r = ds.currentPhysical();
    static const QRegularExpression bareParameter(QStringLiteral("^:([A-Za-z_][A-Za-z0-9_]*)$"));
    bool firstGuard = true; // the first statement that finds the row by its old values must find it
    for (int s = 0; s < statements.size(); ++s) {
        QString text = statements[s];
        // Only the first statement of an insert is extended, and not when it already returns
        // something, so that values made by the server reach the row.
        const bool addReturning = s == 0 && kind == Kind::Insert
            && text.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)
            && !text.contains(QLatin1String("returning"), Qt::CaseInsensitive);
        if (addReturning)
            text += QLatin1String(" returning *");

        // The row as it was read: a modify writes the changed columns while they hold what was
        // read (a delete runs as written: a row already gone is gone).
        bool guarded = false;
        TableColumns targetColumns;
        const TableColumns *target = nullptr;
        if (kind == Kind::Modify) {
            const UpdateParts u = splitUpdate(text);
            if (u.valid && u.condition.contains(QLatin1String(":OLD_"), Qt::CaseInsensitive)) {
                targetColumns = tableColumns(conn, u.table);
                target = &targetColumns;
                QStringList checks;
                // True when the field was read from the very column being updated, by table oid
                // and column number, and compares exactly. Only then does its old value say what
                // the server's column should hold.
                auto readColumn = [&](const Field *f, const QString &column) {
                    const Column &c = ds.m_columns[f->index()];
                    return target->oid && c.tableOid == target->oid
                        && c.tableColumn == target->number.value(column.toLower(), -1) && comparesExactly(c);
                };
                QStringList kept;
                // With only b changed, "update t set a = :a, b = :b where id = :OLD_id" becomes
                // "update t set b = :b where (id = :OLD_id) and "b" is not distinct from :OLD_b
                // returning *".
                for (const auto &[column, expression] : u.assignments) {
                    const QRegularExpressionMatch m = bareParameter.match(expression);
                    // Only an assignment that is a single parameter can be tied to a field. An
                    // expression such as now() or :a + 1 gives null here and is kept as written.
                    const Field *f = m.hasMatch() && !m.captured(1).startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)
                        ? ds.findField(m.captured(1)) : nullptr;
                    if (f && !ds.isLookupField(f->index()) && !ds.differsFromRead(f->index()))
                        continue; // not changed from what was read: left as the server holds it
                    kept << column + QStringLiteral(" = ") + expression;
                    if (f && readColumn(f, column))
                        checks << quotedColumn(column) + QStringLiteral(" is not distinct from :OLD_") + f->fieldName();
                }
                // No assignment is left, so the statement is skipped. `firstGuard` stays set, and
                // the next rewritten statement must then find its row.
                if (kept.isEmpty())
                    continue;
                // The parentheses keep an "or" in the user's condition from escaping the checks
                // that are added with "and".
                text = QStringLiteral("update %1 set %2 where (%3)")
                           .arg(u.table, kept.join(QLatin1String(", ")), u.condition);
                for (const QString &check : std::as_const(checks))
                    text += QStringLiteral(" and ") + check;
                // The first rewritten statement has to find the row. A later one may match none,
                // as when it updates an optional row in another table, unless it carries checks of
                // old values.
                guarded = firstGuard || !checks.isEmpty();
                firstGuard = false;
                if (target && target->oid)
                    text += QStringLiteral(" returning *");
            }
        }

        const ParsedStatement p = parseParameters(text);
        QVariantList params;
        // ":OLD_name" takes the value from before the edit and ":name" the current one; a name
        // without a field is bound as NULL. mid(4) skips the prefix.
        for (const QString &n : p.names) {
            if (n.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
                const Field *f = ds.findField(n.mid(4));
                params << (f ? ds.m_old[f->index()] : QVariant());
            } else {
                const Field *f = ds.findField(n);
                params << (f ? ds.m_columns[f->index()].parameter(r) : QVariant());
            }
        }
        const zv::db::PgResult res = conn.exec(p.text, params);
        if (addReturning)
            ds.applyReturned(res);
        // Thrown before the commit below, so with a transaction of its own none of the statements
        // is kept.
        if (guarded && res.affectedRows() == 0)
            throw RowConflictError();
        if (kind == Kind::Modify && target && target->oid && res.rowCount() > 0) {
            // the row as the server now holds it: what others wrote meanwhile to other columns
            for (int c = 0; c < res.columnCount(); ++c) {
                const int number = target->number.value(res.columnName(c).toLower(), -1);
                // Matched by table and column number, not by name, so a joined table's column of
                // the same name is left alone. All fields are visited because one column may be
                // selected more than once.
                for (int i = 0; i < ds.fieldCount(); ++i) {
                    Column &col = ds.m_columns[i];
                    if (col.tableOid == target->oid && col.tableColumn == number && !ds.isLookupField(i)) {
                        const QByteArrayView raw = res.bytes(0, c);
                        col.setFromServerText(r, raw.data(), int(raw.size()), res.isNull(0, c));
                    }
                }
            }
        }
    }
    if (tx)
        tx->commit();
}

// --- components ------------------------------------------------------------------------------

void Table::setTableName(const QString &n)
{
    if (n == m_tableName)
        return;
    // Closed under the old name, so that an unsaved edit is cancelled and its handlers still see
    // the table they belong to.
    close();
    m_tableName = n;
}

QString Table::partitionedTable() const { return quotedTableName(m_tableName); }

QString Table::selectStatement(QVariantList *) const
{
    if (m_tableName.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: tabela nu are nume").arg(name()));
    return QStringLiteral("select * from ") + quotedTableName(m_tableName);
}

void Query::setSql(const QString &sql)
{
    // The same text keeps the rows open and the parameters as they are.
    if (sql == m_sql)
        return;
    close();
    m_sql = sql;
    QList<Param> fresh;
    if (paramCheck) {
        for (const QString &n : parseParameters(sql).names) {
            Param p(n);
            // `m_params` is still the old list here, so a parameter found in both texts keeps its
            // value.
            if (const Param *old = findParam(n))
                p.setValue(old->value());
            fresh << p;
        }
    }
    // With `paramCheck` off the list ends up empty, and the text is sent as it stands.
    m_params = fresh;
}

// The pointer leads into `m_params` and is no longer valid once setSql replaces the list.
Param *Query::findParam(const QString &n)
{
    for (Param &p : m_params)
        if (p.name().compare(n, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param &Query::paramByName(const QString &n)
{
    if (Param *p = findParam(n))
        return *p;
    throw DataSetError(QStringLiteral("%1: parametrul %2 nu exista").arg(name(), n));
}

// Tells by its result whether the parameter exists, where paramByName throws; open relies on this
// for detail names the query does not use.
bool Query::setParam(const QString &n, const QVariant &value)
{
    Param *p = findParam(n);
    if (p)
        p->setValue(value);
    return p != nullptr;
}

QString Query::selectStatement(QVariantList *params) const
{
    if (m_sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: interogarea nu are text").arg(name()));
    if (!paramCheck)
        return m_sql;
    const ParsedStatement p = parseParameters(m_sql);
    // The values are appended in the order of the names given by the parser, which has to agree
    // with the markers in `p.text`. A name without a Param is bound as NULL.
    for (const QString &n : p.names) {
        const Param *found = nullptr;
        for (const Param &q : m_params)
            if (q.name().compare(n, Qt::CaseInsensitive) == 0) { found = &q; break; }
        *params << (found ? found->value() : QVariant());
    }
    return p.text;
}

// Runs the statement without opening the dataset and returns the number of rows it affected. Rows
// returned by a select are not kept.
qlonglong Query::execSql()
{
    zv::db::PgConnection *conn = connection();
    if (!conn)
        throw DataSetError(QStringLiteral("%1: conexiunea la baza de date nu este deschisa").arg(name()));
    QVariantList params;
    const QString text = selectStatement(&params);
    // Noted before the run: a transaction the caller had already open is left for the caller to
    // end, even if it fails here.
    const bool wasIdle = conn->handle() && !conn->inTransaction();
    try {
        const zv::db::PgResult r = params.isEmpty() ? conn->exec(text) : conn->exec(text, params);
        return r.affectedRows();
    } catch (const zv::db::DbError &) {
        // A script that began its own transaction and failed inside it leaves the connection in
        // an aborted transaction: end it, so that the connection stays usable.
        if (wasIdle && conn->inFailedTransaction())
            conn->tryExec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Advances the sequence on the server. The number is used up even if the transaction is rolled
// back, so gaps are normal.
qlonglong Sequence::nextValue()
{
    return m_connection->scalar(QStringLiteral("select nextval($1::regclass)"), {quotedTableName(sequenceName)}).toLongLong();
}

// currval is per session: it fails until nextval has been called for this sequence on the same
// connection, and does not show numbers drawn by others.
qlonglong Sequence::currentValue()
{
    return m_connection->scalar(QStringLiteral("select currval($1::regclass)"), {quotedTableName(sequenceName)}).toLongLong();
}

} // namespace zv::data
