#pragma once

#include <QDialog>

#include <functional>

class VextorGrid;

/// The single-section picker: the data grid over the sections (`dm->tSectii`, column `denumire`).
///
/// On OK the chosen section is the current row of `dm->tSectii` and `dm->qSalarizare` holds its
/// pay rows of the work month. The filter of `dm->tSectii` is removed whenever the form closes.
class TfSelSectie : public QDialog {
    Q_OBJECT
public:
    explicit TfSelSectie(QWidget *parent = nullptr);

    VextorGrid *dbg;

    /// The sections editor's `Selecteaza`: opens it modally on a new section named as given.
    /// Set by the nomenclature editors; without it Insert does nothing.
    static void setSectionEditor(std::function<QString(const QString &)> selecteaza);

    /// Picks the current row (Enter or double click in the grid).
    void dbgDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
};

extern TfSelSectie *fSelSectie;
