#pragma once

#include <QDialog>

#include <functional>

class QTableView;

namespace zv::personnel {

/// The bonus-type picker: on OK the current row of `tSporuri` is the choice. Insert adds a new
/// bonus type through the bonus-type editor's `Selecteaza`.
class TfSelSporuri : public QDialog {
    Q_OBJECT
public:
    /// `selecteazaSpor`: the bonus-type editor's `Selecteaza` (Insert does nothing without it).
    TfSelSporuri(QObject &dataModule, std::function<QString(const QString &)> selecteazaSpor, QWidget *parent = nullptr);

    QTableView *DBLookupListBox1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool key(int key);
    QObject &m_dm;
    std::function<QString(const QString &)> m_selecteaza;
};

/// "Selectati retinerea ...": the deduction-type picker; on OK the current row of `tRetineri`
/// is the choice.
class TfSelRetineri : public QDialog {
    Q_OBJECT
public:
    explicit TfSelRetineri(QObject &dataModule, QWidget *parent = nullptr);

    QTableView *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool key(int key);
    QObject &m_dm;
};

} // namespace zv::personnel
