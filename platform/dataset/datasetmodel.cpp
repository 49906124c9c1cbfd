/*
 * Presents the dataset behind a data source to Qt views as a flat table, and writes cell edits
 * back to it. Cell values are not kept here: they are read from the dataset on request, through a
 * table that maps each column to a field index. The row count is a copy of its own, taken at reset
 * and then stepped by the source's insert and remove signals. A change of source, columns or
 * dataset goes through reset, which rebuilds the column map before counting rows.
 */
#include "datasetmodel.h"
#include "dataset.h"

namespace zv::data {

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::DataSetModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSource(source);
}

DataSet *DataSetModel::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

void DataSetModel::setDataSource(DataSource *source)
{
    // The old source's connections go first; otherwise its signals would keep changing the row
    // count of a model that now shows another source.
    for (const auto &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << connect(source, &DataSource::dataSetChanged, this, &DataSetModel::reset);
        m_links << connect(source, &DataSource::rowAboutToBeInserted, this, [this](int row) {
            // The count is stepped between the begin and end calls, so rowCount gives the old
            // number until the change is announced as done, as Qt requires.
            beginInsertRows({}, row, row);
        });
        m_links << connect(source, &DataSource::rowInserted, this, [this](int) {
            ++m_rows;
            endInsertRows();
        });
        m_links << connect(source, &DataSource::rowAboutToBeRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
        });
        m_links << connect(source, &DataSource::rowRemoved, this, [this](int) {
            --m_rows;
            endRemoveRows();
        });
        m_links << connect(source, &DataSource::recordChanged, this, [this](int row, int field) {
            // With no columns, last below would be -1 and the range invalid.
            if (row < 0 || row >= m_rows || m_fieldOfColumn.empty())
                return;
            int first = 0, last = int(m_fieldOfColumn.size()) - 1;
            // A negative field means the whole row. With columns showing fields 4, 1 and 7, field
            // 1 refreshes column 1 alone, -1 refreshes columns 0 to 2, and 5 refreshes nothing.
            if (field >= 0) {
                const auto it = std::find(m_fieldOfColumn.begin(), m_fieldOfColumn.end(), field);
                if (it == m_fieldOfColumn.end())
                    return;
                first = last = int(it - m_fieldOfColumn.begin());
            }
            emit dataChanged(index(row, first), index(row, last));
        });
    }
    reset();
}

void DataSetModel::setColumns(const QStringList &fields, const QStringList &captions)
{
    m_wanted = fields;
    m_captions = captions;
    reset();
}

void DataSetModel::resolveColumns()
{
    m_fieldOfColumn.clear();
    m_headers.clear();
    DataSet *ds = dataSet();
    const bool active = ds && ds->isActive();
    // Without a chosen list the columns come from the open dataset, so a closed one has none.
    if (m_wanted.isEmpty()) {
        if (active)
            for (int i = 0; i < ds->fieldCount(); ++i) {
                m_fieldOfColumn.push_back(i);
                m_headers << ds->field(i).fieldName();
            }
        return;
    }
    for (int c = 0; c < m_wanted.size(); ++c) {
        // A chosen field that is not found, or whose dataset is closed, keeps its column with
        // index -1: the header stays, while its cells are empty and cannot be edited.
        const Field *f = active ? ds->findField(m_wanted[c]) : nullptr;
        m_fieldOfColumn.push_back(f ? f->index() : -1);
        m_headers << (c < m_captions.size() && !m_captions[c].isEmpty() ? m_captions[c] : m_wanted[c]);
    }
}

void DataSetModel::reset()
{
    beginResetModel();
    resolveColumns();
    DataSet *ds = dataSet();
    // A non-null dataset implies a non-null m_source, so enabled() can be called here.
    m_rows = ds && ds->isActive() && m_source->enabled() ? ds->recordCount() : 0;
    endResetModel();
}

QString DataSetModel::fieldName(int column) const
{
    if (column < 0 || column >= int(m_fieldOfColumn.size()))
        return {};
    // The headers may hold captions, so the field's name is taken from the chosen list.
    if (!m_wanted.isEmpty())
        return m_wanted.value(column);
    return m_headers.value(column);
}

int DataSetModel::columnOf(const QString &field) const
{
    for (int c = 0; c < int(m_fieldOfColumn.size()); ++c)
        if (fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldOfColumn.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    DataSet *ds = dataSet();
    // The row is checked against both counts, as the dataset's own may differ from the copy until
    // its signal arrives.
    if (!index.isValid() || !ds || !ds->isActive() || index.row() >= m_rows || index.row() >= ds->recordCount())
        return {};
    const int f = m_fieldOfColumn[index.column()];
    if (f < 0)
        return {};
    const bool isBool = ds->field(f).dataType() == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        // Booleans give no text, since their state is shown by the check box.
        return isBool ? QVariant() : QVariant(ds->textAt(index.row(), f));
    case Qt::EditRole:
        return ds->valueAt(index.row(), f);
    case Qt::CheckStateRole:
        if (isBool)
            return ds->valueAt(index.row(), f).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        const FieldType t = ds->field(f).dataType();
        if (t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::LargeInt
            || t == FieldType::Float || t == FieldType::Numeric)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataSet *ds = dataSet();
    if (!index.isValid() || !ds || !ds->isActive() || readOnly || ds->readOnly)
        return false;
    const int f = m_fieldOfColumn[index.column()];
    if (f < 0 || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    // Record numbers start at 1, so model row 0 is record 1. The move must precede edit(), which
    // acts on the current record; it is skipped when already there.
    if (ds->recNo() != index.row() + 1)
        ds->setRecNo(index.row() + 1);
    ds->edit();
    // Only Qt::Checked stores true; a partially checked state stores false.
    if (role == Qt::CheckStateRole)
        ds->field(f).setValue(value.toInt() == Qt::Checked);
    else
        ds->field(f).setValue(value);
    // Nothing is emitted here: dataChanged comes from the recordChanged connection.
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    DataSet *ds = dataSet();
    const int f = m_fieldOfColumn[index.column()];
    if (ds && !readOnly && !ds->readOnly && f >= 0) {
        fl |= Qt::ItemIsEditable;
        // The field's type is asked only of an open dataset.
        if (ds->isActive() && ds->field(f).dataType() == FieldType::Boolean)
            fl |= Qt::ItemIsUserCheckable;
    }
    return fl;
}

} // namespace zv::data
