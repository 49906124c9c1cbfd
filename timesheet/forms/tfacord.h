#pragma once

#include <fereastrapontaj.h>

#include <QList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::timesheet {

class TfOreAvans;

/// The operation picker of one piece-work row: the operation and the pieces of the row on which
/// `tAcord` stands; the caller posts or cancels.
class TfSelOperatie : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfSelOperatie(Tdm &dm, QWidget *parent = nullptr);
    QComboBox *DBLookupComboBox1;
    QLineEdit *DBEdit1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zv::data::DataBinder *m_binder;
};

/// "Operatii acord": the piece-work rows of the section's employees (`tPersonal`, filtered by the
/// opener) by day, the realisation percentage of many employees at once and the statement.
class TfAcord : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    TfAcord(Tdm &dm, QWidget *parent = nullptr);

    /// The statement dialog of the current employee, modal ("Listeaza fisa individuala", P).
    std::function<void()> fisaIndividuala;
    /// The employees to set the percentage for: the checked rows of `tPersonal`, in its order
    /// (the person check-list unless set); nothing on Cancel.
    std::function<std::optional<QList<bool>>()> alegeSalariati;

    /// Loads the day list for `ziua` (0: the whole month).
    void IncarcaOperatiiZi(int ziua);
    /// Enter in the day box.
    void confirmaZiua();
    void b1Click();
    void b2Click();
    void b3Click();
    /// "Initializeaza procent realizari".
    void j6Click();
    /// Sets the realisation percentage `procent` and its amount on the month's pay row of every
    /// employee of `tPersonal` whose entry of `alesi` is checked (the last entry standing for the
    /// rows beyond it), in one transaction; false when the month has no working days.
    bool aplicaProcent(int procent, const QList<bool> &alesi);

    QPushButton *j5, *j6, *JvgButton1;
    VextorGrid *dbg;
    QWidget *panel, *pann;
    QLineEdit *Edit1;
    QTableView *DBLookupListBox1;
    QPushButton *b1, *b2, *b3, *b4;
    TfOreAvans *fOreAvans;
    TfSelOperatie *fSelOperatie;

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override;
    QString editingCaption() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The day in the box, when it is a day of the month.
    std::optional<int> ziua() const;
    void leaveDay();
    /// The row chosen in the day list, found in `tAcord` by its key.
    bool locateChosen();

    Tdm &m_dm;
};

} // namespace zv::timesheet
