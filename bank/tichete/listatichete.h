#pragma once

// The nominal list of the meal tickets of one section for the working month.

#include <company.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::bank {

struct RandTichete {
    QString nume, prenume, functia;
    int lucratoare = 0;         ///< the month's working days
    std::optional<int> lucrate; ///< days worked: hours worked div hours per day (none without hours per day)
    int acordate = 0;           ///< "Total tichete acordate"
    int avans = 0;              ///< "Nr. tichetelor de masa primite in avans"
    QString serii;              ///< the person's series of the list's kind, compact
};

struct ListaTichete {
    QList<RandTichete> randuri;
    /// The persons listed without hours per day ("nume prenume"), whose days worked are empty.
    QStringList faraOrePeZi;
};

/// The section's persons with tickets of the kind: the liquidation list shows the stored counts of
/// those with liquidation tickets, the advance list the advance count as the total and as the
/// tickets to receive (0 received in advance) of those with advance tickets; by the personnel's
/// `ordine` first when `ordine`, then by name and surname. Each person's series are those of the
/// list's kind, in the order they were written, compacted.
ListaTichete CitesteListaTichete(const zv::core::Company &company, qlonglong idsectie, bool avans, bool ordine);

} // namespace zv::bank
