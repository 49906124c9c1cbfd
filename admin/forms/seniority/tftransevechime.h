#pragma once

// "Actualizare transe vechime": the seniority bands of the company (`transev`) with their bonus
// percentage and leave days, and the bonus types of the working month that are the seniority
// and the stability bonus.

#include <lookdialog.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TNav;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::admin {

/// A new band after saved bands whose highest upper bound is `maxPanala`: it must start at or
/// above it, not below 0, and end at or above its start.
bool intervalAcceptat(int maxPanala, int dela, int panala);

class TfTranseVechime : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfTranseVechime(Tdm &dm, QWidget *parent = nullptr);

    TNav *nav;
    VextorGrid *dbg;
    QWidget *panel, *carespor;
    QLineEdit *DBEdit1, *DBEdit3, *DBEdit4, *DBEdit2; ///< dela, panala, procvech, zileco
    QComboBox *DBLookupComboBox1, *dblf;              ///< seniority and stability bonus
    QLabel *lf;
    QPushButton *SpeedButton1, *JvXPButton1;

    /// Enter in "zile concediu odihna": the interval check of a new band.
    void DBEdit2Enter();
    /// "&Close": the seniority bonus must be chosen once there are bands.
    void JvXPButton1Click();
    /// "...": no stability bonus.
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    /// Esc and the close box go through the closing check.
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void positionParameters();
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::admin
