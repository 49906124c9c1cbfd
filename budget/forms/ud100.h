#pragma once

#include <company.h>
#include <declaratii.h>
#include <fisierepredare.h>
#include <tiparireformulare.h>

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataSet;
class DataSource;
} // namespace zv::data

namespace zv::budget {

class TfOpeuri;
class TfSelData;
class TqrBorderouOPFV;

/// "Declaratia la bugetul consolidat": the month's rows of forms 100 and 102 on two pages, their
/// amounts typed in the editing panel, the lists written anew, the electronic files, the
/// printing through obligform, and the panel of payment orders and deposit slips.
class Tfd100 : public QDialog {
    Q_OBJECT
public:
    explicit Tfd100(Tdm &dm, QWidget *parent = nullptr);
    ~Tfd100() override;

    // Pages.
    QTabWidget *pc1;
    QWidget *TabSheet1, *TabSheet2;
    QPushButton *Button2, *Button1; ///< "&Initializare" of page 100 / 102
    VextorGrid *dbg, *dbg2;
    // Editing panel.
    QWidget *panel;
    QLabel *Label2;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit16;
    QCheckBox *DBCheckBox4;
    // Buttons on the right.
    QPushButton *JvXPButton2, *JvXPButton1, *JvXPButton5, *JvXPButton6, *JvXPButton7, *j4;
    QLineEdit *ve1;
    // Payment orders and deposit slips.
    QWidget *Panel1;
    QComboBox *DBLookupComboBox1;
    VextorGrid *DBLookupListBox1;
    QLineEdit *Edit1, *Edit2;
    QPushButton *generare, *j6, *j7, *j8, *JvXPButton3, *JvXPButton4, *JvXPButton9;
    QCheckBox *exop, *exfv;

    TfOpeuri *fOpeuri;
    TfSelData *fSelData;

    /// The browse-for-folder dialog of the electronic files: the chosen folder, empty on Cancel.
    std::function<QString()> bffd1;
    /// Starts a printer on its hand-off files (by default from the program's folder).
    std::function<StareTiparire(const QString &program, const QStringList &args, const QList<FisierPredare> &files,
                                QString *error)>
        tipareste;
    /// Lays out the month's list of obligations of form 100 ("Initializare" of its page): the
    /// program gives the single declaration's list of the period; without it, the list of
    /// ListaD100().
    std::function<void()> initializeazaListaD100;
    /// Shows the list of a day's payments (the shared preview by default).
    std::function<void(TqrBorderouOPFV &report)> arataRaport;

    /// Browsing (false) or editing (true) the current row.
    void ComutaEditare(bool editare);
    /// The data module's row rule of page 100: enables "Impozit minim" (white) or disables it (silver).
    void enableDeductibleAmount(bool enabled);

    /// Writes decl100.txt for the kind (1: form 100, 0: form 102, 2: payments from salary
    /// reductions) and runs obligform.
    void ListareDeclaratie(int kind);
    /// Saves the electronic declaration (`tip` 1: form 100, 0: form 102).
    void SalvareDeclaratie(int tip);

public slots:
    void TabSheet1Show();
    void TabSheet2Show();
    void Button2Click();
    void Button1Click();
    void JvXPButton2Click() { ListareDeclaratie(1); }
    void JvXPButton5Click() { ListareDeclaratie(0); }
    void JvXPButton7Click() { ListareDeclaratie(2); }
    void JvXPButton1Click() { SalvareDeclaratie(1); }
    void JvXPButton6Click() { SalvareDeclaratie(0); }
    void JvgShadow2ControlExit();
    void generareClick();
    void j6Click();
    void j7Click();
    void j8Click();
    void JvXPButton3Click();
    void JvXPButton4Click();
    void JvXPButton9Click();
    void Edit2Exit();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    /// False (with the error shown) when the month's parameters could not be kept.
    bool FormClose();
    bool pagina100() const;
    zv::data::DataSet &tabel() const;
    VextorGrid *grila() const;
    void afiseazaRandul();
    void scrieRandul();
    void salveazaRandul(bool pastreaza);
    void initializeaza(Formular formular);
    void listeazaPlata(bool foaie);
    std::optional<zv::core::Company> firma() const;
    std::optional<DateFirma> dateFirma() const;
    /// Runs `fn`, showing what it throws; false when it threw.
    bool incearca(const std::function<void()> &fn);

    Tdm &m_dm;
    TqrBorderouOPFV *m_borderou;
    bool m_editare = false;
    bool m_inchidere = false;
};

/// Shows the declaration screen modally for the open company and month of `dm`.
int ArataDeclaratia(Tfd100 &screen);

} // namespace zv::budget
