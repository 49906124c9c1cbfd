/*
 * Shows the numbered menu of lists and runs, for each key, the action the program registered for
 * it. The button table goes to the base class, which builds the menu and calls `press` with a
 * button's key text. `press` and the F11 shortcut both end in callbacks held in `m_services`, so
 * this code knows nothing of the lists themselves.
 */
#include "tfliste.h"

#include <QKeyEvent>

namespace zv::reports {

namespace {

const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneListe()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton1", "Lista personal", 0, 0, Qt::AlignLeft},
        {QStringLiteral("2"), "VextorButton2", "Lista concedii efectuate", 0, 1, Qt::AlignCenter},
        {QStringLiteral("3"), "VextorButton14", "Concedii medicale asigurari", 0, 2, Qt::AlignCenter},
        {QStringLiteral("5"), "VextorButton7", "Stat prime", 1, 0, Qt::AlignLeft},
        {QStringLiteral("6"), "VextorButton8", "Fluturasi prime", 1, 1, Qt::AlignCenter},
        {QStringLiteral("7"), "VextorButton9", "Centralizator prime", 1, 2, Qt::AlignCenter},
        {QStringLiteral("8"), "VextorButton16", "Lista sporuri modificate", 1, 3, Qt::AlignRight},
        {QStringLiteral("9"), "VextorButton5", "Stat stimulente", 2, 0, Qt::AlignLeft},
        {QStringLiteral("A"), "VextorButton10", "Fluturasi stimulente", 2, 1, Qt::AlignCenter},
        {QStringLiteral("B"), "VextorButton6", "Centralizator stimulente", 2, 2, Qt::AlignCenter},
        {QStringLiteral("C"), "VextorButton12", "Centralizator concedii medicale", 2, 3, Qt::AlignRight},
        {QStringLiteral("D"), "VextorButton4", "Stat prime de vacanta", 3, 0, Qt::AlignLeft},
        {QStringLiteral("E"), "VextorButton13", "Stat - diferenta", 3, 1, Qt::AlignCenter},
        {QStringLiteral("F"), "VextorButton11", "Persoane angajate/plecate", 3, 2, Qt::AlignCenter},
        {QStringLiteral("G"), "VextorButton15", "Lista costuri", 3, 3, Qt::AlignRight},
    };
    return b;
}

} // namespace

// The base class is initialised before `m_services`, so `services.banner` and
// `services.loadBackground` are read before `services` is moved from.
TfListe::TfListe(ListeServices services, QWidget *parent)
    : zv::controls::MeniuNumerotat(QStringLiteral("fListe"), QStringLiteral("Liste Aplicatie"), butoaneListe(), services.banner,
                                   services.loadBackground, parent),
      m_services(std::move(services))
{
}

void TfListe::press(const QString &numar)
{
    // A key may be missing from the map or be mapped to an empty function. Calling an empty
    // `std::function` would throw, so both cases end here quietly.
    const auto it = m_services.open.find(numar);
    if (it != m_services.open.end() && it->second)
        it->second();
}

void TfListe::keyPressEvent(QKeyEvent *event)
{
    // F11 stops here even when no action is set, so the base class does not see it.
    if (event->key() == Qt::Key_F11) {
        if (m_services.employeeActions)
            m_services.employeeActions();
        return;
    }
    MeniuNumerotat::keyPressEvent(event);
}

} // namespace zv::reports
