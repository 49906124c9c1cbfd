#pragma once

#include <lookdialog.h>

#include <QString>

class QProgressBar;
class QPushButton;
class VextorGrid;

namespace zv::personnel {

/// The occupation picker of the employee record ("&Cauta Cor"): the COR nomenclature `tCor`,
/// whose chosen code (and, on request, the job function named after it) goes into the employee
/// row that the record has in edit (`tPersonal`); the caller stores or cancels it with that row.
/// "Actualizeaza nomenclator COR" reloads the nomenclature from `Data/cor.sql` of the program's
/// folder in one transaction.
class TfCataCor : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// The datasets of `dataModule` (found by name): `tCor`, `tPersonal`, `tFunctii`, and its
    /// connection `db`; not owned.
    explicit TfCataCor(QObject &dataModule, QWidget *parent = nullptr);

    /// The folder holding `Data/cor.sql` (the program's folder).
    QString programFolder;

    VextorGrid *dbg;
    QPushButton *j1, *j2, *JvXPButton2, *JvXPButton1;
    QProgressBar *progres;

    /// "&Adauga cor": the code of the current occupation into the employee row; closes with OK.
    void j1Click();
    /// "Adauga cor si &functie": the code, the job function named after the occupation (its first
    /// 29 characters), added to the job functions when no function of that name exists in any
    /// letter case, and then the employee's; closes with OK.
    void j2Click();
    /// "Actualizeaza nomenclator COR": the reload, after the question.
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Writes the code of the current occupation; false when there is none or no row in edit.
    bool scrieCod();

    QObject &m_dm;
};

} // namespace zv::personnel
