/*
 * Shows a menu of four numbered buttons and turns the pressed number into a call of the matching
 * opener, so the button order and the openers' order must agree.
 */
#include "tfavans.h"

namespace zv::payroll {

namespace {

const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneAvans()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton1", "Avansuri salariati", 0, 0, Qt::AlignCenter},
        {QStringLiteral("2"), "VextorButton2", "Stat avans", 0, 1, Qt::AlignCenter},
        {QStringLiteral("3"), "VextorButton3", "Centralizator avans", 1, 0, Qt::AlignCenter},
        {QStringLiteral("4"), "VextorButton4", "Stat avans odihna", 1, 1, Qt::AlignCenter},
    };
    return b;
}

} // namespace

// The base class is initialised before m_services, so banner and loadBackground are read before
// services is moved from.
TfAvans::TfAvans(AvansServices services, QWidget *parent)
    : zv::controls::MeniuNumerotat(QStringLiteral("fAvans"), QStringLiteral("Avans"), butoaneAvans(), services.banner,
                                   services.loadBackground, parent),
      m_services(std::move(services))
{
}

void TfAvans::press(const QString &numar)
{
    // Text that is no number becomes 0 and is ignored, as is an empty opener; "3" calls open[2].
    const int n = numar.toInt();
    if (n >= 1 && n <= 4 && m_services.open[size_t(n - 1)])
        m_services.open[size_t(n - 1)]();
}

} // namespace zv::payroll
