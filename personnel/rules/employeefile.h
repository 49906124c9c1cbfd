#pragma once

// What the read-only employee file shows: its texts as plain functions, the names it looks up and
// the queries of its lists (the dependants, the sick-leave certificates of the last twelve payroll
// months, the annual leave of the year).

#include <company.h>

#include <decimal.h>

#include <QDate>
#include <QString>

#include <optional>

namespace zv::data {
class Query;
}

namespace zv::personnel {

/// The address columns of an employee.
struct AdresaSalariat {
    QString strada, nr, bloc, scara, etaj, ap, sector, codpostal;
};

/// "Str. " + the street, then each part that is not empty (" nr. 5", " bloc ...", ...), then the
/// locality and its county when the locality is known.
QString textAdresa(const AdresaSalariat &a, const std::optional<QString> &localitate,
                   const std::optional<QString> &judet);
/// The contract type's text (1 to 5; nothing for any other value).
QString textTipContract(int tip);
/// The staff type's text (1 to 3; nothing for any other value).
QString textTipCadru(int tip);
/// " Salariul de incadrare: " and the base salary rounded to whole lei (a half to the even
/// neighbour); the caption alone without a pay row of the month.
QString textSalariuIncadrare(const std::optional<zv::rtl::Decimal> &tarifar);
/// A date as the program writes it (dd.mm.yyyy); nothing for no date.
QString textData(const QDate &date);

/// The sick-leave days of the certificates recorded in the twelve-month window of the company's
/// month: the months after it in the previous year and every month of its year.
struct TotalMedicale {
    qint64 lucratoare = 0, calendaristice = 0;
};
TotalMedicale totalMedicale(const zv::core::Company &company, qlonglong idpers);

/// The names the file shows for a section and a health fund (empty when the row is missing).
QString numeSectie(const zv::core::Company &company, const QVariant &idsectie);
QString numeCasaAsigurari(const zv::core::Company &company, const QVariant &idcasa);

/// The queries of the file's lists, for employee `idpers` in the company's month.
void interogareCertificate(zv::data::Query &q, const zv::core::Company &company, qlonglong idpers);
void interogareCoasigurati(zv::data::Query &q, const zv::core::Company &company, qlonglong idpers);
void interogareConcediiOdihna(zv::data::Query &q, const zv::core::Company &company, qlonglong idpers);

} // namespace zv::personnel
