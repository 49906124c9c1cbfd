#pragma once

// A generation run over the database: the schemas of the run (checked), the sources, the run,
// the work points' tax stored, and the document put into the schema's order; then saving.

#include "angajator.h"
#include "generator.h"

#include <QStringList>

namespace zv::db {
class PgConnection;
}

namespace zv::d112 {

struct CerereRun {
    QString schema;    ///< the open company's schema
    qint64 idFirma = 0;
    int luna = 1;
    int anul = 0;
    bool rectificativa = false;
    QString sablon;    ///< Data/DecUnica.xml of the program's folder
    /// The signatory when the company has none (the developers' dump program only).
    std::optional<Declarant> declarantImplicit;
    /// Told after each pay row read (rows done, rows of the run); false stops the run before
    /// anything of it is stored.
    std::function<bool(int facut, int total)> progres;
};

struct RezultatRun {
    Document document;
    Totaluri totaluri;
    QStringList scheme;
    QString cui;
    SumeAngajator sume;
    /// What the run could not declare but did not stop for (rows missing from `d100`).
    QStringList avertismente;
};

/// The run; throws RunOprit with the reason, or the data layer's error. Nothing is stored
/// before every pay row is read; then the work points' tax of every schema of the run, and the
/// month's amounts in the obligation rows of `d100`, which must hold the period's list.
RezultatRun genereazaDeclaratia(zv::db::PgConnection &db, const CerereRun &cerere);

/// The limit of this version for the month: the layout of the law's figure `d112_format` 3 (from
/// January 2014 the authority's layout, namespace v2, `B_sal`, section E) is not written; empty for
/// the months of the layouts it writes.
QString limitaFormat(int luna, int anul, const zv::core::CifreLege &cifre);

/// Saves the document as d112_<CUI>_<yyyy>_<mm>.xml in `dosar`; returns the file name.
QString salveazaDeclaratia(const RezultatRun &rezultat, const QString &dosar, int luna, int anul);

} // namespace zv::d112
