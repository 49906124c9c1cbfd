#pragma once

// The consolidation of several companies' declarations under one fiscal code: the declaration
// files that each company saved into a folder of its own (the five health files of the month and
// year under the company's own fiscal code, `a11.dbf`, `a12.dbf`, `cap1.dbf`, `cap2.dbf` and the
// first record of `viramente.dbf`) are read and checked whole first; only then are the nine work
// tables emptied and refilled, in one transaction, and the program's own transfer record
// replaced. The employer's totals are the sums of the companies' own figures. The folders are
// only read.
//
//     const DateCumul d = citesteCumul(folders, luna, anul, cui, programRecordFields);
//     const RezultatCumul r = calculeazaCumul(d, parametri, columns);
//     scrieCumul(company, r, programViramente);

#include <cifrelege.h>
#include <decimal.h>

#include <dbffile.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class Tdm;

namespace zv::core {
class Company;
}

namespace zv::declarations {

/// One dBase file read into memory: its fields in their order and its records (deleted ones left out).
struct FisierCitit {
    QString dosar, nume;
    QList<zv::dbase::DbfField> campuri;
    QList<QVariantList> inregistrari;
};

/// The files of the consolidation, by kind, one per folder in the folders' order. Kinds:
/// "1a", "1b", "1c", "a2", "a1", "a11", "a12", "cap1", "cap2", "viramente".
struct DateCumul {
    QStringList dosare;
    QHash<QString, QList<FisierCitit>> fisiere;
    int luna = 1, anul = 2007;
};

/// The kinds of files in the order the consolidation takes them.
const QStringList &tipuriCumul();
/// A kind's file name: the health files carry the suffix, the others their fixed names.
QString numeFisierCumul(const QString &tip, const QString &sufix);

/// Reads every kind's file from every folder: a health file is the folder's one file of its
/// annex, month and year ("1a_MMYY_<fiscal code>.dbf"), whatever the fiscal code of the company that
/// saved it; with several, the one of `cui`. Throws BuildRefused, naming the folder and the file,
/// when the list is empty ("Stabiliti directoarele!"), a folder no longer exists, a file is missing
/// or cannot be read, a folder holds the month's file of several companies none of which is
/// `cui`, or the `a1` file has fewer than 38 fields.
DateCumul citesteCumul(const QStringList &dosare, int luna, int anul, const QString &cui);

/// What the consolidation takes from the company: the month's rates, the pay day and the law's
/// figures (the sick-leave settlement's contribution on the work-accident benefits in the months
/// of `sanatate_contributie_fambp`, from August 2007).
struct ParametriCumul {
    zv::rtl::Decimal procentcci, procentfambp, procentsomajangajator, procentcasangajator, procentcasgrupa2, procentcasgrupa1;
    zv::core::CifreLege cifre;
    QString caen;
    int ziualichidarii = 0;
    bool lichidareainluna = false;
    QString numefirma;
};

/// A work table's columns: the name in lower case and its type as the server names it
/// ("integer", "numeric", "character varying", "date", ...).
using ColoaneTabela = QMap<QString, QString>;

/// One company's transfer record: the first record of its folder's `viramente.dbf` (the fields
/// after the first, by name in upper case) and its own work-accident rate, the `PCAMBP` of its
/// `a12.dbf` (none when the file has no rate).
struct ViramenteFirma {
    QString dosar;
    QMap<QString, std::int64_t> campuri;
    std::optional<zv::rtl::Decimal> procentFambp;
};

/// The consolidated rows of the nine work tables (column -> value) and the transfer record.
struct RezultatCumul {
    QList<QVariantMap> a3a, a3b, a3c, cm2, cm1, a11, a12, cap1, cap2;
    /// The first records of every folder's `viramente.dbf` added field by field (the fields after
    /// the first, by name in upper case).
    QMap<QString, std::int64_t> viramente;
    /// The same records company by company, for the group's transfers list.
    QList<ViramenteFirma> viramentePeFirme;
};

/// The consolidation in memory. `coloane` holds the columns of each work table by its name
/// ("a3a", ...). Throws BuildRefused naming the folder, file and field when a value cannot be
/// taken (a text that is no number where a number is added, an `a11.dbf` field without its
/// column, a `cap1.dbf` field without its column and without `ld`).
RezultatCumul calculeazaCumul(const DateCumul &d, const ParametriCumul &p, const QHash<QString, ColoaneTabela> &coloane);

/// The columns of the company's work tables, read from the server.
QHash<QString, ColoaneTabela> coloaneTabeleCumul(const zv::core::Company &company);
/// The month's rates (0 without a row) and the company's pay day.
ParametriCumul citesteParametriCumul(const zv::core::Company &company);

/// Writes the consolidation: the seven person and house tables emptied, the month's rows of
/// `a12` and `cap2` (and those of the months the files carry) replaced, all in one transaction;
/// then the program's transfer file `viramente` (its fields kept) holds the one record "1" with
/// the sums. A failure of the transaction leaves the tables and the file as they were. Throws
/// BuildRefused with the server's message when a value does not fit its column, and before
/// anything is written while another clerk refills any of these tables (zv::core::BuildLock).
void scrieCumul(const zv::core::Company &company, const RezultatCumul &r, const QString &viramente);

/// The contribution of a base at a rate: base × rate × 0.01 with a half rounded up.
std::int64_t contributie(const zv::rtl::Decimal &baza, const zv::rtl::Decimal &procent);

namespace rules {

/// The consolidation folders (`tDirectoare`), opened when closed.
void deschideDirectoare(Tdm &dm);

} // namespace rules

} // namespace zv::declarations
