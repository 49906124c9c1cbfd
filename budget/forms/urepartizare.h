#pragma once

#include <centre.h>

#include <QDialog>

#include <functional>

class QComboBox;
namespace zv::controls {
class DateEdit;
}
class QPushButton;
class QTableWidget;
class QWidget;

namespace zv::budget {

/// "Repartizare pentru <name>": one employee's periods on cost centres as a grid of the work month
/// (a row per period lying in the month, the days marked and coloured), their editing, and the
/// copy of the employee's periods to the rest of his section.
class TfRepartizare_CentruCost : public QDialog {
    Q_OBJECT
public:
    TfRepartizare_CentruCost(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent = nullptr);

    /// The employee and the section whose attendance sheet is open.
    void seteazaAngajat(qint64 idpers, const QString &nume, qint64 idsectie, const QString &sectie);

    QTableWidget *dbg;
    QWidget *Panel1;
    zv::controls::DateEdit *dataStart, *dataSfarsit;
    QComboBox *DBLookupComboBox1;
    QPushButton *JvXPButton1, *b1, *b2, *b3, *JvXPButton2, *j4;

    const GrilaRepartizare &grila() const { return m_grila; }
    /// Opens the cost-centre dialog (Insert in the cost-centre box).
    std::function<void()> arataCentreCost;

public slots:
    void b1Click();
    void b2Click();
    void b3Click();
    void JvXPButton1Click();
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ComutaEditare(bool editare, bool reincarca);
    void ReincarcaGrila();
    void incarcaCentre();
    bool incearca(const std::function<void()> &fn);

    std::function<std::optional<zv::core::Company>()> m_firma;
    qint64 m_idpers = 0, m_idsectie = 0;
    QString m_nume, m_sectie;
    QList<PerioadaCentru> m_perioade;
    GrilaRepartizare m_grila;
    qint64 m_editat = -1;   ///< -1 browsing, 0 adding, else the period changed
};

} // namespace zv::budget
