#pragma once

// The nominal list of the meal tickets of one section for the working month.

#include <company.h>
#include <decimal.h>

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

/// One person of the statement of the tickets ordered.
struct RandNumarTichete {
    qlonglong idsectie = 0;
    QString sectie, nume, prenume, cnp;
    int numartichete = 0;
};

/// The working month's pay rows with liquidation tickets of the employees of the chosen sections,
/// by section (in the order of their `id`), then name and surname. Nothing when no section is
/// chosen.
QList<RandNumarTichete> CitesteNumarTichete(const zv::core::Company &company, const QList<qlonglong> &sectii);

/// One person of the statement of the tickets paid in money.
struct RandTicheteCompensate {
    qlonglong idsectie = 0;
    QString sectie, nume, prenume;
    zv::rtl::Decimal necesar;    ///< `suma_compensare_n`, the amount to compensate
    int retinute = 0;            ///< `tichete_retinute`
    qlonglong valoare = 0;       ///< the retained tickets at the month's face value (EchivalentLei)
    zv::rtl::Decimal compensare; ///< `suma_tichete_compensate`, the amount entered
};

/// The working month's pay rows with retained tickets or an amount to compensate, of the
/// employees of the chosen sections, by section (`id`), then name and surname. Nothing when no
/// section is chosen.
QList<RandTicheteCompensate> CitesteTicheteCompensate(const zv::core::Company &company, const QList<qlonglong> &sectii);

/// One section of the summary of tickets.
struct RandCentralizatorTichete {
    QString sectie;
    qlonglong nrtichete = 0;
};

/// The liquidation tickets of the working month by section name (an empty count as 0), for the
/// sections whose type is above 0, by name.
QList<RandCentralizatorTichete> CitesteCentralizatorTichete(const zv::core::Company &company);

} // namespace zv::bank
