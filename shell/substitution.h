#pragma once

// Placeholder substitution in the datasets of the data modules.
//
// The design texts hold `:schema.` (in table names and SQL texts), `:anul_curent` and
// `:luna_curenta` (SQL texts only). Opening a company replaces them; the design texts are recorded
// once so that the replacement can be undone and redone (re-selection, month opening, restore).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::shell {

enum class ComponentKind { Table, Query, ReadOnlyQuery, UpdateSql };

/// A component of a data module that holds placeholder texts. Tables have one text (the table
/// name), queries one (the SQL), update objects three (modify, insert, delete).
class SubstComponent {
public:
    virtual ~SubstComponent() = default;
    virtual ComponentKind kind() const = 0;
    virtual QString name() const = 0;
    virtual int tag() const = 0;
    virtual QStringList texts() const = 0;
    virtual void setTexts(const QStringList &texts) = 0;
    /// Opens the dataset; throws on failure (the server's message in what()).
    virtual void open() = 0;
    virtual void close() = 0;
};

/// One data module: its components in the module's component order.
struct DataModule {
    QString name;
    QList<SubstComponent *> components;
    /// Run by the company opening just before and just after the module's substitution.
    std::function<void()> before, after;
};

struct Period {
    QString schema; ///< schema name followed by a dot
    int anul = 0;
    int luna = 0;
};

/// The placeholders of a SQL text replaced: `:schema.`, then `:anul_curent`, then `:luna_curenta`.
QString substituteText(const QString &text, const Period &period);
/// A table name: only `:schema.` is replaced.
QString substituteTableName(const QString &name, const Period &period);
/// Whether a component is opened right after its substitution (its tag decides).
bool opensAfterSubstitution(ComponentKind kind, int tag);

/// Raised by `substitute` when a query cannot be opened.
struct SubstitutionError {
    QString component;
    QString message;
};

class SubstitutionRecord {
public:
    /// Replaces the placeholders in every component of `module`, recording each design text
    /// the first time (unless `originaleSalvate`). Tables that fail to open stay closed; a query
    /// that fails to open throws SubstitutionError. A query with an empty text is not opened.
    void substitute(const DataModule &module, const Period &period, const std::function<void()> &processEvents = {});
    /// Closes every recorded dataset and puts its design texts back.
    void restoreOriginals();
    /// Replaces again from the design texts and opens by the tag rule; each failure goes to
    /// `report` ("name=\"text\"") and the next component is processed.
    void resubstitute(const Period &period, const std::function<void(const QString &)> &report);

    bool originaleSalvate = false;
    int recordedCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        SubstComponent *component;
        QStringList original;
    };
    Entry *find(SubstComponent *c);
    QList<Entry> m_entries; // recording order; tables, queries, read-only queries, updates kept apart by kind
};

} // namespace zv::shell
