#pragma once

#include <lookdialog.h>

class VextorGrid;

/// The per-day breakdown editor: the rows of `dm->tJustificari` of one person and month (day,
/// hours in the norm, the two overtime bands, night hours, stoppage, unpaid and paid leave of
/// absence), edited in the grid; "De acord" saves the pending row.
class TfPrezentaPeZi : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfPrezentaPeZi(QWidget *parent = nullptr);

    /// Shows the breakdown of person `idpers` in month `luna`/`anul` modally; the filter goes
    /// when it closes.
    int arata(qlonglong idpers, int luna, int anul, const QString &nume);

    VextorGrid *dbg;

    void done(int r) override;
};
