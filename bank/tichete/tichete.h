#pragma once

// Meal-ticket series: the series of one pay row, the bulk generation over typed ranges (the
// company schema's generare_serii_tichete), the cancellation of a month's series, and the compact
// printed form of a person's series.

#include <company.h>
#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace zv::bank {

/// The series of one pay row, replaced in one transaction: the kind is advance when the pay
/// row's `numartichete` is 0, liquidation otherwise; its earlier series of that kind go and it
/// gets `start`, `start` + 1, ... (its count of the kind), written as plain digits (leading zeros
/// of `start` are lost; the last numbers may have one digit more). Throws std::invalid_argument
/// for a start that is not a whole number of at most ten digits (nothing is deleted then),
/// zv::db::DbError. Returns the number of series written.
int GenereazaSeriiRand(const zv::core::Company &company, qlonglong idsalarizare, const QString &start);

/// The chosen people of the ticket screen: sections or persons (`personal.id`).
struct Alegere {
    QList<qlonglong> sectii;
    QList<qlonglong> persoane;
    bool goala() const { return sectii.isEmpty() && persoane.isEmpty(); }
};

/// One range of the bulk generation for the working month (generare_serii_tichete): true when
/// every chosen pay row holds all its tickets of the kind, false when the range ran out first.
/// `ordine`: in the personnel's order (the list-ordering option), else by name. Throws
/// zv::db::DbError (a range of two forms, or an end before the start: nothing written).
bool GenereazaSerii(const zv::core::Company &company, const QString &dela, const QString &panala, bool deAvans,
                    const Alegere &alegere, bool ordine);

/// Deletes the working month's series of one kind of the chosen sections or persons; nothing
/// when nothing is chosen. The pay rows keep their counts. Returns how many went.
int AnuleazaSerii(const zv::core::Company &company, bool deAvans, const Alegere &alegere);

/// The lei equivalent of retained tickets: their count times the face value, plus 0.5, the
/// fraction dropped (3 tickets of 9.5 lei give 29).
qlonglong EchivalentLei(int tichete, const zv::rtl::Decimal &tichetbrut);

/// What the completion of the ticket counts did.
struct Completare {
    int randuri = 0;          ///< pay rows written
    QStringList faraOrePeZi;  ///< the employees without hours per day ("nume prenume"), given 0
};

/// "Completeaza numar tichete": every pay row of the working month of the section's employees gets
/// `numartichete` = whole hours worked div the employee's hours per day (the remainder dropped)
/// minus the days on business travel (possibly negative, stored as computed). An employee without
/// hours per day gets 0 and is named in the result. One transaction.
Completare CompleteazaNumarTichete(const zv::core::Company &company, qlonglong idsectie);

/// A person's series in compact runs, in the given order: consecutive running numbers (the whole
/// number of the last six characters, or of the whole text when shorter) make "first-last";
/// "100001-100003, 100005, 100007-100008". A series whose last six characters are not a number
/// stands alone.
QString SeriiCompacte(const QStringList &serii);

} // namespace zv::bank
