/*
 * Wraps a module's datasets and update objects in one common interface, so that the substitution
 * can read and replace their texts without knowing their types. dataModuleOf walks the module's
 * children, and componentOf finds or makes the wrapper of each in a registry shared by the whole
 * process. The registry owns the wrappers, while the returned module holds plain pointers that
 * stay valid as long as the wrapped objects live.
 */
#include "datasetsubst.h"

#include <dataset.h>

#include <QHash>
#include <QObject>

#include <memory>

namespace zv::core {

namespace {

// Carries a single text: the table name of a table, or the SQL of a query. The casts to Query rely
// on componentOf, which makes this wrapper only for a Table or a Query.
class DataSetComponent : public SubstComponent {
public:
    explicit DataSetComponent(zv::data::DataSet *d) : m_d(d) {}
    ComponentKind kind() const override
    {
        switch (m_d->kind()) {
        case zv::data::DataSet::Kind::Table: return ComponentKind::Table;
        case zv::data::DataSet::Kind::Query: return ComponentKind::Query;
        case zv::data::DataSet::Kind::ReadOnlyQuery: return ComponentKind::ReadOnlyQuery;
        }
        return ComponentKind::Query;
    }
    QString name() const override { return m_d->name(); }
    int tag() const override { return m_d->tag; }
    QStringList texts() const override
    {
        if (auto *t = qobject_cast<zv::data::Table *>(m_d))
            return {t->tableName()};
        return {static_cast<zv::data::Query *>(m_d)->sql()};
    }
    void setTexts(const QStringList &texts) override
    {
        // value(0) gives an empty string when the list is empty, where indexing would fail.
        if (auto *t = qobject_cast<zv::data::Table *>(m_d))
            t->setTableName(texts.value(0));
        else
            static_cast<zv::data::Query *>(m_d)->setSql(texts.value(0));
    }
    void open() override { m_d->open(); }
    void close() override { m_d->close(); }
    zv::data::DataSet *dataSet() const { return m_d; }

private:
    zv::data::DataSet *m_d;
};

// The three texts travel in the order modify, insert, delete, and texts() and setTexts() must keep
// the same order. There is nothing to open or close.
class UpdateSqlComponent : public SubstComponent {
public:
    explicit UpdateSqlComponent(zv::data::UpdateSql *u) : m_u(u) {}
    ComponentKind kind() const override { return ComponentKind::UpdateSql; }
    QString name() const override { return m_u->name(); }
    int tag() const override { return 0; }
    QStringList texts() const override { return {m_u->modifySql, m_u->insertSql, m_u->deleteSql}; }
    void setTexts(const QStringList &t) override
    {
        m_u->modifySql = t.value(0);
        m_u->insertSql = t.value(1);
        m_u->deleteSql = t.value(2);
    }
    void open() override {}
    void close() override {}

private:
    zv::data::UpdateSql *m_u;
};

// The components of the process's data modules, used by the thread that opens the company and
// owns the modules (the program's main thread); it is not guarded for another.
QHash<QObject *, std::shared_ptr<SubstComponent>> &registry()
{
    static QHash<QObject *, std::shared_ptr<SubstComponent>> r;
    return r;
}

SubstComponent *componentOf(QObject *o)
{
    auto &r = registry();
    if (auto it = r.find(o); it != r.end())
        return it->get();
    std::shared_ptr<SubstComponent> c;
    // Only the database's tables and queries carry placeholders; datasets over files do not.
    if (auto *d = qobject_cast<zv::data::DataSet *>(o); d && (qobject_cast<zv::data::Table *>(o) || qobject_cast<zv::data::Query *>(o)))
        c = std::make_shared<DataSetComponent>(d);
    else if (auto *u = qobject_cast<zv::data::UpdateSql *>(o))
        c = std::make_shared<UpdateSqlComponent>(u);
    else
        return nullptr;
    r.insert(o, c);
    // Drops the wrapper with its object; otherwise a new object allocated at the same address
    // would be given the old wrapper and its dangling pointer. The object is already partly
    // destroyed when this runs, so the pointer serves only as a key.
    QObject::connect(o, &QObject::destroyed, [o] { registry().remove(o); });
    return c.get();
}

} // namespace

DataModule dataModuleOf(QObject *module)
{
    DataModule m;
    m.name = module->objectName();
    // Only direct children are visited, and those componentOf does not wrap are left out.
    for (QObject *child : module->children())
        if (SubstComponent *c = componentOf(child))
            m.components.append(c);
    // The large tables are read in the background, on further connections at once, while the
    // others open.
    m.readAheadTables = [](const QList<SubstComponent *> &tables) -> QList<SubstComponent *> {
        QList<zv::data::DataSet *> datasets;
        for (SubstComponent *c : tables)
            if (auto *d = dynamic_cast<DataSetComponent *>(c))
                datasets.append(d->dataSet());
        QList<zv::data::DataSet *> ahead;
        try {
            ahead = zv::data::DataSet::readAheadTables(datasets);
        } catch (...) {
            return {}; // the tables' own opening meets the failure again and reports it
        }
        // Goes back from datasets to components by walking the tables passed in, so the result
        // keeps their order whatever order the read-ahead returned.
        QList<SubstComponent *> out;
        for (SubstComponent *c : tables)
            if (auto *d = dynamic_cast<DataSetComponent *>(c); d && ahead.contains(d->dataSet()))
                out.append(c);
        return out;
    };
    return m;
}

} // namespace zv::core
