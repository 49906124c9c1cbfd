#pragma once

// The company schema as versioned steps.
//
// The tables, views and calculation functions of a company schema come from the ordered step
// files data/schema/MMMM.NNNN-label.sql. The build embeds them here and assembles the same texts
// into the `inscheme` node of the shipped update.xml, so that tests and the program run one SQL.
// In a script the placeholder `:schema` stands for the schema name (`:schema.personal` is a
// schema-qualified name).
//
// Typical use in a test:
//     zv::schema::createCompanySchema(db(), "zovirav0001");     // every step, version recorded
// or, to run the percentages script of update.xml on a company after its month row exists:
//     zv::schema::applyParams(db(), "zovirav0001");

#include <pgconnection.h>
#include <schemaname.h>

#include <QList>
#include <QString>

namespace zv::schema {

/// A schema version, ordered by major then minor.
struct Version {
    int major = 0;
    int minor = 0;
    friend bool operator==(const Version &, const Version &) = default;
    friend bool operator<(const Version &a, const Version &b)
    {
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    }
};

/// One upgrade step: the version it brings a company to, its label (`versiune_text`), the
/// optional message shown before it runs, and its script with the `:schema` placeholder.
struct Step {
    Version version;
    QString text;
    QString message;
    QString sql;
};

/// The embedded steps, in ascending version order.
const QList<Step> &steps();
/// The version of the last step (0.0 when there is none).
Version lastVersion();
/// The percentages script (`params` node of update.xml), with the placeholder.
QString paramsScript();

/// Applies to `schema` every step of `list` newer than `from` (a step is newer when its version
/// is above the version reached so far), in list order. Each step runs in one transaction with
/// its version record: the row of public.scheme_zovirav whose `nume` is `schema` (when the table
/// and the row exist) gets the step's versiune_major, versiune_minor and versiune_text. On a schema
/// that belongs to the program's group the step runs as the group (programgroup.h). A failing
/// step is rolled back whole and throws zv::db::DbError with the text
/// "A intervenit o eroare in versiunea M.m.text" followed by the server's message on a new line;
/// the steps before it stay applied. Returns the version reached.
Version applySteps(zv::db::PgConnection &connection, const QString &schema, const QList<Step> &list,
                   Version from = {});
/// The same with the embedded steps.
Version applySteps(zv::db::PgConnection &connection, const QString &schema, Version from = {});

/// Creates the schema (it must not exist) and applies every embedded step to it, as the first
/// opening of a new company does. Returns the version reached.
Version createCompanySchema(zv::db::PgConnection &connection, const QString &schema);

/// Runs the percentages script on `schema` in one transaction; throws zv::db::DbError on failure.
void applyParams(zv::db::PgConnection &connection, const QString &schema);

namespace detail {
struct EmbeddedStep {
    int major;
    int minor;
    const char *text;
    const char *message;
    const char *sql;
};
extern const EmbeddedStep embeddedSteps[];
extern const char *const embeddedParams;
} // namespace detail

} // namespace zv::schema
