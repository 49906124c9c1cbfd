#pragma once

#include <QDialog>

#include <functional>

class VextorGrid;

/// The cost-centre picker "Selectare centru de cost": the data grid over the cost centres
/// (`extra_dm->tCentreCost`, column `denumire`). Enter closes it with OK, the chosen centre the
/// current row; Esc with Cancel; Insert opens the cost-centre editor.
class TfSelCentreCost : public QDialog {
    Q_OBJECT
public:
    explicit TfSelCentreCost(QWidget *parent = nullptr);

    VextorGrid *dbg;

    /// The cost-centre editor, shown modally on Insert; set by the budget subsystem's forms.
    /// Without it Insert does nothing.
    static void setCostCentreEditor(std::function<void()> editor);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfSelCentreCost *fSelCentreCost;
