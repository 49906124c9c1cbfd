#pragma once

// The staffing tables: the school tables of all staff and of the non-teaching staff, the posts
// table, the inspectorate annex and the hospital table with its allowance columns.

#include "tabelstat.h"

#include <statefunctii.h>

#include <report.h>

#include <functional>
#include <memory>

namespace zv::documents {

/// `TqrStatFunctiiInvatamant` (all staff) and, with `nedidactic`, `TqrStaFunctiiInvatamantNedidactic`:
/// A4 landscape, grouped by staff type, headings in the title on the first page and in the page
/// header on the others.
class TqrStatFunctiiInvatamant : public zv::report::Report {
public:
    explicit TqrStatFunctiiInvatamant(bool nedidactic = false);
    /// The rows of `stat_functii_invatamant`, the company's name and year.
    void umple(const Randuri &randuri, const QString &numefirma, int anulFirmei);
    TabelStat &tabel() { return *m_tabel; }

private:
    bool m_nedidactic;
    std::unique_ptr<TabelStat> m_tabel;
};

/// `TqrStatInvatamantPosturi`: the posts per grid row, with the base-salary fund they cost.
class TqrStatInvatamantPosturi : public zv::report::Report {
public:
    TqrStatInvatamantPosturi();
    void umple(const Randuri &randuri, const QString &numefirma);
    TabelStat &tabel() { return *m_tabel; }
    /// The staff-type text of `tip` (1 to 3; empty otherwise).
    static QString TipPersonal(int tip);

private:
    std::unique_ptr<TabelStat> m_tabel;
};

/// `TqrAnexaInspectorat`: December 2009 beside the month, element by element.
class TqrAnexaInspectorat : public zv::report::Report {
public:
    TqrAnexaInspectorat();
    void umple(const Randuri &randuri);
    TabelStat &tabel() { return *m_tabel; }

private:
    std::unique_ptr<TabelStat> m_tabel;
};

/// `TqrStatFunctiiSpitale`: Letter landscape, one block per employee by section, every allowance
/// type laid out five to a line under him (as many lines as the types need), his two totals, and
/// the types' totals and the grand total at the end.
class TqrStatFunctiiSpitale : public zv::report::Report {
public:
    TqrStatFunctiiSpitale();
    void umple(const StatSpitale &stat, const QString &numefirma);
    /// Fills `certifica` and `QRLabel12` to `QRLabel14` before the summary prints.
    std::function<void(zv::report::Report &)> semnaturi;

    /// The totals of the last umple: per allowance type, the grand total.
    const QMap<qlonglong, zv::rtl::Decimal> &totaluriSporuri() const { return m_totaluri; }
    const zv::rtl::Decimal &totalGeneral() const { return m_totalGeneral; }
    /// The text of one allowance cell ("SPOR (10%)  50", "SPOR (10% pt. 8 ore)  50", "SPOR  50").
    static QString TextSpor(const QString &denumire, const std::optional<SumaSpor> &suma);

private:
    void faGrila(int tipuri);

    zv::report::MemoryRowSource m_rows;
    StatSpitale m_stat;
    QList<QStringList> m_celule;
    QList<QList<bool>> m_italic;
    QList<std::pair<zv::rtl::Decimal, zv::rtl::Decimal>> m_totaluriRand;  ///< total, base
    QMap<qlonglong, zv::rtl::Decimal> m_totaluri;
    zv::rtl::Decimal m_totalGeneral;
    int m_grila = 0;  ///< allowance labels laid out
};

} // namespace zv::documents
