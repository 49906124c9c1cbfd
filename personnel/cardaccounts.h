#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// One card account of an employee in the working month, as the card-amount form lists it.
struct CardAccount {
    qlonglong id = 0;
    qlonglong idbanca = 0;
    QString banca;   ///< the bank's name
    QString simbol;
    QString nrCont;
};

/// The card accounts of `idpers` in the working month, by row and then bank name.
QList<CardAccount> cardAccounts(const zv::core::Company &company, qlonglong idpers);

/// The amount columns of a card account that the card-amount forms write.
const QStringList &cardAmountColumns();

/// Stores the amounts in `amounts` (column name to an exact decimal, as text or number) on card
/// account `accountId`. Only amount columns are written; anything else throws
/// std::invalid_argument. Returns false when the account no longer exists.
bool saveCardAmounts(const zv::core::Company &company, qlonglong accountId, const QVariantMap &amounts);

} // namespace zv::personnel
