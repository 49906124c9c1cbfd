#pragma once

// The accounting-note account pairs of the obligations: the list `qNote` of the data module and
// the record bar on `tNote`, the selected line's pair edited in the panel.

#include <lookdialog.h>

class QComboBox;
class QLineEdit;
class QWidget;
class TNav;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::admin {

class TfNote : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfNote(Tdm &dm, QWidget *parent = nullptr);

    TNav *nav;
    VextorGrid *dbg;
    QWidget *panel;
    QComboBox *cb;                       ///< "Obligatie"
    QLineEdit *DBEdit2, *DBEdit1, *DBEdit3; ///< debit, credit, amount

    /// Enter in "Obligatie": the chosen obligation's default accounts copied into the line.
    void cbEnter();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The record bar acts on the line selected in the list.
    void followList();
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::admin
