#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <vector>

namespace zv::report {

/// One column of a row source.
struct FieldInfo {
    FieldInfo(const QString &n = {}, const QString &label = {}, QMetaType::Type t = QMetaType::QString)
        : name(n), displayLabel(label), type(t)
    {
    }

    QString name;
    /// Caption for exports and column headers; empty means "use the name".
    QString displayLabel;
    /// The type of the column's values (QMetaType::Double for floating-point columns).
    QMetaType::Type type;

    QString displayName() const { return displayLabel.isEmpty() ? name : displayLabel; }
    bool isFloat() const { return type == QMetaType::Double || type == QMetaType::Float; }
};

/// The rows a report iterates over: a forward cursor with values by column.
///
/// The engine moves the cursor (first, next) while it prepares a report; it never writes.
/// Columns are numbered from 0.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual bool isOpen() const = 0;
    /// Opens a closed source; the default does nothing.
    virtual void open() {}
    virtual void first() = 0;
    virtual void next() = 0;
    /// True when the cursor stands past the last row (or the source has no rows).
    virtual bool eof() const = 0;
    /// The current row's number, from 1; 0 when there is no current row.
    virtual int recordNumber() const = 0;

    virtual int fieldCount() const = 0;
    virtual FieldInfo field(int index) const = 0;
    /// The index of the column named `name` (case-insensitive), -1 when there is none.
    virtual int fieldIndex(const QString &name) const;
    /// The current row's value of a column; a null QVariant for NULL.
    virtual QVariant value(int index) const = 0;
    /// The value as the dataset shows it as text (`textOf` of the value by default).
    virtual QString text(int index) const;

    QVariant value(const QString &name) const;
};

/// The text of a value: empty for null, general float format for numbers, "True"/"False",
/// dates as d/m/yyyy.
QString textOf(const QVariant &value);

/// Rows held in memory: a source for tests, for the benchmark and for reports that compose
/// their own rows.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(std::vector<FieldInfo> fields) : m_fields(std::move(fields)) {}

    void setFields(std::vector<FieldInfo> fields) { m_fields = std::move(fields); }
    void addRow(std::vector<QVariant> row) { m_rows.push_back(std::move(row)); }
    void clearRows() { m_rows.clear(); m_pos = 0; }
    void setOpen(bool open) { m_open = open; m_pos = 0; }
    int rowCount() const { return int(m_rows.size()); }

    bool isOpen() const override { return m_open; }
    void open() override { setOpen(true); }
    void first() override { m_pos = 0; }
    void next() override { if (m_pos < int(m_rows.size())) ++m_pos; }
    bool eof() const override { return !m_open || m_pos >= int(m_rows.size()); }
    int recordNumber() const override { return eof() ? 0 : m_pos + 1; }
    int fieldCount() const override { return int(m_fields.size()); }
    FieldInfo field(int index) const override { return m_fields.at(size_t(index)); }
    QVariant value(int index) const override;

private:
    std::vector<FieldInfo> m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = true;
};

} // namespace zv::report
