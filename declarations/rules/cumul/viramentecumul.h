#pragma once

// The group's contributions and transfers list from the consolidated transfer record: the
// employer contributions at the work month's rates, the employees', collaborators', deductions
// and card totals of the record, as the captions of the transfers list. Every caption the list
// does not compute is cleared, so nothing of a company's own last list stays on it; the
// deductions are one line of the list, counted once in the general total.

#include "cumul.h"

#include <viramente.h>

#include <cifrelege.h>
#include <decimal.h>

#include <QMap>
#include <QString>

#include <cstdint>

namespace zv::core {
class Company;
}

namespace zv::declarations {

/// The work month's parameters the list uses; the defaults stand for a month without a row. The
/// law's figures say on which sick-leave pay the health contribution on the work-accident
/// benefits is due (`cass_prestatii_fambp_doar_cmr`).
struct ParametriListaCumul {
    zv::core::CifreLege cifre;
    int zilelucratoare = 21;
    zv::rtl::Decimal procentsomajangajator, procentgarantare, procentcasgrupa1, procentcasgrupa2, procentcasangajator,
        procentcassangajator, procentcassangajat, procentfambp, procentcci, procentcomisionitm;
    int tipsalarizare = 0;
};

struct ListaViramenteCumulate {
    /// The captions and the labels not printed; `totalViramente` is the general total without
    /// the deductions, which the list adds from its one deductions line.
    zv::budget::EticheteViramente figuri;
    std::int64_t retineri = 0;
    std::int64_t totalGeneral = 0;
};

/// The list of the record `inregistrare` (field name in upper case -> whole lei; a missing field
/// counts 0) for the month `luna`/`anul` named `numeLuna`. Throws BuildRefused with the reason
/// when the month has no working days.
ListaViramenteCumulate listaViramenteCumulate(const QMap<QString, std::int64_t> &inregistrare, const ParametriListaCumul &p,
                                              int luna, int anul, const QString &numeLuna, bool dataPeListe,
                                              QChar decimal = QLatin1Char('.'));
/// The list of the group: the bases are the sums of the companies' records, every contribution
/// the sum of each company's own (rounded on its own base; the work-accident fund at the
/// company's own rate when its record has one, else at the work month's).
ListaViramenteCumulate listaViramenteGrup(const QList<ViramenteFirma> &firme, const ParametriListaCumul &p, int luna,
                                              int anul, const QString &numeLuna, bool dataPeListe,
                                              QChar decimal = QLatin1Char('.'));

/// The work month's parameters (the first row of the month; the defaults without one).
ParametriListaCumul citesteParametriListaCumul(const zv::core::Company &company);
/// The first record of a transfer file, every field after the first as whole lei by its name in
/// upper case; empty when the file has no record. Throws BuildRefused when it cannot be read.
QMap<QString, std::int64_t> citesteViramenteCumulate(const QString &path);

/// "Retineri": the name of the deductions line.
QString denumireRetineriCumulate();

} // namespace zv::declarations
