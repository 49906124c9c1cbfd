/*
 * Runs a four-button numbered menu in which a press arrives as the button's number and calls the
 * matching callback of the services, when it is set. Button 3 alone first asks for a section and
 * narrows the shared personnel dataset while its callback runs.
 */
#include "tfcarduri.h"

#include <lookup.h>

#include <dataset.h>

namespace zv::bank {

namespace {

// Buttons 1 to 3 in a row at the top (left, centre, right), button 4 centred at the bottom.
const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneCarduri()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton1", "Banci", 0, 0, Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("2"), "VextorButton2", "Transfer/Anulare sume", 0, 1, Qt::AlignHCenter | Qt::AlignTop},
        {QStringLiteral("3"), "VextorButton3", "Modificare sume card", 0, 2, Qt::AlignRight | Qt::AlignTop},
        {QStringLiteral("4"), "VextorButton4", "Raportari banca", 1, 1, Qt::AlignHCenter | Qt::AlignBottom},
    };
    return b;
}

} // namespace

// The base is built first, so `banner` and `loadBackground` are read before `services` is moved
// from.
TfCarduri::TfCarduri(QObject &dataModule, CarduriServices services, QWidget *parent)
    : zv::controls::MeniuNumerotat(QStringLiteral("fCarduri"), QStringLiteral("Carduri"), butoaneCarduri(), services.banner,
                     services.loadBackground, parent),
      m_dm(dataModule), m_services(std::move(services))
{
}

void TfCarduri::press(const QString &numar)
{
    const int number = numar.toInt();
    // Text that is no number converts to 0 and stops here, which keeps the index below inside the
    // array.
    if (number < 1 || number > 4)
        return;
    if (number == 3) {
        VextorButton3Click();
        return;
    }
    if (const auto &show = m_services.open[size_t(number - 1)])
        show();
}

void TfCarduri::VextorButton3Click()
{
    zv::data::DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    // The dataset is shared, so the filter must go on each way out: normal return, Cancel, or an
    // exception passed on.
    try {
        const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
        if (section) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
            employees.setFiltered(true);
            if (m_services.open[2])
                m_services.open[2]();
        }
    } catch (...) {
        unfilter();
        throw;
    }
    unfilter();
}

} // namespace zv::bank
