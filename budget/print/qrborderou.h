#pragma once

#include <declaratii.h>
#include <fisierepredare.h>

#include <report.h>

namespace zv::budget {

/// "Borderou de plati": the payment orders and deposit slips of one day with their total.
class TqrBorderouOPFV : public zv::report::Report {
public:
    TqrBorderouOPFV();
    /// The company's identity, the day and the day's rows.
    void umple(const DateFirma &firma, const QDate &zi, const QList<PlataZi> &plati);
    zv::report::MemoryRowSource rows;

private:
    QString m_data;
};

/// The address of the list: "Loc." + locality, then "str. ", " nr. ", "bl. ", "sc. ", "ap. "
/// parts for the fields that are filled, with no other separator.
QString AdresaBorderou(const DateFirma &firma);

} // namespace zv::budget
