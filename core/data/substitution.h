#pragma once

// Placeholder substitution in the datasets of the data modules: the program's one.
//
// The design texts hold `:schema.` (in table names and SQL texts), `:anul_curent` and
// `:luna_curenta` (SQL texts only). Opening a company replaces them; the design texts are recorded
// once, in the main data module's record (`dm->substitution`), so that the replacement can be
// undone and redone (re-selection, month opening, restore).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::core {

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
    /// Given the module's tables about to open (in order), starts reading one of them in the
    /// background and returns it: it is then opened after the module's other components, which
    /// open meanwhile. Unset, or nullptr returned: every component opens in order.
    std::function<SubstComponent *(const QList<SubstComponent *> &tables)> readAhead;
    /// The same for several tables at once: starts reading those it returns in the background,
    /// each then opened after the module's other components, in the module's order. Set, it is
    /// used instead of readAhead.
    std::function<QList<SubstComponent *>(const QList<SubstComponent *> &tables)> readAheadTables = {};
};

struct Period {
    QString schema; ///< schema name followed by a dot
    int anul = 0;
    int luna = 0;
};

/// The period of a company schema name (without the dot); throws std::invalid_argument when the
/// name is not a company schema name (isCompanySchemaName).
Period companyPeriod(const QString &schemaName, int anul, int luna);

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

/// The record of the design texts of every component the company opening has substituted: the
/// texts before the first substitution, kept apart by kind (tables, queries, read-only queries,
/// update objects) in the order they were recorded.
class SubstitutionRecord {
public:
    /// Replaces the placeholders in every component of `module`, recording each design text
    /// the first time (unless `originaleSalvate`), then opens the components by the tag rule, in
    /// order (the one the module reads ahead, last). Tables that fail to open stay closed; a
    /// query that fails to open throws SubstitutionError. A query with an empty text is not
    /// opened. `tableNotOpened`, when given, hears of each table that stayed closed (name, reason).
    void substitute(const DataModule &module, const Period &period, const std::function<void()> &processEvents = {},
                    const std::function<void(const QString &, const QString &)> &tableNotOpened = {});
    /// Closes every recorded dataset and puts its design texts back.
    void restoreOriginals();
    /// Replaces again from the design texts and opens by the tag rule; each failure goes to
    /// `report` ("name=\"text\"") and the next component is processed.
    void resubstitute(const Period &period, const std::function<void(const QString &)> &report);
    /// Forgets every recorded text.
    void clear();

    struct Entry {
        SubstComponent *component;
        QStringList original;
    };
    QList<Entry> originaleTabele;
    QList<Entry> originaleQuery;
    QList<Entry> originaleReadOnly;
    QList<Entry> originaleUpdateSQL;
    bool originaleSalvate = false;

    int recordedCount() const
    {
        return int(originaleTabele.size() + originaleQuery.size() + originaleReadOnly.size() + originaleUpdateSQL.size());
    }
    /// The recorded design texts of one component (empty when it was never recorded).
    QStringList original(const QString &componentName) const;

private:
    QList<Entry> &entriesOf(ComponentKind kind);
    Entry *find(SubstComponent *c);
};

} // namespace zv::core
