#pragma once

// Meal-ticket series: the series of one pay row, the bulk generation over typed ranges (the
// company schema's generare_serii_tichete), the cancellation of a month's series, and the compact
// printed form of a person's series.

#include <company.h>
#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zv::bank {

/// Keys as the text of a PostgreSQL integer array ("{2,5}", "{}" for none), for a bound int[]
/// parameter.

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

/// The ticket fields of one employee's pay row of the working month.
struct TicheteAngajat {
    qlonglong idsalarizare = 0;
    int numartichete = 0;      ///< liquidation tickets
    int nrticheteAvans = 0;    ///< tickets received in advance
    int ticheteRetinute = 0;   ///< tickets retained and paid in money
    zv::rtl::Decimal sumaTicheteCompensate; ///< the compensation entered
    zv::rtl::Decimal sumaCompensareN;       ///< the amount to compensate, from the timesheet
    zv::rtl::Decimal tichetbrut;            ///< the working month's face value of one ticket
    /// The kind of series the employee's form shows: advance when there are no liquidation
    /// tickets.
    bool deAvans() const { return numartichete <= 0; }
};
/// The employee's pay row of the working month; nothing without one.
std::optional<TicheteAngajat> CitesteTicheteAngajat(const zv::core::Company &company, qlonglong idpers);

/// One ticket handed out.
struct Serie {
    qlonglong id = 0;
    QString serie;
};
/// The pay row's series of one kind, in the order they were written.
QList<Serie> SeriiRand(const zv::core::Company &company, qlonglong idsalarizare, bool deAvans);

/// What the employee's form writes on "De acord": the counts and, when one was typed, a series.
struct ModificareTichete {
    int numartichete = 0, nrticheteAvans = 0, ticheteRetinute = 0;
    zv::rtl::Decimal sumaTicheteCompensate;
    /// The series typed into the start field: a change of the row `id`, or a new row of the kind
    /// `deAvans` when `id` is 0.
    std::optional<Serie> serie;
    bool deAvans = false;
};
/// Writes the pay row's counts and the typed series in one transaction. With `citite` (the row
/// as the form read it) only the counts the clerk changed are written, each while the row still
/// holds the value read. Throws std::invalid_argument for an empty series (nothing written),
/// TicheteModificate when another session changed a count being written, or deleted the pay row
/// or the series being changed, meanwhile (nothing written), zv::db::DbError.
void SalveazaTichete(const zv::core::Company &company, qlonglong idsalarizare, const ModificareTichete &m,
                     const std::optional<TicheteAngajat> &citite = std::nullopt);
/// A save of the tickets refused: another session changed or deleted what it was to write.
class TicheteModificate : public std::runtime_error {
public:
    TicheteModificate()
        : std::runtime_error("Tichetele salariatului au fost modificate de alt utilizator dupa ce le-ati deschis: "
                             "nu s-a salvat nimic. Datele au fost reincarcate.")
    {
    }
};
/// "Genereaza" of the employee's form: the counts in hand (`m`, its series ignored) written, then
/// the pay row's series of its kind made from `start` (GenereazaSeriiRand), both in one
/// transaction: a start that is not a number (std::invalid_argument) or a failure of either
/// (zv::db::DbError) leaves the counts and the series as they were. Returns the number of series
/// written.
int SalveazaSiGenereazaSerii(const zv::core::Company &company, qlonglong idsalarizare, const ModificareTichete &m,
                             const QString &start, const std::optional<TicheteAngajat> &citite = std::nullopt);
/// Deletes one ticket.
void StergeSerie(const zv::core::Company &company, qlonglong id);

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
