/*
 * Offers the takeover and import operations as a grid of keyed buttons, with a thin progress bar
 * and a text label added to the menu's layout. The actions come from the caller in a map keyed by
 * character. A press is checked against the silent keys, then against the key table; it then runs
 * the caller's action or, if there is none, shows a message that names the operation. Buttons,
 * captions and lookups all rest on the same table.
 */
#include "tfmodulpreluari.h"

#include <vextorbutton.h>

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zv::imports {

// Table order is grid order, not key order, so 'G' comes third. `button` relies on it to match
// keys with buttons, and the constructor to choose the two larger ones.
const std::vector<WizardKey> &wizardKeys()
{
    // the rows and columns of the design's places, top to bottom and left to right
    static const std::vector<WizardKey> keys = {
        {'1', "VextorButton2", "Preluare Ledro ", 0, 2},
        {'2', "VextorButton6", "Preluare ZOVIRAV", 1, 2},
        {'G', "VextorButton8", "Venit brut arhiva", 1, 3},
        {'3', "VextorButton1", "Preluare Ledro SCOLI-Pelsora", 2, 0},
        {'F', "VextorButton16", "FF &arhiva", 2, 1},
        {'4', "VextorButton3", "Preluare din FF", 2, 2},
        {'H', "VextorButton17", "Validare sporuri 2010", 2, 3},
        {'5', "VextorButton5", "Incarca schema sporuri invatamant", 2, 4},
        {'6', "VextorButton4", "Preluare Ledro - CAR", 3, 0},
        {'J', "VextorButton18", "Validare Salbaza 2009", 3, 3},
        {'7', "VextorButton11", "Incarca schema Ledro CAR", 3, 4},
        {'8', "VextorButton7", "Preluare Ledro buget (Dranek)", 4, 0},
        {'E', "VextorButton15", "Preluare luna precedenta", 4, 2},
        {'9', "VextorButton13", "Incarca schema sporuri buget", 4, 4},
        {'A', "VextorButton10", "Preluare Ledro - spitale", 5, 0},
        {'C', "VextorButton9", "Verifica preluare CM", 5, 1},
        {'D', "VextorButton14", "Corectare date", 5, 3},
        {'B', "VextorButton12", "Incarca schema Ledro spitale", 5, 4},
    };
    return keys;
}

// These keys have buttons, but `press` drops them with neither an action nor a message.
bool wizardKeyWithoutAction(char key)
{
    return key == '6' || key == '8' || key == 'A' || key == 'G';
}

namespace {

const std::vector<zv::controls::MeniuNumerotat::Buton> &wizardButtons()
{
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = [] {
        std::vector<zv::controls::MeniuNumerotat::Buton> out;
        for (const WizardKey &k : wizardKeys()) {
            // Only columns 0 and 4 keep to the edges; the three between are centred. So 'B' at row
            // 5, column 4 sits at the bottom right, and '1' at row 0, column 2 at the top centre.
            Qt::Alignment align = k.column == 0 ? Qt::AlignLeft : k.column == 4 ? Qt::AlignRight : Qt::AlignHCenter;
            align |= k.row == 0 ? Qt::AlignTop : k.row == 5 ? Qt::AlignBottom : Qt::AlignVCenter;
            out.push_back({QString(QLatin1Char(k.key)), k.name, k.caption, k.row, k.column, align});
        }
        return out;
    }();
    return b;
}

} // namespace

TfModulPreluari::TfModulPreluari(Actions actions, std::function<void(const QString &)> banner,
                                 std::function<void(QLabel *)> loadBackground, std::function<void(const QString &)> message,
                                 QWidget *parent)
    : MeniuNumerotat(QStringLiteral("fModulPreluari"), QStringLiteral("fModulPreluari"), wizardButtons(), std::move(banner),
                     std::move(loadBackground), parent),
      m_actions(std::move(actions)), m_message(std::move(message))
{
    // the two takeovers of the older programs in the larger font, within 1280 pixels across
    for (size_t i = 0; i < butoane.size(); ++i) {
        // Chosen by position, not by key: putting another row among the first two of the table
        // would give it the wider button and leave it the base class's fonts.
        butoane[i]->setMinimumSize(i < 2 ? 210 : 200, 50);
        if (i >= 2) {
            butoane[i]->CaptionFont.setPixelSize(13);
            butoane[i]->FirstCaptionFont.setPixelSize(13);
            butoane[i]->FirstCaptionFont.setBold(false);
        }
    }
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    pb->setFixedHeight(5);
    // Starts hidden; an action gets this menu as its argument and can show the bar and move it
    // from 0 to 100.
    pb->hide();
    nume = new QLabel(this);
    nume->setObjectName(QStringLiteral("nume"));
    // In a box layout the bar goes in at index 1, right after the first item, and the label at the
    // end. Any other layout has no such position, so both are appended.
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->insertWidget(1, pb);
        box->addWidget(nume);
    } else if (layout()) {
        layout()->addWidget(pb);
        layout()->addWidget(nume);
    }
}

// Pairs table and buttons by index, and gives null for a key that is not in the table.
zv::controls::VextorButton *TfModulPreluari::button(char key) const
{
    const auto &keys = wizardKeys();
    for (size_t i = 0; i < keys.size() && i < butoane.size(); ++i)
        if (keys[i].key == key)
            return butoane[i];
    return nullptr;
}

QString TfModulPreluari::laterMessage(const QString &caption)
{
    // Works on a copy of the caption and strips the mnemonic mark and outer spaces: "FF &arhiva"
    // is quoted as "FF arhiva", and "Preluare Ledro " loses its last space.
    return QStringLiteral("Operatia \"%1\" va fi disponibila intr-o versiune urmatoare a programului.")
        .arg(QString(caption).remove(QLatin1Char('&')).trimmed());
}

void TfModulPreluari::press(const QString &numar)
{
    if (numar.size() != 1)
        return;
    const char key = numar.at(0).toUpper().toLatin1();
    // Tested before the map, so an action supplied for one of these keys would not run.
    if (wizardKeyWithoutAction(key))
        return;
    for (const WizardKey &k : wizardKeys()) {
        if (k.key != key)
            continue;
        // An entry holding an empty function is treated like a missing one and leads to the
        // message. The table is searched first, so an action under a key outside it cannot run,
        // and its caption is at hand for the text.
        if (const auto it = m_actions.find(QChar::fromLatin1(key)); it != m_actions.end() && it->second)
            it->second(this);
        else if (m_message)
            m_message(laterMessage(QString::fromLatin1(k.caption)));
        return;
    }
}

} // namespace zv::imports
