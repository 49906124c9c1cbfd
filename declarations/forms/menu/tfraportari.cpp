/*
 * Lays out a three by three menu and turns a press into a call of the callback stored in `open` at
 * the button's number minus one. Text from the base class is parsed into a number and handed to
 * the numeric `press`, which sends 5 through the section picker and calls the others directly.
 * Number 5 filters the shared `tPersonal` data set only while its callback runs, so that callback
 * must not return before its form is finished. F11 bypasses the numbers and runs the employee
 * actions.
 */
#include "tfraportari.h"

#include <failures.h>
#include <lookup.h>

#include <dataset.h>

#include <QAction>

namespace zv::declarations {

namespace {

// The grid as the user sees it: the component names follow their handlers; the outer columns
// and rows keep to their edges, the centre keeps its place.
const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneRaportari()
{
    // Built once, on first use. The order of `places` is the order of the vector, which the
    // constructor relies on to pair each created button with its number.
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = [] {
        const struct {
            int number;
            const char *name;
            int row, column;
        } places[] = {
            {1, "VextorButton1", 0, 0}, {9, "VextorButton9", 0, 1}, {2, "VextorButton5", 0, 2},
            {3, "VextorButton4", 1, 0}, {4, "VextorButton8", 1, 1}, {5, "VextorButton3", 1, 2},
            {6, "VextorButton6", 2, 0}, {7, "VextorButton2", 2, 1}, {8, "VextorButton7", 2, 2},
        };
        std::vector<zv::controls::MeniuNumerotat::Buton> out;
        for (const auto &p : places) {
            // Number 9, at row 0 and column 1, gets AlignHCenter with AlignTop.
            Qt::Alignment align = p.column == 0 ? Qt::AlignLeft : p.column == 2 ? Qt::AlignRight : Qt::AlignHCenter;
            align |= p.row == 0 ? Qt::AlignTop : p.row == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
            out.push_back({QString::number(p.number), p.name, raportariCaptions()[size_t(p.number - 1)], p.row, p.column, align});
        }
        return out;
    }();
    return b;
}

} // namespace

const std::array<const char *, 9> &raportariCaptions()
{
    static const std::array<const char *, 9> captions = {
        "Somaj (A.J.O.F.M.)", "Pensii(C.N.P.A.S.)", "Sanatate (C.A.S.S.)", "I.T.M.",           "Rectificari",
        "Fise fiscale",       "Cumul",              "Declaratia 100/102",  "Declaratie unica 112",
    };
    return captions;
}

// The base class is initialised before the members, so `services.banner` and
// `services.loadBackground` are read before `services` is moved from.
TfRaportari::TfRaportari(QObject &dataModule, RaportariServices services, QWidget *parent)
    : MeniuNumerotat(QStringLiteral("fRaportari"), QStringLiteral("Raportari"), butoaneRaportari(), services.banner,
                     services.loadBackground, parent),
      m_dm(dataModule), m_services(std::move(services))
{
    // `butoane` follows the layout order, not the numbers: its second entry has number 9 and so
    // goes to `buttons[8]`.
    for (size_t i = 0; i < butoane.size(); ++i)
        buttons[size_t(butoaneRaportari()[i].numar.toInt() - 1)] = butoane[i];

    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F11);
    action1->setShortcutContext(Qt::WindowShortcut);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] {
        zv::widgets::guarded([this] { Action1Execute(); });
        writeCaption();
    });
}

void TfRaportari::press(const QString &numar)
{
    // Text that is not an integer is ignored.
    bool ok = false;
    const int number = numar.toInt(&ok);
    if (ok)
        press(number);
}

void TfRaportari::Action1Execute()
{
    if (m_services.employeeActions)
        m_services.employeeActions();
}

void TfRaportari::press(int number)
{
    if (number < 1 || number > 9)
        return;
    if (number == 5) {
        VextorButton3Click();
        return;
    }
    // An unset callback tests false and the press does nothing.
    if (const auto &show = open[size_t(number - 1)])
        show();
}

void TfRaportari::VextorButton3Click()
{
    zv::data::DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    // Whatever happens, the employees are shown whole again afterwards.
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    try {
        // A missing picker and a cancelled one both give nullopt: no form opens, yet the filter is
        // still cleared at the end, including one set before the press.
        const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
        if (section) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
            employees.setFiltered(true);
            if (const auto &show = open[4])
                show();
        }
    } catch (...) {
        // The filter is removed before the exception travels on to the caller.
        unfilter();
        throw;
    }
    unfilter();
}

} // namespace zv::declarations
