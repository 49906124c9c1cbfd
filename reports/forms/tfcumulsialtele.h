#pragma once

// The entry of universities' other sums: hourly pay, cumul and I.D.D., one line per piece of
// work, per person of the section the payroll menu chose; every return from a line writes the
// person's monthly total of the kind into the pay row.

#include <altesume.h>

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class Tdm;

namespace zv::reports {

class TfCumulSiAltele : public QDialog {
    Q_OBJECT
public:
    explicit TfCumulSiAltele(Tdm &dm, QWidget *parent = nullptr);

    /// The kind of the page shown: 0 "Plata cu ora", 1 "Cumul", 2 "IDD".
    FelAlteSume tipSume = FelAlteSume::PlataCuOra;

    /// true: the current person's lines of the kind (a new line at once when there is none);
    /// false: back to the person list.
    void AfiseazaSume(bool arata);
    /// true: the entry panel for the current line; false: closes it and writes the total.
    void AfiseazaPanou(bool arata);
    /// Shows the page of a kind (only in the person list).
    void arataPagina(FelAlteSume fel);
    /// Finds the person by the marca typed in `Edit1`.
    void cauta();
    void adauga();
    void modifica();
    void sterge();
    /// "Calcul!": the line's amount from its hours and base.
    void calcul();
    /// "&De acord (Validare)": saves the line; a bad number is said and nothing is written.
    void salveaza();
    void renunta();

    QPushButton *pagini[3];
    QLineEdit *Edit1;
    QPushButton *SpeedButton1;
    QLabel *nume, *functia, *sectia;
    QTableWidget *dbg;
    QPushButton *inchide;
    QWidget *Panel2;
    QTableWidget *dbg2;
    QPushButton *j1, *j2, *j3;
    QWidget *panel;
    QLabel *Label5, *Label1;
    QComboBox *cbSectie;
    QGroupBox *rgFunctia;
    QButtonGroup *functie;
    QLineEdit *eOre, *eOreSeminar, *eBaza, *eSuma;
    QCheckBox *cb115;
    QPushButton *bCalcul, *jx1, *jx2;
    QLabel *cumulInfo;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The base of the person's earliest line of the grid position checked, when there is one.
    void propuneBaza();
    void incarcaPersoane();
    void incarcaLinii();
    void arataLinia();
    std::optional<LinieAlteSume> citesteLinia();

    Tdm &m_dm;
    int m_idpers = 0;
    QList<LinieAlteSume> m_linii;
    std::optional<LinieAlteSume> m_linie; ///< the line in the entry panel
};

} // namespace zv::reports
