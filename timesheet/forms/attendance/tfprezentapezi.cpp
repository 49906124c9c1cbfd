/*
 * Edits one person's breakdown of a month, day by day, in a modal dialog. `arata` opens the rows
 * before the dialog runs, and both buttons end in `done`, which settles a pending edit and removes
 * the table's filter. The rows live in the global `dm`, so the caller can go on working with them
 * after the dialog is gone.
 */
#include "tfprezentapezi.h"

#include <sheet.h>
#include <reported.h>

#include <datasetmodel.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfPrezentaPeZi::TfPrezentaPeZi(QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fPrezentaPeZi"));
    setWindowTitle(QStringLiteral("Editare prezenta pe zi"));
    setFixedSize(720, 560);
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbg);
    // The global `dm` must already be set when the dialog is constructed.
    dbg->setDataSource(&dm->sJustificari);
    dbg->dataModel()->setColumns({QStringLiteral("ziua"), QStringLiteral("lucr"), QStringLiteral("suplim1"),
                                  QStringLiteral("suplim2"), QStringLiteral("noapte"), QStringLiteral("stp"),
                                  QStringLiteral("nem"), QStringLiteral("ivr")},
                                 {QStringLiteral("Ziua"), QStringLiteral("Lucrate"), QStringLiteral("Suplim. 1"),
                                  QStringLiteral("Suplim. 2"), QStringLiteral("Noapte"), QStringLiteral("Stop prod."),
                                  QStringLiteral("Inv. neretrib."), QStringLiteral("Inv. retrib.")});
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&De acord"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bDeAcord"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The pending row is posted before `done(mrOk)`. If the post throws, `done` is skipped and the
    // dialog stays open with the row still in edit.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        zv::core::reported([&] {
            zv::data::Table &j = dm->tJustificari;
            if (j.state() == zv::data::DataSetState::Edit || j.state() == zv::data::DataSetState::Insert)
                j.post();
            done(mrOk);
        });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
}

int TfPrezentaPeZi::arata(qlonglong idpers, int luna, int anul, const QString &nume)
{
    zv::timesheet::rules::deschideJustificari(*dm, idpers, luna, anul);
    setWindowTitle(QStringLiteral("Editare prezenta pe zi : ") + nume);
    return exec();
}

// Any result other than OK drops the row being edited; rows posted earlier are not undone here.
void TfPrezentaPeZi::done(int r)
{
    zv::data::Table &j = dm->tJustificari;
    if (r != mrOk && (j.state() == zv::data::DataSetState::Edit || j.state() == zv::data::DataSetState::Insert))
        j.cancel();
    // `tJustificari` is shared, so no filter may stay behind to hide rows from its next user, such
    // as the recompute that follows an accepted edit.
    j.setFiltered(false);
    j.setFilter(QString());
    zv::widgets::LookDialog::done(r);
}
