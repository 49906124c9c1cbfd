#pragma once

// "Utilizatori aplicatie": the program's users with their four rights. Insert adds a user (its
// login role and row), Enter changes the rights of another user, Delete removes another user
// after two questions; the connected user's own row can be neither changed nor deleted.
// The rows' `salarizare` and `personal` mark the payroll user and the personnel user, each closed
// to the other's menus; the window shows them the way they act, as grants: "Salarizare" ticked
// is a row without `personal`, "Personal" ticked a row without `salarizare`.

#include <lookdialog.h>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::admin {

class TfUtilizatori : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfUtilizatori(Tdm &dm, QWidget *parent = nullptr);

    static inline const QString kCaption = QStringLiteral("Insert/Delete pentru a adauga/sterge un utilizator");

    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *nume, *parola, *reparola;
    QCheckBox *c1;           ///< "Administrare"
    QCheckBox *c2;           ///< "Salarizare": ticked when the row has no `personal`
    QCheckBox *c3;           ///< "Personal": ticked when the row has no `salarizare`
    QCheckBox *DBCheckBox1;  ///< "Vizitator (vizualizare liste)"
    QPushButton *jx1;        ///< "De acord (F12)"
    QPushButton *JvXPButton1; ///< "Renunta"

    /// The grid's keys: Insert adds, Enter edits, Delete deletes, Esc closes.
    void adauga();
    void modifica();
    void sterge();
    /// "De acord": a new user is made with the typed password, an edited one keeps it.
    void jx1Click();
    /// "Renunta": the row's changes dropped.
    void JvXPButton1Click();
    /// The Administrare box: an administrator holds neither `salarizare` nor `personal`, so
    /// both the payroll and the personnel file are his (both boxes ticked, closed).
    void c1Click();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editing() const;
    /// Whether the selected row is the connected user's (the message shown when it is).
    bool esteUtilizatorulCurent(const QString &refuz);
    void arataPanoul(bool adaugare);
    void ascundePanoul();
    /// Name and rights boxes enabled as the state asks (the data binder enables them all).
    void stareaCampurilor();
    /// The two grant boxes shown from the row's marks: a box is ticked when the opposite mark is
    /// not set.
    void aratDrepturile();
    /// A grant box clicked: the row's opposite mark `semn` set when the box is not ticked.
    void acordat(QCheckBox *box, const QString &semn);

    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
    bool m_adaugare = false;
};

} // namespace zv::admin
