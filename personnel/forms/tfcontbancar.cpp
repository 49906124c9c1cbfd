#include "tfcontbancar.h"

#include "dialogkeys.h"

#include <databinder.h>
#include <dataset.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

TfContBancar::TfContBancar(QObject &dataModule, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fContBancar"));
    setWindowTitle(QStringLiteral("Cont bancar personal"));
    auto *form = new QFormLayout;
    banca = new QComboBox(this);
    simbol = new QLineEdit(this);
    nrCont = new QLineEdit(this);
    form->addRow(QStringLiteral("Banca"), banca);
    form->addRow(QStringLiteral("Simbol cont"), simbol);
    form->addRow(QStringLiteral("Nr /ID cont"), nrCont);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {JvXPButton1, JvXPButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto *row = dataModule.findChild<zv::data::DataSource *>(QStringLiteral("sConturiLaBanci"));
    auto *banks = dataModule.findChild<zv::data::DataSource *>(QStringLiteral("sBanci"));
    if (row) {
        if (banks)
            m_binder->bindLookup(banca, row, QStringLiteral("idbanca"), banks, QStringLiteral("id"), QStringLiteral("denumire"));
        m_binder->bind(simbol, row, QStringLiteral("simbol"));
        m_binder->bind(nrCont, row, QStringLiteral("nr_cont"));
    }
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { done(1); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { done(2); });
    auto *keys = new FieldKeys(this, [this] { done(2); });
    keys->watch(banca);
    keys->watch(simbol);
    keys->watch(nrCont, [this] {
        done(1);
        return true;
    });
}

void TfContBancar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_binder->refreshAll();
    banca->setFocus();
}

} // namespace zv::personnel
