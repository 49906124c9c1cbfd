#pragma once

// Salary indexing: the grade salaries (`tarifar`), and on request the hourly-pay bases
// (`bazaplora`), of the working month's pay rows of chosen employees raised by a percentage, the
// increase rounded up to a whole leu.

#include <company.h>
#include <intrebari.h>

#include <decimal.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::admin {

/// The percentage typed in the indexing dialog: a number from 1 to 100, both included; nullopt
/// for anything else.
std::optional<zv::rtl::Decimal> procentIndexare(const QString &text);

/// `valoare` taken as a whole number and raised by `procent` percent, the increase rounded up to
/// the next whole unit when it has a fraction (1234 at 10 gives 1358, 1000 at 10 gives 1100).
zv::rtl::Decimal valoareIndexata(const zv::rtl::Decimal &valoare, const zv::rtl::Decimal &procent);

/// Raises the working month's pay rows of `idpers` (employees without a row are left alone),
/// all or none: one transaction. Returns the rows raised.
int indexeazaSalarii(const zv::core::Company &company, const zv::rtl::Decimal &procent, bool siBazaPlora,
                     const QList<qlonglong> &idpers);

/// The employees of the sections `idsectii`, section by section in the given order.
QList<qlonglong> salariatiDinSectii(const zv::core::Company &company, const QList<qlonglong> &idsectii);

/// The dialogs of "Indexare salarii"; a nullopt answer is Cancel.
struct IndexareServices {
    /// The percentage dialog: the text typed, or nullopt when it did not end with OK.
    std::function<std::optional<QString>()> procent;
    /// The section picker: the checked sections' ids in the order of the list.
    std::function<std::optional<QList<qlonglong>>()> sectii;
    /// The person picker over the employees of one section: the checked employees' ids.
    std::function<std::optional<QList<qlonglong>>(qlonglong idsectie)> salariati;
    /// The question on the hourly-pay bases (Yes or No) and the refusals' messages.
    zv::core::Intrebari intrebari;
};

/// Button "Indexare salarii": refused without `administrare`; the percentage, the question on
/// the hourly-pay bases, the sections and, for one section, its employees. Returns the rows
/// raised.
int IndexareSalarii(const zv::core::Company &company, bool administrare, const IndexareServices &services);

} // namespace zv::admin
