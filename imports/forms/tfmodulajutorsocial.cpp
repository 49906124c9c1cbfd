/*
 * Builds a menu of three buttons from a fixed table and runs the callback that belongs to the
 * number pressed. The constructor hands the table to the base class; `press` then looks the number
 * up in `open`, which the owner fills.
 */
#include "tfmodulajutorsocial.h"

#include <vextorbutton.h>

namespace zv::imports {

namespace {

const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneAjutor()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton8", "Beneficiari ajutor social", 0, 0, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("2"), "VextorButton1", "Sume ajutor social", 0, 1, Qt::AlignHCenter | Qt::AlignVCenter},
        {QStringLiteral("3"), "VextorButton2", "Borderou ajutor social", 0, 2, Qt::AlignRight | Qt::AlignVCenter},
    };
    return b;
}

} // namespace

TfModulAjutorSocial::TfModulAjutorSocial(std::function<void(const QString &)> banner, std::function<void(QLabel *)> loadBackground,
                                         QWidget *parent)
    : MeniuNumerotat(QStringLiteral("fModulAjutorSocial"), QStringLiteral("fModulAjutorSocial"), butoaneAjutor(), std::move(banner),
                     std::move(loadBackground), parent)
{
    for (zv::controls::VextorButton *b : this->butoane)
        b->setMinimumSize(209, 50);
}

void TfModulAjutorSocial::press(const QString &numar)
{
    // toInt gives 0 for text that is not a number, so the range check drops it too. "2" runs
    // open[1], and an empty callback is skipped.
    const int n = numar.toInt();
    if (n >= 1 && n <= 3 && open[size_t(n - 1)])
        open[size_t(n - 1)]();
}

} // namespace zv::imports
