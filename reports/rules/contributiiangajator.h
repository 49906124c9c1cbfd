#pragma once

#include <decimal.h>

#include <QList>
#include <QString>

#include <optional>

namespace zv::reports {

/// One of the seven funds that the employer owes on the month's bonuses or incentives, as the
/// summaries print it: the caption label and its text, the rate column of `parametri` and the
/// labels of the rate and of the amount.
struct FondAngajator {
    QString eticheta;
    QString text;
    QString coloana;
    QString procent;
    QString suma;
};

/// The seven funds in their printed order: unemployment, guarantee, pension, health, work
/// accidents, sick leave, labour inspectorate.
const QList<FondAngajator> &FonduriAngajator();

/// What one fund prints.
struct ContributieAngajator {
    QString procent;  ///< the rate as text followed by " %" (only " %" for an empty rate)
    QString suma;     ///< " = " followed by the amount
    qint64 valoare = 0;
    bool operator==(const ContributieAngajator &) const = default;
};

/// The fund's amount on the month's gross total: the whole part, toward zero, of rate x total x
/// 0.01 + 0.5, on the exact decimal values (12345 at 2.25 gives 278, 500 at 0.3 gives 2). An
/// empty rate counts as 0.
ContributieAngajator CalculContributie(const std::optional<zv::rtl::Decimal> &procent, qint64 total);

} // namespace zv::reports
