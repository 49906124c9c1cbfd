/*
 * Lays out the modules menu from one key table and sends each key pressed to the callback given
 * for it. A press first passes the payroll refusal, then the keys whose action depends on the
 * salary type or the customer variant, and the rest are looked up in `open`. The variant switch is
 * asked again at each showing and each press, so captions and actions follow it. The contracts
 * flow at the end stands apart from the class and works on the caller's data set and section id.
 */
#include "tfmodule.h"

#include <failures.h>
#include <vextorbutton.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QAction>

namespace zv::imports {

// The order matters: the buttons are built in this order and `button` pairs a key with its button
// by position.
const std::vector<ModuleKey> &moduleKeys()
{
    static const std::vector<ModuleKey> keys = {
        {'1', "VextorButton8", "Ajutor social", 0, 0},         {'2', "VextorButton1", "Tichete", 0, 1},
        {'3', "VextorButton3", "Export baza de date", 0, 2},   {'E', "VextorButton13", "Conventii Cod Civil", 1, 0},
        {'J', "VextorButton18", "Fisa venituri conventii", 1, 1}, {'F', "VextorButton16", "Sectii conventii", 1, 2},
        {'H', "VextorButton15", "Interfata CAR-Import", 2, 0}, {'D', "VextorButton12", "Export cumulat", 2, 1},
        {'G', "VextorButton14", "Interfata CAR-Export", 2, 2}, {'5', "VextorButton10", "Preluari", 3, 0},
        {'6', "VextorButton9", "Salariul 13", 3, 1},           {'C', "VextorButton11", "Localitati", 3, 2},
        {'7', "VextorButton5", "Carduri", 4, 0},               {'I', "VextorButton17", "Centre de cost", 4, 1},
        {'8', "VextorButton4", "Nomenclator functii", 4, 2},   {'9', "VextorButton2", "Preluare min.dbf", 5, 0},
        {'A', "VextorButton7", "Import date", 5, 1},           {'B', "VextorButton6", "Preluare prezenta", 5, 2},
    };
    return keys;
}

namespace {

// The outer columns keep to their edges, the middle one to the centre; the first and last rows
// to the top and bottom.
const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneModule()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = [] {
        std::vector<zv::controls::MeniuNumerotat::Buton> out;
        for (const ModuleKey &k : moduleKeys()) {
            // For example, '1' at row 0, column 0 goes to the top left, and 'G' at row 2, column 2
            // to the right edge, centred vertically.
            Qt::Alignment align = k.column == 0 ? Qt::AlignLeft : k.column == 2 ? Qt::AlignRight : Qt::AlignHCenter;
            align |= k.row == 0 ? Qt::AlignTop : k.row == 5 ? Qt::AlignBottom : Qt::AlignVCenter;
            out.push_back({QString(QLatin1Char(k.key)), k.name, k.caption, k.row, k.column, align});
        }
        return out;
    }();
    return b;
}

void run(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

// The base is initialised before m_services, so it copies the banner and background callbacks
// before `services` is moved from.
TfModule::TfModule(ModuleServices services, QWidget *parent)
    : MeniuNumerotat(QStringLiteral("fModule"), QStringLiteral("Module"), butoaneModule(), services.banner, services.loadBackground,
                     parent),
      m_services(std::move(services))
{
    for (zv::controls::VextorButton *b : butoane)
        b->setMinimumSize(209, 50);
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

zv::controls::VextorButton *TfModule::button(char key) const
{
    // The index is bounded by both lists, as the base class owns the buttons and their number is
    // not checked elsewhere.
    const auto &keys = moduleKeys();
    for (size_t i = 0; i < keys.size() && i < butoane.size(); ++i)
        if (keys[i].key == key)
            return butoane[i];
    return nullptr;
}

void TfModule::showEvent(QShowEvent *event)
{
    // Set before the base handles the event, so that the captions already match the switch as it
    // stands at this showing.
    setVariantCaptions();
    MeniuNumerotat::showEvent(event);
}

void TfModule::setVariantCaptions()
{
    // A switch that was not supplied counts as off, here and in `press`.
    const bool variant = m_services.tolvina && m_services.tolvina();
    if (zv::controls::VextorButton *b = button('9'))
        b->SetCaption(variant ? QStringLiteral("Preluare min.dbf") : QStringLiteral("-"));
    if (zv::controls::VextorButton *b = button('B'))
        b->SetCaption(variant ? QStringLiteral("Preluare prezenta") : QStringLiteral("Tipuri personal"));
}

void TfModule::Action1Execute()
{
    run(m_services.employeeActions);
}

void TfModule::press(const QString &numar)
{
    if (numar.size() != 1)
        return;
    // Lower case works as upper case, so "e" acts as 'E'. A character outside Latin-1 becomes 0,
    // which matches no key.
    const char key = numar.at(0).toUpper().toLatin1();
    // the payroll's modules, and the loaders of pay data (the import wizard, the external import)
    if ((key == '2' || key == '6' || key == '7' || key == '5' || key == 'A') && m_services.inchisSalarizarii
        && m_services.inchisSalarizarii()) {
        // The refusal comes before any dispatch, so none of the barred callbacks has started when
        // the message appears.
        zv::ui::showMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
    const bool variant = m_services.tolvina && m_services.tolvina();
    switch (key) {
    case '8': {
        // Without the service the type is 0, which leads to `functii`; type 6 leads to `grila`,
        // type 3 to `functii`.
        const int type = m_services.tipSalarizare ? m_services.tipSalarizare() : 0;
        run(type == 2 || type == 1 || type == 6 ? grila : functii);
        return;
    }
    case '9':
        if (variant)
            run(preluareMin);
        return;
    case 'B':
        run(variant ? preluarePrezenta : trepteIerarhice);
        return;
    case 'J':
        return;
    default:
        break;
    }
    // An entry in `open` for '8', '9' or 'B' is never reached, because the switch has already
    // returned. A key with no entry, or with an empty callback, does nothing.
    if (const auto it = open.find(key); it != open.end())
        run(it->second);
}

// `flow` is passed by value but holds a reference to the data set, so the filter set here is seen
// by everyone who uses that data set.
void DeschideConventii(ConventiiFlow flow, int &idSectieConventii)
{
    zv::data::DataSet &persons = flow.tdda;
    const auto unfilter = [&persons] {
        persons.setFilter(QString());
        persons.setFiltered(false);
    };
    if (flow.existaSectii && flow.folosesc) {
        // A missing picker counts as Cancel. The return comes before anything is touched, so both
        // the filter and the last chosen section stay as they were.
        const std::optional<qlonglong> section = flow.pickSection ? flow.pickSection() : std::nullopt;
        if (!section)
            return;
        persons.setFilter(QStringLiteral("idsectie = ") + QString::number(*section));
        persons.setFiltered(true);
        // Written before showContracts runs, so that whatever it opens can read the new section;
        // section 7 gives the filter "idsectie = 7" and the id 7. The id stays set afterwards,
        // unlike the filter.
        idSectieConventii = int(*section);
        try {
            run(flow.showContracts);
        } catch (...) {
            // The filter must also go when showContracts throws; the exception then continues to
            // the caller.
            unfilter();
            throw;
        }
        unfilter();
        return;
    }
    // Clears a filter set elsewhere before the persons are shown.
    unfilter();
    run(flow.showContracts);
}

} // namespace zv::imports
