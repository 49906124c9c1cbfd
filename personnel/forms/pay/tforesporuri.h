#pragma once

#include <fereastrapontaj.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::personnel {

/// "Calcul sporuri": the inputs of the allowances the employee of the current pay row has this
/// month (`tPersoaneSporuri`): percentage, amount and the hours of the allowance, or for a
/// university the hours per day and the days worked. An allowance type he lacks shows
/// "nedefinit" and cannot be edited.
class TfOreSporuri : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    explicit TfOreSporuri(Tdm &dm, QWidget *parent = nullptr);
    ~TfOreSporuri() override;

    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;  ///< procent, suma, nrore; nrore, nrzile
    QLabel *nedefinit1, *nedefinit2;
    QStackedWidget *pagini;
    QPushButton *jx1, *jx2, *jx3;

    /// The employee has the allowance type under the cursor this month (`tPersoaneSporuri` is on
    /// its row).
    bool sporExistent = false;
    void setSporExistent(bool found);

    void jx1Click();
    void jx2Click();

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override { return QStringLiteral("Calcul sporuri"); }
    QString editingCaption() const override { return QStringLiteral("Calcul sporuri"); }
    void prepareShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::personnel
