#pragma once

// "Avansuri salariati": the advance columns of the working month's pay row of each employee
// (`avans`, `oreavans`, `cardavans`, `nrtichete_avans` of `tSalarizare`). The employee scroll
// puts `tSalarizare` on the pay row of the employee while this window is in front, making the row
// when it is missing; no amount follows from the hours: the clerk types each advance.

#include <fereastrapontaj.h>

#include <functional>

class QLineEdit;
class QPushButton;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::payroll {

class TfActualizareAvans : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    explicit TfActualizareAvans(Tdm &dm, QWidget *parent = nullptr);

    /// The data module's employee follow-up (`tPersonalAfterScroll`), run when the window is
    /// activated; set by the program.
    std::function<void()> followEmployee;

    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    QPushButton *b2, *b3;

    /// "&Confirma": posts the pay row and goes back to the list.
    void b2Click();
    /// "&Renunta": drops the changes and goes back to the list.
    void b3Click();

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override;
    QString editingCaption() const override;
    void prepareShow() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::payroll
