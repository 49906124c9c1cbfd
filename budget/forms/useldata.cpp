/*
 * Asks for one day with a calendar and an accept or a reject button. The caller sets the starting
 * day with preseteaza(), runs the dialog and then reads data(), which returns the day marked in
 * the calendar however the dialog was closed, so the result of the run has to be checked first.
 */
#include "useldata.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::budget {

TfSelData::TfSelData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fSelData"));
    setWindowTitle(QStringLiteral("Selectare data ..."));
    auto *label = new QLabel(QStringLiteral("Data emiterii:"), this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    mc1 = new QCalendarWidget(this);
    mc1->setObjectName(QStringLiteral("mc1"));
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(j1);
    buttons->addWidget(j2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mc1);
    layout->addLayout(buttons);
    connect(j1, &QPushButton::clicked, this, &QDialog::accept);
    connect(j2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfSelData::preseteaza(const QDate &date)
{
    m_preset = date;
    mc1->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}

QDate TfSelData::data() const { return mc1->selectedDate(); }

void TfSelData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Marks the preset again, since the calendar still holds the day clicked during an earlier
    // showing; without a valid preset, today is taken.
    mc1->setSelectedDate(m_preset.isValid() ? m_preset : QDate::currentDate());
    j1->setFocus();
}

} // namespace zv::budget
