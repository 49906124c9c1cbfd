#pragma once

// Lookups over a data module's list of components (datasets and update objects, in component order).

#include <QList>
#include <QObject>
#include <QString>

namespace zv::data {

/// The components of type T, in component order.
template <typename T>
QList<T *> componentsOfType(const QList<QObject *> &components)
{
    QList<T *> out;
    for (QObject *o : components)
        if (auto *c = qobject_cast<T *>(o))
            out << c;
    return out;
}

/// The component named `name`, or nullptr when there is none.
inline QObject *componentNamed(const QList<QObject *> &components, const QString &name)
{
    for (QObject *o : components)
        if (o->objectName() == name)
            return o;
    return nullptr;
}

} // namespace zv::data
