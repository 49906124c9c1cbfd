/*
 * Asks for a range of months within the current year so far and, unless faraProcent is set, a
 * percentage. Each showing refills both month lists up to the current month, so luniCurente and
 * faraProcent must be set before the dialog is shown. Confirming checks the range and closes with
 * mrOk, after which primaLuna and ultimaLuna give the chosen months. Giving up closes with
 * mrCancel.
 */
#include "tfcereperioada.h"

#include <algorithm>
#include <QComboBox>

#include <tuple>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv::payroll {

TfCerePerioada::TfCerePerioada(QWidget *parent) : zv::widgets::LookDialog(parent)
{
    setObjectName(QStringLiteral("fCerePerioada"));
    setWindowTitle(QStringLiteral("Calcul prime"));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    setFont(bold);
    auto *grid = new QGridLayout(this);
    luna1 = new QComboBox(this);
    luna1->setObjectName(QStringLiteral("luna1"));
    luna2 = new QComboBox(this);
    luna2->setObjectName(QStringLiteral("luna2"));
    // Only the listed months can be chosen: a typed text selects nothing.
    luna1->setEditable(false);
    luna2->setEditable(false);
    // Set only at construction: a percentage typed earlier is still there when the same dialog is
    // shown again.
    procent = new QLineEdit(QStringLiteral("2"), this);
    procent->setObjectName(QStringLiteral("procent"));
    lProcent = new QLabel(QStringLiteral("Procent"), this);
    lSuta = new QLabel(QStringLiteral("%"), this);
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    j1->setAutoDefault(false);
    j2->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("De la luna"), this), 0, 0);
    grid->addWidget(luna1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pana la luna"), this), 1, 0);
    grid->addWidget(luna2, 1, 1, 1, 2);
    grid->addWidget(lProcent, 2, 0);
    grid->addWidget(procent, 2, 1);
    grid->addWidget(lSuta, 2, 2);
    grid->addWidget(j1, 3, 0);
    grid->addWidget(j2, 3, 1, 1, 2);
    setTabOrder(luna1, luna2);
    setTabOrder(luna2, procent);
    setTabOrder(procent, j1);
    setTabOrder(j1, j2);
    // Enter moves on from these widgets, j1 included, instead of pressing a button; j2 is left out
    // and handles its own keys.
    for (QWidget *w : {static_cast<QWidget *>(luna1), static_cast<QWidget *>(luna2), static_cast<QWidget *>(procent),
                       static_cast<QWidget *>(j1)})
        w->installEventFilter(this);
    connect(j1, &QPushButton::clicked, this, &TfCerePerioada::j1Click);
    connect(j2, &QPushButton::clicked, this, &TfCerePerioada::j2Click);
    setFixedSize(sizeHint().expandedTo(QSize(229, 154)));
}

// The lists start at January, so index 0 is month 1; with nothing selected the index is -1 and the
// result 0. After mrOk both months are at least 1 and the first is not after the last.
int TfCerePerioada::primaLuna() const { return luna1->currentIndex() + 1; }
int TfCerePerioada::ultimaLuna() const { return luna2->currentIndex() + 1; }

void TfCerePerioada::showEvent(QShowEvent *e)
{
    LookDialog::showEvent(e);
    // Without a supplier the names and the month already held in the members are used.
    if (luniCurente)
        std::tie(numeLuni, lunaCurenta) = luniCurente();
    lProcent->setVisible(!faraProcent);
    procent->setVisible(!faraProcent);
    lSuta->setVisible(!faraProcent);
    // The lists are emptied first, otherwise a second showing would append the months again.
    luna1->clear();
    luna2->clear();
    // Keeps the index within the year: 0 gives January alone, 13 gives all twelve months. Names
    // are read from position 1. With a current month of 5, January to May are listed and May,
    // index 4, is preselected in both.
    const int ultima = std::clamp(lunaCurenta, 1, 12);
    for (int m = 1; m <= ultima; ++m) {
        luna1->addItem(numeLuni[size_t(m)]);
        luna2->addItem(numeLuni[size_t(m)]);
    }
    luna1->setCurrentIndex(ultima - 1);
    luna2->setCurrentIndex(ultima - 1);
    luna1->setFocus();
}

void TfCerePerioada::j1Click()
{
    // A missing choice or a reversed range keeps the dialog open and returns the focus to the
    // first month. Equal months are accepted as a range of one.
    if (luna1->currentIndex() < 0 || luna2->currentIndex() < 0 || luna1->currentIndex() > luna2->currentIndex()) {
        luna1->setFocus();
        return;
    }
    done(mrOk);
}

void TfCerePerioada::j2Click()
{
    done(mrCancel);
}

bool TfCerePerioada::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab. Hidden widgets are skipped, so without a percentage it goes
            // from luna2 straight to j1.
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            j2Click();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::payroll
