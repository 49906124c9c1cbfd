#pragma once

// "Raportare casa de sanatate": the month's health-fund declaration. Every showing builds it
// into its work tables; the clerk reviews the houses the company uses and edits a house's sums
// ("&Modifica sumele", "Salveaza !", the house's annex 3 c row following), keeps the payment
// orders of the contributions and sees the amount to recover for earlier months. The buttons of
// the bottom panel (annexes, files, contract) get their actions from `setActiune`; until then
// they stay disabled.

#include <sanatate/sanatate.h>

#include <dataset.h>

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Tdm;
class Textra_dm;
class VextorGrid;

namespace zv::declarations {

class TfSanatate : public QDialog {
    Q_OBJECT
public:
    TfSanatate(Tdm &dm, Textra_dm &extra, QWidget *parent = nullptr);

    QLabel *jvt;
    QLabel *JvLabel2, *JvLabel3, *Label9, *Label10;
    VextorGrid *dbg_case;
    VextorGrid *dbg_ordine;
    QPushButton *b1;
    /// The houses' panel (grid, button and the sums' panel) and the sums' panel.
    QWidget *Pcas, *Pcas1;
    QLineEdit *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7; ///< sdta, sdla, svta, svla
    QCheckBox *DBCheckBox1;                          ///< casigvirat
    QPushButton *j2;
    /// The orders' panel (grid, buttons and the order's panel) and the order's panel.
    QWidget *Pop, *Pop1;
    QPushButton *j3, *j4, *j5, *j6;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3; ///< nrop, dataop (dd.mm.yyyy), valop
    QComboBox *JvDBComboBox1;               ///< tippl
    QComboBox *dbl1;
    QCheckBox *cb;
    QLineEdit *Edit1;
    QPushButton *close;
    QWidget *Pbut;
    QPushButton *j7, *j8, *j9, *j10, *j11, *j12, *j13;
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *JvXPButton4, *JvXPButton5;

    /// The lists of the contract annexes, over the connection's tables once a build made them.
    zv::data::Table tabelaAn1, tabelaAn2;

    /// Gives a button of the bottom panel its action and enables it ("&Internet" stays off).
    void setActiune(QPushButton *button, std::function<void()> action);

    /// Builds the month's declaration: `rectificativa` the corrective flag, `primaConstructie`
    /// the first build of a showing (the houses' current sums recomputed). The window is
    /// disabled meanwhile and a second build cannot start. False, with the message shown, when
    /// the build was refused (the last build then stays as it was).
    bool PregatesteAnexe(bool rectificativa, bool primaConstructie);
    /// The amount to recover for earlier months that the last build declared.
    std::int64_t sumaLuniAnterioare() const { return m_sumaLuniAnterioare; }

    /// Browsing or editing the current house's sums / the current payment order.
    void ModificaSume(bool on);
    void ModificaOP(bool on);

    void b1Click();
    void j2Click();
    void j3Click();
    void j4Click();
    void j5Click();
    void j6Click();
    void closeClick();
    /// "Declaratie rectificativa" ticked or cleared: the declaration built again, the houses'
    /// sums as they are.
    void cbClick();
    /// Leaving the amount for earlier months: a text that is no whole number is refused.
    void Edit1Exit();
    /// The amount typed for earlier months; nullopt when it is no whole number (empty is 0).
    std::optional<qint64> sumaTastata() const;
    /// Closing: the typed amount kept in the month's `cciant` (nothing stored, with a message,
    /// when it is no whole number) and the contract lists dropped, on every way the window closes.
    void FormClose();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void arataCasa();
    void arataOrdin();
    void umpleLista();
    bool runBuild(const std::function<void()> &build);

    Tdm &m_dm;
    Textra_dm &m_extra;
    QHash<QPushButton *, std::function<void()>> m_actiuni;
    std::int64_t m_sumaLuniAnterioare = 0;
    bool m_running = false;
};

} // namespace zv::declarations
