#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace schemaseed {

/// The seed rows of a nomenclature ("caen", "trezorerii", "cor", "coduriboli") as one
/// INSERT text, built from the data files; empty when the installation ships no rows.
QString nomenclatureSeedText(const QString &table);

/// The working days of January 2001 to December 2018 (ids 1 to 216), one INSERT text: those of
/// 2001 to 2008 as shipped, from 2009 on computed (zileLucratoareCalculate).
QString zileLucratoareSeedText();
/// The legal holidays of 2009 to 2018 (sarbatoare true), one INSERT text that adds only the days
/// without a row.
QString sarbatoriSeedText();

/// The Orthodox Easter Sunday of a year of 1900-2099.
QDate pastiOrtodox(int anul);
/// The legal holidays of a year that can fall on a working day: 1 and 2 January, Easter Monday,
/// 1 May, Pentecost Monday, 15 August, 1 December, 25 and 26 December; 30 November from 2012;
/// 24 January and 1 June from 2017. In date order.
QList<QDate> sarbatoriLegale(int anul);
/// Monday to Friday of the month less the legal holidays on them.
int zileLucratoareCalculate(int luna, int anul);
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
