#pragma once

#include <QString>
#include <QStringList>

namespace schemaseed {

/// The seed rows of a nomenclature ("caen", "trezorerii", "cor", "coduriboli") as one
/// INSERT text, built from the data files; empty when the installation ships no rows.
QString nomenclatureSeedText(const QString &table);

/// The working days of January 2001 to December 2018 (ids 1 to 216), one INSERT text.
QString zileLucratoareSeedText();
/// The first two users, one INSERT text.
QString utilizatoriSeedText();

/// Creation texts of the public tables.
QString schemeContabilitateText();
QString schemeText();
QString schemeCarText();
QString caenText();
QString trezoreriiText();
QString corText();
QString zileLucratoareText();
QString coduriBoliText();
QString schemeZoviravText();
QString sarbatoriText();
QString utilizatoriText();

/// The procedural languages the server calculation functions need (one text each).
QStringList languageTexts();

/// Moves a table's id sequence past the seeded ids.
QString sequencePastSeedText(const QString &table);

/// The main-database script of update.xml (`principal`, data/update/principal.sql): run by a
/// superuser it installs the functions that create, change and drop the program's users.
QString principalScript();

/// Rights of the group norvale on the main database, so that its members (the working
/// role among them) can do the program's own work without being superusers.
QStringList groupRightsTexts();

} // namespace schemaseed
