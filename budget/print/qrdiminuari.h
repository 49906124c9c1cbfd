#pragma once

#include <viramente.h>

#include <report.h>

namespace zv::budget {

/// The postings of the month's salary reductions and of the employer contributions on them, with
/// their fixed names and accounts.
class TqrReducerileQuoril : public zv::report::Report {
public:
    TqrReducerileQuoril();
    void umple(const QString &numefirma, const QMap<QString, QString> &etichete);
};

} // namespace zv::budget
