/*
 * Shows the days of one month in a grid and lets the user load another month through the two spin
 * boxes. Showing the dialog opens the company's current month and the button opens the month in
 * the boxes; both paths go through afiseazaLuna. The grid edits the query directly, so a row left
 * in edit state is posted before another month is opened and before the dialog closes.
 */
#include "tfsarbatori.h"

#include <holidays.h>

#include <reported.h>

#include <datasetmodel.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfSarbatori *fSarbatori = nullptr;

TfSarbatori::TfSarbatori(QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fSarbatori"));
    setWindowTitle(QStringLiteral("Sarbatori legale"));
    setFixedSize(360, 640);
    qSarbatori.setObjectName(QStringLiteral("qSarbatori"));
    uSarbatori.setObjectName(QStringLiteral("uSarbatori"));
    zv::timesheet::rules::pregatesteSarbatori(qSarbatori, uSarbatori);
    sSarbatori.setDataSet(&qSarbatori);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    eLuna = new QSpinBox(this);
    eLuna->setObjectName(QStringLiteral("eLuna"));
    eLuna->setRange(1, 12);
    eAnul = new QSpinBox(this);
    eAnul->setObjectName(QStringLiteral("eAnul"));
    eAnul->setRange(2000, 2100);
    auto *show = new QPushButton(QStringLiteral("&Afiseaza"), this);
    show->setObjectName(QStringLiteral("bAfiseaza"));
    top->addWidget(new QLabel(QStringLiteral("Luna"), this));
    top->addWidget(eLuna);
    top->addWidget(new QLabel(QStringLiteral("Anul"), this));
    top->addWidget(eAnul);
    top->addWidget(show);
    layout->addLayout(top);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbg);
    dbg->setDataSource(&sSarbatori);
    dbg->dataModel()->setColumns({QStringLiteral("data"), QStringLiteral("sarbatoare")},
                                 {QStringLiteral("Data"), QStringLiteral("Sarbatoare legala")});
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // The Close button has the reject role, so it arrives here as rejected and leaves through
    // done, where the pending row is posted.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrOk); });
    connect(show, &QPushButton::clicked, this, [this] { afiseazaLuna(eLuna->value(), eAnul->value()); });
}

void TfSarbatori::afiseazaLuna(int luna, int anul)
{
    zv::core::reported([&] {
        const std::optional<zv::core::Company> company = dm->company();
        if (!company)
            return;
        // Opening another month replaces the rows of the query, so a tick still in the edit buffer
        // is posted first.
        if (qSarbatori.state() == zv::data::DataSetState::Edit)
            qSarbatori.post();
        zv::timesheet::rules::deschideSarbatori(*company, qSarbatori, {luna, anul});
        // The boxes follow the month that was opened, which matters when the call comes from
        // showEvent. If opening throws, they keep their old values.
        eLuna->setValue(luna);
        eAnul->setValue(anul);
    });
}

void TfSarbatori::showEvent(QShowEvent *event)
{
    zv::widgets::LookDialog::showEvent(event);
    if (const std::optional<zv::core::Company> company = dm->company())
        afiseazaLuna(company->luna(), company->anul());
    dbg->setFocus();
}

void TfSarbatori::done(int r)
{
    zv::core::reported([&] {
        if (qSarbatori.state() == zv::data::DataSetState::Edit)
            qSarbatori.post();
    });
    // Still in edit state here means the post did not go through; the row is given up so that the
    // query can close.
    if (qSarbatori.state() == zv::data::DataSetState::Edit)
        qSarbatori.cancel();
    qSarbatori.close();
    zv::widgets::LookDialog::done(r);
}
