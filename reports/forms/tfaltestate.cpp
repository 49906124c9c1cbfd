/*
 * Lets the user pick a kind of document with the radio buttons and then a kind of sum with a push
 * button, which ends the dialog. A click on a sum button goes to `actiune`, which gathers both
 * choices, asks for the work point when needed and accepts or rejects. The event filter on the six
 * buttons gives Enter and Esc their meaning before the buttons and the dialog see them.
 */
#include "tfaltestate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::reports {

TfAlteState::TfAlteState(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAlteState"));
    setWindowTitle(QStringLiteral("AlteState"));
    auto *layout = new QHBoxLayout(this);
    auto *panel = new QGroupBox(this);
    auto *pl = new QVBoxLayout(panel);
    r1 = new QRadioButton(QStringLiteral("State"), panel);
    r2 = new QRadioButton(QStringLiteral("Centralizator general"), panel);
    r3 = new QRadioButton(QStringLiteral("Centralizator pe fac."), panel);
    for (QRadioButton *r : {r1, r2, r3}) {
        pl->addWidget(r);
        r->installEventFilter(this);
    }
    layout->addWidget(panel);
    auto *actiuni = new QGroupBox(QStringLiteral("Sume"), this);
    actiuni->setObjectName(QStringLiteral("actiuni"));
    auto *al = new QVBoxLayout(actiuni);
    plataCuOra = new QPushButton(QStringLiteral("Plata cu ora"), actiuni);
    cumul = new QPushButton(QStringLiteral("Cumul"), actiuni);
    idd = new QPushButton(QStringLiteral("I.D.D"), actiuni);
    for (QPushButton *b : {plataCuOra, cumul, idd}) {
        // Without this, Qt could make one of them the dialog's default button and Enter elsewhere
        // would press it.
        b->setAutoDefault(false);
        al->addWidget(b);
        b->installEventFilter(this);
    }
    layout->addWidget(actiuni);
    connect(plataCuOra, &QPushButton::clicked, this, [this] { actiune(FelAlteSume::PlataCuOra); });
    connect(cumul, &QPushButton::clicked, this, [this] { actiune(FelAlteSume::Cumul); });
    connect(idd, &QPushButton::clicked, this, [this] { actiune(FelAlteSume::Idd); });
}

void TfAlteState::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts afresh on the first document, and the flag stays false if the dialog is
    // cancelled.
    esteCumul = false;
    r1->setChecked(true);
    r1->setFocus();
}

void TfAlteState::actiune(FelAlteSume fel)
{
    AlegereAlteState a;
    a.fel = fel;
    if (r1->isChecked()) {
        a.ce = AlegereAlteState::Ce::State;
    } else if (r2->isChecked()) {
        a.ce = AlegereAlteState::Ce::CentralizatorGeneral;
    } else {
        a.ce = AlegereAlteState::Ce::CentralizatorPunct;
        // An unset picker counts as a cancelled one.
        const std::optional<std::pair<int, QString>> punct = alegePunct ? alegePunct() : std::nullopt;
        if (!punct) {
            reject();
            return;
        }
        a.punct = punct->first;
        a.denumirePunct = punct->second;
    }
    // Stored after the point is known, so a cancelled showing leaves the previous accepted choice
    // in place.
    m_alegere = a;
    esteCumul = fel == FelAlteSume::Cumul;
    accept();
}

bool TfAlteState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter on a radio button goes on to the sums without ending the dialog; returning true
        // keeps the key from the dialog's own handling.
        if (enter && qobject_cast<QRadioButton *>(watched)) {
            plataCuOra->setFocus();
            return true;
        }
        if (auto *b = qobject_cast<QPushButton *>(watched); enter && b) {
            b->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::reports
