#pragma once

#include <notedb.h>

#include <QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace zv::budget {

/// "Introducere defalcare note": the accounting-note types (code, name); add, change, delete (a
/// type goes with its employees' shares).
class TfNotePravik : public QDialog {
    Q_OBJECT
public:
    explicit TfNotePravik(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent = nullptr);

    QWidget *Panel1, *Panel2;
    QPushButton *jx1, *jx2, *jx3, *j4, *j1, *j2;
    QTableWidget *dbg_note;
    QLineEdit *DBEdit1, *DBEdit2;

public slots:
    void jx1Click();
    void jx2Click();
    void jx3Click();
    void j1Click();
    void j2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SeteazaModEditare(bool editare);
    void reincarca(qint64 curent);
    bool incearca(const std::function<void()> &fn);

    std::function<std::optional<zv::core::Company>()> m_firma;
    QList<TipNota> m_tipuri;
    qint64 m_editat = -1;
};

/// "Note contabile": one share of an employee in a note type, at most what his other shares leave.
class TfRepartizareNote : public QDialog {
    Q_OBJECT
public:
    explicit TfRepartizareNote(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent = nullptr);

    QComboBox *DBLookupComboBox1;
    QDoubleSpinBox *JvDBSpinEdit1;
    QPushButton *jx1, *jx2;

    /// Prepares the dialog for a new share of the employee (`cota.id` 0, preset 100 within the
    /// rest) or for a change; false when a new share has no room left (nothing is shown then).
    bool pregateste(const CotaNota &cota);
    /// The share as the dialog holds it.
    CotaNota cota() const;
    /// Prepares, shows and saves on OK; false when nothing was saved.
    bool editeaza(const CotaNota &cota);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<std::optional<zv::core::Company>()> m_firma;
    CotaNota m_cota;
};

} // namespace zv::budget
