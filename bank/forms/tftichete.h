#pragma once

// "Tichete de masa": the meal tickets of the employees of one section for the working month: the
// counts of each pay row and the series handed out.

#include <serietichete.h>

#include <lookdialog.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Tdm;
class VextorGrid;

namespace zv::bank {

/// The employees are those of `tPersonal` (restricted by the caller to the section `idsectie`).
/// Browse mode moves through them; Enter edits the current one's counts and series, "De acord"
/// (F12) writes them in one transaction, "Anuleaza" drops them.
class TfTichete : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfTichete(Tdm &dm, QWidget *parent = nullptr);

    /// The section of the employees, for "Completeaza numar tichete".
    qlonglong idsectie = 0;

    QWidget *Panel2, *Panel3;
    VextorGrid *dbg;
    QPushButton *b;
    QLineEdit *DBEdit1; ///< numartichete
    QLineEdit *start;   ///< the start of a generation, or the series typed by hand
    QLineEdit *DBEdit2; ///< nrtichete_avans
    QLineEdit *DBEdit3; ///< tichete_retinute
    QLineEdit *DBEdit4; ///< suma_tichete_compensate
    QLabel *Label6;     ///< the lei equivalent of the retained tickets
    QLabel *DBText1;    ///< suma_compensare_n
    QTableWidget *grid; ///< the series of the kind shown
    QPushButton *j3, *JvXPButton2, *JvXPButton1, *j4, *j1, *j2;

    /// A series row is being added or changed through `start`.
    bool modificareSerie = false;

    /// The current employee's pay row, the lei equivalent and the series: the liquidation series
    /// when the row has liquidation tickets, the advance ones otherwise.
    void ReincarcaTichete();
    void SeteazaModEditare(bool editare);
    bool modEditare() const { return m_editare; }
    /// The current employee's pay row as last read (nothing without one).
    const std::optional<TicheteAngajat> &rand() const { return m_rand; }

    void j3Click();         ///< "Genereaza!"
    void JvXPButton2Click(); ///< "Adauga"
    void JvXPButton1Click(); ///< "Modifica"
    void j4Click();         ///< "Sterge"
    void j1Click();         ///< "De acord (F12)"
    void j2Click();         ///< "Anuleaza"
    void bClick();          ///< "Completeaza numar tichete"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    std::optional<qlonglong> angajat() const;
    void afiseazaEchivalent();
    ModificareTichete inLucru() const;
    bool confirma(const QString &question) const;

    Tdm &m_dm;
    bool m_editare = false;
    std::optional<TicheteAngajat> m_rand;
    QList<Serie> m_serii;
    /// The series row in hand: its id, or 0 for a new one.
    qlonglong m_serieInLucru = 0;
};

} // namespace zv::bank
