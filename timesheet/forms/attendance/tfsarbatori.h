#pragma once

#include <dataset.h>
#include <lookdialog.h>

class QSpinBox;
class VextorGrid;

/// The legal-holidays form "Sarbatori legale": the days of a month of the public calendar, the
/// holidays ticked. Opening a month stores its days (none a holiday); a tick is stored when the
/// row is left or the form closes.
class TfSarbatori : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfSarbatori(QWidget *parent = nullptr);

    /// Shows month `luna`/`anul` (the company's month when shown).
    void afiseazaLuna(int luna, int anul);

    QSpinBox *eLuna;
    QSpinBox *eAnul;
    VextorGrid *dbg;
    zv::data::Query qSarbatori;
    zv::data::DataSource sSarbatori;
    zv::data::UpdateSql uSarbatori;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TfSarbatori *fSarbatori;
