#pragma once

// The employee's cards: the period lists of the income card, the birth date and marital status
// that the record card reads from the personal numeric code, and the queries of the record card.

#include <company.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv::data {
class Query;
}

namespace zv::personnel {

/// The month names of the card's lists, January first.
const QStringList &numeLuniFisa();

/// The period lists of the income card for one employee, as month and year numbers.
struct ListePerioada {
    QList<int> luniStart, aniStart, luniSfarsit, aniSfarsit;
};

/// The lists offered when an employee is chosen: from his hire month (`angajare`) to his leaving
/// month (`plecare`), or to the work month while he is employed. Start months: the hire month to
/// the last month when both are in one year, else to December; years: the hire year to the last
/// year; end months: the hire month to December when the years differ, else to the last month.
/// No hire date counts as January of the last year; a hire after the last month gives no lists.
ListePerioada listePerioada(const QDate &angajare, const QDate &plecare, int lunaLucru, int anulLucru);

/// The start months of year `an`: from the hire month in the hire year, else from January, to
/// December, or to the work month in the work year.
QList<int> luniStartAn(int an, const QDate &angajare, int lunaLucru, int anulLucru);

/// The end months of year `an`: January to December, or to the work month in the work year.
QList<int> luniSfarsitAn(int an, int lunaLucru, int anulLucru);

/// The 12th day of a month, the date the income card's rows are chosen by (invalid for a month
/// or year that is not one).
QDate ziuaFisei(int luna, int an);

/// The birth date that a personal numeric code gives: its first digit gives the century (1 and 2
/// the 1900s, 3 and 4 the 1800s, 5 and 6 the 2000s; 7, 8 and 9, foreign residents and
/// foreigners, carry none, so the years up to the work year's two digits are taken as the 2000s
/// and the later ones as the 1900s), digits 2 to 7 the year in the century, month and day.
/// Invalid for a code that gives no date.
QDate dataNasteriiDinCnp(const QString &cnp, int anulLucru);

/// The sex a personal numeric code gives: odd first digits a man, even ones a woman.
enum class Sex { Necunoscut, Barbat, Femeie };
Sex sexDinCnp(const QString &cnp);

/// The marital status the record card prints: "casatorit", "casatorita", "necasatorit",
/// "necasatorita" by the flag and the sex of the code; empty when the code gives no sex.
QString stareCivila(bool casatorit, const QString &cnp);

/// The separator of the record card's rows, in the `cnp` column between the dependants and the
/// studies.
inline constexpr const char *kSeparatorStudii = "STUDII SI SPECIALIZARI";

/// The record card's personal data of employee `idpers` (one row): the plain columns of
/// `personal` and `localitate`, `judet`, `functie`, `gradatie` ('-' when the employee has no
/// locality or job function), the languages (`engleza`, ... their names or empty) and the raw
/// `starecivila`.
void interogareDateEvidenta(zv::data::Query &q, const zv::core::Company &company, qlonglong idpers);

/// The record card's rows of employee `idpers`: his dependants (`nume`, `prenume`, `cnp` and the
/// dates of maintenance as dd.mm.yyyy), the separator row, then his studies (name, speciality,
/// locality, promotion). Columns `nume`, `prenume`, `cnp`, `startintretinere`,
/// `stopintretinere`, and `parte` (0 dependants, 1 the separator, 2 studies) to keep that order.
void interogareRanduriEvidenta(zv::data::Query &q, const zv::core::Company &company, qlonglong idpers);

/// The record card's two datasets opened on employee `idpers`: `date` on the personal data
/// (interogareDateEvidenta), `randuri` on the card's rows (interogareRanduriEvidenta).
void deschideFisaEvidenta(zv::data::Query &date, zv::data::Query &randuri, const zv::core::Company &company,
                          qlonglong idpers);

} // namespace zv::personnel
