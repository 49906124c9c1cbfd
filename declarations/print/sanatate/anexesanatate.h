#pragma once

// The health-fund declaration on paper, from its work tables: annex 2a (the insured persons),
// 2b (the co-insured), 2c (the employer's obligations per house), the sick-leave annex 1 (the
// employer's totals, one page) and annex 2 (one block per certificate). Dates print dd.mm.yyyy.

#include <sanatate/fisieresanatate.h>

#include <report.h>

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zv::declarations {

class Tqa3a : public zv::report::Report {
public:
    Tqa3a();
    /// `persoane` rows of `a3a`; `casa` the row of `a3c` whose register number and representative print.
    void umple(const AntetSanatate &antet, const QList<QVariantMap> &persoane, const QVariantMap &casa);

private:
    zv::report::MemoryRowSource m_rows;
};

class Tqa3b : public zv::report::Report {
public:
    Tqa3b();
    void umple(const AntetSanatate &antet, const QList<QVariantMap> &coasigurati, const QVariantMap &casa);

private:
    zv::report::MemoryRowSource m_rows;
};

class Tqa3c : public zv::report::Report {
public:
    Tqa3c();
    void umple(const AntetSanatate &antet, const QList<QVariantMap> &case_);

private:
    zv::report::MemoryRowSource m_rows;
};

class Tqcma1 : public zv::report::Report {
public:
    Tqcma1();
    /// The row of `cm1` (empty: the form with blanks); `sumaLuniAnterioare` the text of letter K.
    void umple(const AntetSanatate &antet, const QVariantMap &cm1, const QString &sumaLuniAnterioare);
};

class Tqcma2 : public zv::report::Report {
public:
    Tqcma2();
    /// The rows of `cm2`; `rectificativa` marks the corrective declaration.
    void umple(const AntetSanatate &antet, const QList<QVariantMap> &certificate, bool rectificativa);

private:
    zv::report::MemoryRowSource m_rows;
};

} // namespace zv::declarations
