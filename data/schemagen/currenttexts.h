#pragma once

// The current text of the company schema's functions, views and triggers: what the schema holds
// after the last step. The steps stay the upgrade; data/schema/current/<object>.sql is where a
// reader finds an object's one definition (schemagen --current writes the folder, the test
// data.SchemaCurrent fails while it is out of date).

#include <QList>
#include <QMap>
#include <QString>

namespace zv::schema {

// A step file's name and text, in the order the steps run.
struct StepText {
    QString file;
    QString sql;
};

// One object's last definition: the statement as its step writes it, with the comment lines
// right above it.
struct Definition {
    enum Kind { View, Function, Trigger };
    Kind kind = Function;
    QString name;     // the object's name (for a trigger, the trigger's)
    QString identity; // the function's argument types, the trigger's table ("*" for a block that
                      // puts the trigger on many tables); empty for a view
    QString step;     // the step file of the definition
    int line = 0;     // its first line there
    QString text;
};

struct CurrentTexts {
    QList<Definition> definitions; // in the order of the steps
    QStringList errors;            // a drop of an object no earlier step defines

    // The file of each object under data/schema/current: <name>.sql -> its text. A function's
    // overloads and the triggers of that name share the file.
    QMap<QString, QByteArray> files() const;
};

CurrentTexts currentTexts(const QList<StepText> &steps);

// The step files MMMM.NNNN-label.sql of a folder, in the order they run.
QList<StepText> readSteps(const QString &folder);

// What differs between `files` and the .sql files of `folder`: one line per file missing, out of
// date or left over; empty when the folder is fresh.
QStringList differences(const QMap<QString, QByteArray> &files, const QString &folder);

// Makes the .sql files of `folder` exactly `files` (a file nothing defines any more goes); false
// with `error` set when a file cannot be written.
bool writeFolder(const QMap<QString, QByteArray> &files, const QString &folder, QString *error);

// The argument types of a function's argument list, as the server identifies the function
// ("p_anul integer, p_luna integer default 1" -> "integer, integer").
QString argumentTypes(const QString &arguments);

} // namespace zv::schema
