/*
 * Finds the components of a data module by object name and type, and turns a miss into a
 * LookupError or a null. The public functions share two templates, so both families search alike
 * and differ only in what a miss gives. The search takes in nested children as well as direct
 * ones.
 */
#include "lookup.h"

namespace zv::core {

// The text goes to the base class as UTF-8 for what(), and is kept as a QString for message().
LookupError::LookupError(const QString &kind, const QString &name, const QString &module)
    : std::runtime_error(QStringLiteral("%1 \"%2\" nu exista in modulul de date \"%3\"").arg(kind, name, module).toStdString()),
      m_message(QStringLiteral("%1 \"%2\" nu exista in modulul de date \"%3\"").arg(kind, name, module))
{
}

namespace {

template <class T>
T *findOptional(const QObject &module, const QString &name)
{
    // An empty name would match the first component of the kind.
    return name.isEmpty() ? nullptr : module.findChild<T *>(name);
}

// A component of the right name but of another type counts as missing; `kind` only words the
// message.
template <class T>
T &find(const QObject &module, const QString &name, const char *kind)
{
    if (T *o = findOptional<T>(module, name))
        return *o;
    throw LookupError(QString::fromUtf8(kind), name, module.objectName());
}

} // namespace

zv::data::DataSet &dataSet(const QObject &module, const QString &name)
{
    return find<zv::data::DataSet>(module, name, "Setul de date");
}

zv::data::DataSource &dataSource(const QObject &module, const QString &name)
{
    return find<zv::data::DataSource>(module, name, "Sursa de date");
}

zv::data::UpdateSql &updateObject(const QObject &module, const QString &name)
{
    return find<zv::data::UpdateSql>(module, name, "Obiectul de actualizare");
}

zv::data::DataSet *optionalDataSet(const QObject &module, const QString &name)
{
    return findOptional<zv::data::DataSet>(module, name);
}

zv::data::DataSource *optionalDataSource(const QObject &module, const QString &name)
{
    return findOptional<zv::data::DataSource>(module, name);
}

zv::data::UpdateSql *optionalUpdateObject(const QObject &module, const QString &name)
{
    return findOptional<zv::data::UpdateSql>(module, name);
}

} // namespace zv::core
