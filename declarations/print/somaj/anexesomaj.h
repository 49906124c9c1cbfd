#pragma once

// The unemployment-fund declaration on paper: annex 1, the nominal list of `cap1` under the
// employer's header with its TOTAL line, and annex 2, the employer's page from the month's `cap2`
// row with the subsidies, exemptions and reductions.

#include <report.h>

#include <QVariantList>

namespace zv::declarations {

class TqCap1 : public zv::report::Report {
public:
    TqCap1();
    /// The `cap1` rows (by position, the columns of coloaneCap1) and the month's `cap2` row (the
    /// columns of coloaneCap2; empty when the month has none).
    void umple(const QList<QVariantList> &randuri, const QVariantList &cap2);

private:
    zv::report::MemoryRowSource m_rows;
};

class TqCap2 : public zv::report::Report {
public:
    TqCap2();
    /// The month's `cap2` row (the columns of coloaneCap2); TCAD is its cad1 + cad2.
    void umple(const QVariantList &cap2);
};

} // namespace zv::declarations
