#pragma once

// The pension-fund declaration on paper, in the layout of the authority's annexes: annex 1.1,
// the insured persons of `a11` in blocks of five lines under the employer's header, and annex 1.2,
// the employer's row of the month on a front and a back page.

#include <pensii/pensiidb.h>

#include <report.h>

namespace zv::declarations {

class TqrAnexa11 : public zv::report::Report {
public:
    TqrAnexa11();
    /// The persons (`a11` rows in the order of the table, by column name), the month's employer
    /// row, the tick of the corrective or the initial box, and whether the employer is identified
    /// by a personal code (its CNPA in the fiscal-code box).
    void umple(const QList<QVariantMap> &persoane, const RandA12 &angajator, bool rectificativa, bool cuCnpa);

private:
    zv::report::MemoryRowSource m_rows;
};

class TqrAnexa12 : public zv::report::Report {
public:
    TqrAnexa12();
    /// The month's employer row, the ticks and the signatory (surname, first name, function;
    /// labels left as they were when there is none).
    void umple(const RandA12 &angajator, bool rectificativa, const std::optional<QStringList> &semnatar);
};

} // namespace zv::declarations
