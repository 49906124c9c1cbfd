#pragma once

// The script file update.xml: the main-database scripts run when the company list is shown, the
// versioned upgrade of a company schema, the calculation percentages and the version check.

#include <pgconnection.h>

#include <QDomDocument>
#include <QList>
#include <QString>

#include <optional>

namespace zv::shell {

struct Session;

/// Reads update.xml; nullopt with the reader's error in `error`.
std::optional<QDomDocument> loadScriptFile(const QString &path, QString *error);

/// A script with every `:schema` replaced by `schema` (a checked company schema name, or empty
/// when there is no company).
QString withSchema(const QString &script, const QString &schema);

/// Runs `script` as one command string; false on failure (the error in the connection).
bool runScript(zv::db::PgConnection &db, const QString &script, const QString &schema);

/// `sql/postgresql/principal`, `principal_1` and `principal_2`, trimmed, skipped when empty,
/// `:schema` replaced by `firstSchema`; errors ignored. In a superuser's session the company
/// steps of `inscheme` are then registered (programgroup.h). Returns how many scripts ran without
/// error.
int runMainScripts(zv::db::PgConnection &db, const QDomDocument &doc, const QString &firstSchema);

/// One child of `sql/postgresql/inscheme`.
struct UpgradeStep {
    int major = 0;
    int minor = 0;
    QString text;
    bool hasMessage = false;
    QString message;
    QString sql;
};
QList<UpgradeStep> upgradeSteps(const QDomDocument &doc);

/// An upgrade step failed: the text names the step ("A intervenit o eroare in versiunea M.m.text").
struct UpgradeError {
    QString text;
    QString serverMessage;
};

/// The versioned upgrade of the current company (`session.dm.firma`, its schema checked), then the
/// percentages script, then the program-version check. Each step runs in one transaction with its
/// version record. Messages go through zv::ui. Throws UpgradeError when a step fails, and before
/// any step runs when a step to run controls the transaction itself (BEGIN, COMMIT, ...).
void AplicaActualizari(Session &session, const QDomDocument &doc);

} // namespace zv::shell
