#pragma once

// The editors of an employee's calculation bases over `tBazaCm` (table `bazacalcul`): the twelve
// sick-leave months and the three holiday-pay months, each filled automatically from the stored
// pay rows on request.

#include <bazacalcul.h>
#include <company.h>
#include <fereastrapontaj.h>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::timesheet {

/// The twelve sick-leave slots as the current row of `base` holds them (stored or being edited).
SickLeaveSlots sickLeaveSlotsOf(const zv::data::DataSet &base);
/// Writes the slots into the current row of `base` (in edit state).
void setSickLeaveSlots(zv::data::DataSet &base, const SickLeaveSlots &values);
HolidaySlots holidaySlotsOf(const zv::data::DataSet &base);
void setHolidaySlots(zv::data::DataSet &base, const HolidaySlots &values);

/// Puts `tBazaCm` on the row of employee `idpers`, adding one with only `idpers` when he has none.
void positionBase(Tdm &dm, qlonglong idpers);

/// What both base windows share: the employee grid `dbg` over `sPersonal`, the panel of slots,
/// "De acord" (`j4`, posts the base row) and "Renunta" (`j5`, cancels it), Enter in the grid
/// editing the employee under the cursor and Esc closing the window.
class FereastraBaza : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    void j4Click();
    void j5Click();

    VextorGrid *dbg;
    QWidget *panel;
    QPushButton *j4, *j5;

protected:
    FereastraBaza(Tdm &dm, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// An automatic fill: `write` changes the edit buffer of the current employee's base row.
    void fill(const std::function<void(const zv::core::Company &, qlonglong idpers, zv::data::DataSet &base)> &write);
    Tdm &m_dm;
};

/// "Baza calcul concedii medicale": browses the employees of `tPersonal` (the opener restricts it
/// to a section) and edits the twelve sick-leave months of the one under the cursor; opened from
/// a certificate (`dinConcedii`), it edits that certificate's employee only and can print the
/// certificate's contribution record.
class TfBazaCm : public FereastraBaza {
    Q_OBJECT
public:
    TfBazaCm(Tdm &dm, QWidget *parent = nullptr);

    /// Opened from the certificate window (set by the openers below).
    bool dinConcedii = false;
    /// From the certificate window: the current employee of `tPersonal`, editing at once, closing
    /// when the editing ends.
    int execDinConcedii();
    /// From the menu: browsing the employees.
    int execDinMeniu();

    /// The contribution record of the certificate (`dm.tConcediiMedicale`'s current row);
    /// set by the program (nothing happens when unset).
    std::function<void()> listeazaStagiu;

    /// The automatic fill, the contribution record.
    void JvXPButton1Click();
    void cotizareClick();

    QLabel *DBText1, *jvt, *Label1, *Label2;
    std::array<QComboBox *, 12> luna;
    std::array<QLineEdit *, 12> anul, zc, zl, bazacm;
    QPushButton *JvXPButton1, *cotizare, *JvgButton1;

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override;
    QString editingCaption() const override;
    void prepareShow() override;

private:
    void showMonths();
    zv::data::DataBinder *m_binder;
};

/// "Baza calcul concedii de odihna": the three holiday-pay months of the employees of `tPersonal`.
class TfBazaCo : public FereastraBaza {
    Q_OBJECT
public:
    TfBazaCo(Tdm &dm, QWidget *parent = nullptr);

    void JvXPButton1Click();

    QLabel *JvGradientHeaderPanel1, *Label1, *Label2, *Label4, *Label5;
    std::array<QLineEdit *, 3> zco, bazaco;
    QPushButton *JvXPButton1;

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override;
    QString editingCaption() const override;
    void prepareShow() override;

private:
    zv::data::DataBinder *m_binder;
};

} // namespace zv::timesheet
