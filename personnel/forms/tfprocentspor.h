#pragma once

#include <lookdialog.h>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::controls {
class DateEdit;
}

namespace zv::data {
class DataBinder;
}

namespace zv::personnel {

/// The amount dialog of one employee bonus row (`persoanesporuri`) or deduction row
/// (`persoaneretineri`): percent, sum, and the date granted (bonuses) or the postal order
/// (deductions, salary type 3 only). The caller sets `pentruRetineri` and `cuAlegere`, appends
/// or locates and edits the row, shows the dialog and posts on 1, cancels otherwise.
class TfProcentSpor : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// The data sources and datasets are found by name among `dataModule`'s children;
    /// `salaryType` gives `tipsalarizare` of the working month.
    TfProcentSpor(QObject &dataModule, std::function<int()> salaryType, QWidget *parent = nullptr);

    /// The dialog edits a deduction row; otherwise a bonus row.
    bool pentruRetineri = false;
    /// A new row: its type is chosen here; otherwise the type is only named.
    bool cuAlegere = false;

    QLineEdit *DBEdit1;           ///< "Procent:"
    QLineEdit *DBEdit2;           ///< "Suma:"
    QComboBox *DBLookupComboBox1; ///< the type picker
    QLabel *Label4;               ///< its label
    QLabel *spor;                 ///< the type's name when it cannot be chosen
    zv::controls::DateEdit *dataAcordarii;  ///< "Data acordarii:"
    QLineEdit *DBEdit3;           ///< its typing
    QLabel *Label5;
    QCheckBox *DBCheckBox1;       ///< "mandat"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// "De acord" (1) on a new deduction or bonus is refused, with the dialog kept, until its type is chosen.
    void done(int result) override;

private:
    void bindFor(bool deductions);
    /// The row in front bound and shown: its type's name, the mandate rule (the datasets looked up by name).
    void showRow();

    QObject &m_dm;
    std::function<int()> m_salaryType;
    zv::data::DataBinder *m_binder = nullptr;
};

} // namespace zv::personnel
