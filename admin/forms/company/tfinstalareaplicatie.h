#pragma once

// "Instalare Aplicatie": the company's identity record and the month's company columns, saved
// together by "De acord"; Esc or the close button drop the company row's edits.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdm;

namespace zv::data {
class DataBinder;
}

namespace zv::admin {

struct InstalareServices {
    /// The main window's company and month panels, after a save.
    std::function<void()> refreshPanels;
    /// Ends the program and starts it again (a new working month or year).
    std::function<void()> restart;
    /// The logo form, over the month's parameters row this form has in edit.
    std::function<void()> sigla;
};

class TfInstalareAplicatie : public QDialog {
    Q_OBJECT
public:
    TfInstalareAplicatie(Tdm &dm, InstalareServices services, QWidget *parent = nullptr);

    QLineEdit *DBEdit1;        ///< numefirma
    QComboBox *prefix, *sufix, *tara, *tipSalarizare;
    QLineEdit *JvDBMaskEdit2;  ///< cui
    QLineEdit *DBEdit18;       ///< luna de lucru
    QLineEdit *DBEdit19;       ///< anul de lucru
    QPushButton *jvx3;         ///< "&De acord"
    QPushButton *j4;           ///< close
    QPushButton *Sigla;        ///< the company's logos

    /// "De acord": the save; true when the form closed (or the program restarts).
    bool jvx3Click();
    void j4Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    QLineEdit *edit(const QString &field, bool parametri = false, bool upper = false, int maxLength = 0);
    void showCombos();
    /// The county: a list over the company's counties, typed when there are none.
    void showCounty();

    Tdm &m_dm;
    InstalareServices m_services;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::admin
