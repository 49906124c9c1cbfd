#pragma once

// The labour-inspectorate declaration: one record of 47 comma-separated fields per employer and
// month, its field check, and the month's text file that holds the records of several employers.

#include <decimal.h>

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zv::declarations {

/// The employer as the record names it (the company record, the county's code).
struct ItmFirma {
    QString cui;
    int prefix = 0;
    int sufix = 0;
    QString numefirma;
    /// The county's name (printed) and the first two characters of its code (recorded).
    QString judet, codJudet;
    QString localitate;
    /// Read as a whole number after trimming.
    QString sector;
    QString strada, nr, bloc, scara, apartament, codpostal, telefon, email;
    /// The first bank and account.
    QString banca, cont;
};

/// What one record declares.
struct ItmDeclaratie {
    int luna = 1;
    int anul = 2009;
    ItmFirma firma;
    bool rectificativa = false;
    /// The commission rate in percent (0.75 when the month has no parameters).
    zv::rtl::Decimal procent = zv::rtl::Decimal::fromString(u"0.75");
    /// The four edit boxes as typed; each is read as a whole number after trimming.
    QString nrsalariati, fondlunsal, comdat, comac;
    /// The authorised person; a single blank each when there is none.
    QString nrep = QStringLiteral(" "), prep = QStringLiteral(" "), frep = QStringLiteral(" ");
};

/// The commission on a wage fund: fund × rate × 0.01 + 0.5, truncated; 1 when that gives 0 on a
/// fund and a rate that are not 0.
std::int64_t comisionItm(std::int64_t fond, const zv::rtl::Decimal &procent);

/// The record as one line (no line end). Throws std::invalid_argument when an edit box or the
/// company's sector is not a whole number.
QString inregistrareItm(const ItmDeclaratie &d);

/// The outcome of the field check: `mesaj` empty when the record passes, with its 47 field texts
/// (quoted fields without their quotes) in `campuri`.
struct VerificareItm {
    QString mesaj;
    QStringList campuri;
    bool ok() const { return mesaj.isEmpty(); }
};

/// Checks a record field by field, stopping at the first field in error with its message
/// ("Structura fisier incorecta" for a record whose commas or length break the structure).
VerificareItm verificaInregistrareItm(const QString &record);

/// "IM<yyyy><mm>.txt"
QString fisierItm(int anul, int luna);

/// Writes `record` into the month's file in `folder`: the line of the same month, year and fiscal
/// code (the record's first three fields) is replaced, else the record is added as the last
/// line. Windows-1250, CR LF after every line; the file is replaced whole only once written.
/// Throws std::runtime_error when the file cannot be read or written (the old file is kept).
void salveazaInregistrareItm(const QString &folder, int anul, int luna, const QString &record);

/// The legal-form words of the printed declaration, by the record's prefix and suffix values.
QString prefixItm(int value);
QString sufixItm(int value);

} // namespace zv::declarations
