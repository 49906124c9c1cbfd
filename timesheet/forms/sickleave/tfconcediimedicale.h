#pragma once

#include <certificat.h>

#include <lookdialog.h>

#include <functional>

class Tdm;
class QButtonGroup;
class QCheckBox;
class QComboBox;
namespace zv::controls {
class DateEdit;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zv::data {
class DataBinder;
}

/// "Certificate concedii medicale": the sick-leave certificate of the current row of
/// `dm->tConcediiMedicale` (in insert or edit state; the opener posts or cancels it after the
/// window closes). Returns OK (1) from "De acord" when the day split adds up, Cancel (2)
/// otherwise.
class TfConcediiMedicale : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfConcediiMedicale(Tdm &dm, QWidget *parent = nullptr);
    ~TfConcediiMedicale() override;

    /// The averages read when the window opened (or through the base link).
    zv::timesheet::CertificateAverages medii;
    /// The unrounded average of an initial certificate chosen since the window opened; 0 when none.
    zv::timesheet::Decimal medieInitiala;
    /// True while the window is shown (the data module's employee scroll reads it).
    bool esteAfisata = false;

    /// The calculation-base editor for the certificate's employee.
    std::function<void()> bazaCalcul;

    QLineEdit *DBEdit2, *DBEdit1;
    QComboBox *cb1;
    QCheckBox *dbcb1;
    QLineEdit *DBEdit14, *DBEdit15;
    QCheckBox *icb;
    QPushButton *jb;
    zv::controls::DateEdit *data1, *JvDBDateTimePicker2; ///< "De la", "Pana La": typed dd.mm.yyyy
    QLineEdit *DBEdit4;
    QCheckBox *dal;
    QLabel *mc;
    QLineEdit *emc;
    QLineEdit *DBEdit3, *DBEdit7, *DBEdit12, *DBEdit8;
    QLineEdit *DBEdit9, *DBEdit13, *DBEdit10, *DBEdit11;
    QPushButton *j1, *Button1, *Button2, *jx1, *jx2;
    QLineEdit *DBEdit5;
    QButtonGroup *loc;
    zv::controls::DateEdit *JvDBDateTimePicker1; ///< "Data acordarii"
    QLineEdit *DBEdit6;
    QLabel *Label13, *Label15, *lBaza;

    /// Leaving the code: the code's extra input is enabled.
    void JvgShadow3ControlExit();
    /// Leaving the end date: the working days and the average of another month.
    void JvgShadow6ControlExit();
    /// "Calcul concediu !".
    void j1Click();
    /// "De acord".
    void Button1Click();
    /// The code pickers: emergencies (`jx1`) or infectious diseases (`jx2`).
    void pickDisease(bool urgente);
    /// The base link.
    void Label13Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void done(int r) override;

private:
    void showAverage();
    void readDates();
    zv::data::DataBinder *m_binder;
    Tdm *m_dm;
};

extern TfConcediiMedicale *fConcediiMedicale;
