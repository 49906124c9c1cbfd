#pragma once

#include <centre.h>

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace zv::budget {

/// "Centre de cost": the cost centres by name, each with its display colour; add, change, delete.
class TfActualizare_CentreCost : public QDialog {
    Q_OBJECT
public:
    /// `firma` gives the open company (none: nothing is listed).
    explicit TfActualizare_CentreCost(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent = nullptr);

    QListWidget *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1;
    QLabel *sape1;
    QPushButton *SpeedButton1, *adauga, *sterge, *modifica, *deAcord, *renunta, *inapoi;

    /// The colour dialog: the colour chosen, none on Cancel.
    std::function<std::optional<QColor>(const QColor &initial)> ColorDialog1;
    /// The swatch's colour.
    QColor culoare() const { return m_culoare; }
    /// Paints the swatch from a colour text; a text that is not a colour leaves it.
    void aplicaCuloare(const QString &text);

public slots:
    void Adauga();
    void Modifica();
    void Sterge();
    void DeAcord();
    void Renunta();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reincarca(qint64 curent);
    void editare(bool on);
    bool incearca(const std::function<void()> &fn);

    std::function<std::optional<zv::core::Company>()> m_firma;
    QList<CentruCost> m_centre;
    qint64 m_editat = -1;   ///< -1 browsing, 0 adding, else the centre changed
    QString m_text;         ///< the colour text of the row being edited
    QColor m_culoare = Qt::white;
};

} // namespace zv::budget
