#pragma once

// Look-ups by name of the components of a data module that fail loudly: a dataset, data source
// or update object that is not there throws, naming it, instead of giving a null that a handler
// would quietly skip.

#include <dataset.h>

#include <QObject>
#include <QString>

#include <stdexcept>

namespace zv::core {

/// A component that a form or event looked up by name is not in its data module.
class LookupError : public std::runtime_error {
public:
    LookupError(const QString &kind, const QString &name, const QString &module);
    /// "Setul de date \"tPersonal\" nu exista in modulul de date \"dm\"" and the like.
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// The dataset, data source or update object named `name` among the children of `module`.
/// Throws LookupError when there is none of that kind.
zv::data::DataSet &dataSet(const QObject &module, const QString &name);
zv::data::DataSource &dataSource(const QObject &module, const QString &name);
zv::data::UpdateSql &updateObject(const QObject &module, const QString &name);

/// The dataset, data source or update object named `name`, or null when `module` has none: for a
/// component that is truly optional (one that only some modules have), said so where it is used.
zv::data::DataSet *optionalDataSet(const QObject &module, const QString &name);
zv::data::DataSource *optionalDataSource(const QObject &module, const QString &name);
zv::data::UpdateSql *optionalUpdateObject(const QObject &module, const QString &name);

/// A dataset of a given kind (`Table`, `Query`, ...) by name; throws LookupError when the module
/// has no dataset of that name and kind.
template <class T>
T &dataSetOf(const QObject &module, const QString &name)
{
    if (T *d = qobject_cast<T *>(&dataSet(module, name)))
        return *d;
    throw LookupError(QString::fromLatin1(T::staticMetaObject.className()), name, module.objectName());
}

} // namespace zv::core
