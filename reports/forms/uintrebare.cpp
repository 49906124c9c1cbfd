/*
 * Builds small choice dialogs in code, some on radio buttons and one on a data grid. The radio
 * dialogs share a base that lays out the group and its two buttons; the derived ones hand their
 * items to `setItems`, in the constructor or at each show. Event filters on the controls turn
 * Enter and Esc into accept and reject before the controls handle them. The answer isn't passed
 * back by the dialog itself: the caller reads the checked index, or the data set's current row,
 * after it closes.
 */
#include "uintrebare.h"

#include <QLineEdit>

#include <datasetmodel.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// `CustomizeWindowHint` switches off the default title-bar hints, so the close button has to be
// asked for by name; the last flag gives the thin fixed-size border on Windows.
constexpr Qt::WindowFlags FaraTitlu = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                                      Qt::MSWindowsFixedSizeDialogHint;

} // namespace

TfAlegere::TfAlegere(QWidget *parent) : QDialog(parent, FaraTitlu)
{
    auto *layout = new QVBoxLayout(this);
    rg1 = new QGroupBox(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    new QVBoxLayout(rg1);
    m_group = new QButtonGroup(this);
    layout->addWidget(rg1);
    auto *butoane = new QHBoxLayout;
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    j2->setObjectName(QStringLiteral("j2"));
    butoane->addStretch();
    butoane->addWidget(j1);
    butoane->addWidget(j2);
    layout->addLayout(butoane);
    connect(j1, &QPushButton::clicked, this, &QDialog::accept);
    connect(j2, &QPushButton::clicked, this, &QDialog::reject);
    // Keys go to the control that has the focus, so the two buttons need the filter as well as the
    // choices, which get it in `setItems`.
    j1->installEventFilter(this);
    j2->installEventFilter(this);
}

void TfAlegere::setItems(const QStringList &items)
{
    // The old buttons go at once because the new ones take over their `rg1_N` names and their ids;
    // `m_buttons` holds dangling pointers until it is cleared below.
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), rg1);
        b->setObjectName(QStringLiteral("rg1_%1").arg(i));
        // The position becomes the button's id, which `index()` returns: the third item answers 2.
        m_group->addButton(b, i);
        rg1->layout()->addWidget(b);
        b->installEventFilter(this);
        m_buttons << b;
    }
    setIndex(0);
    adjustSize();
}

int TfAlegere::index() const { return m_group->checkedId(); }

void TfAlegere::setIndex(int i)
{
    // An index out of range, or an empty list, leaves the selection as it was.
    if (i >= 0 && i < m_buttons.size()) {
        m_buttons.at(i)->setChecked(true);
        m_buttons.at(i)->setFocus();
    }
}

QStringList TfAlegere::items() const
{
    QStringList out;
    for (const QRadioButton *b : m_buttons)
        out << b->text();
    return out;
}

bool TfAlegere::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A choice can have the focus without being checked; checking it first makes `index()`
            // answer the line the user is on.
            if (auto *b = qobject_cast<QRadioButton *>(watched))
                b->setChecked(true);
            if (watched == j2)
                reject();
            else
                accept();
            // Swallowing the key keeps `QDialog` from acting on it a second time through its
            // default button.
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TfIntrebare::TfIntrebare(QWidget *parent) : TfAlegere(parent) { setObjectName(QStringLiteral("fIntrebare")); }

// The items are built at show time because `optiuniReduse` is a public field that can be set only
// after construction. Each show therefore starts again at the first choice, and an index set
// beforehand is lost. The answers run from 0 to 2 with the flag and from 0 to 4 without it.
void TfIntrebare::showEvent(QShowEvent *event)
{
    QStringList items = {QStringLiteral("Centralizator &general"), QStringLiteral("Centralizator general &selectiv"),
                         QStringLiteral("Centralizator pe tipuri de &personal")};
    if (!optiuniReduse)
        items << QStringLiteral("Centralizator pe pun&cte de lucru/surse de finantare")
              << QStringLiteral("Centralizator concedii asigurari");
    setItems(items);
    QDialog::showEvent(event);
}

TfIntrebareStat::TfIntrebareStat(QWidget *parent) : TfAlegere(parent)
{
    setObjectName(QStringLiteral("fIntrebareStat"));
    setItems({QStringLiteral("&Stat plata lichidare"), QStringLiteral("&Lista lichidare")});
}

TfSelPunctLucru::TfSelPunctLucru(QWidget *parent) : QDialog(parent, FaraTitlu)
{
    setObjectName(QStringLiteral("fSelPunctLucru"));
    setFixedSize(320, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new VextorGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1);
    // `dm` must already exist when the dialog is constructed, since the grid is bound to its data
    // source here.
    DBGrid1->setDataSource(&dm->sPuncteLucru);
    DBGrid1->dataModel()->readOnly = true;
    DBGrid1->dataModel()->setColumns({QStringLiteral("denumire")});
    DBGrid1->installEventFilter(this);
}

void TfSelPunctLucru::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DBGrid1->setFocus();
}

bool TfSelPunctLucru::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
