#include "lookup.h"

namespace zv::core {

LookupError::LookupError(const QString &kind, const QString &name, const QString &module)
    : std::runtime_error(QStringLiteral("%1 \"%2\" nu exista in modulul de date \"%3\"").arg(kind, name, module).toStdString()),
      m_message(QStringLiteral("%1 \"%2\" nu exista in modulul de date \"%3\"").arg(kind, name, module))
{
}

namespace {

template <class T>
T &find(const QObject &module, const QString &name, const char *kind)
{
    // An empty name would match the first component of the kind.
    if (!name.isEmpty())
        if (T *o = module.findChild<T *>(name))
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

} // namespace zv::core
