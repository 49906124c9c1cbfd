#pragma once

// The small run dialogs of the payroll menu's documents: the summary kind, the document of the
// sheet button and the work-point picker.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class VextorGrid;

/// A choice among radio buttons with "&De acord" and "A&nuleaza": Enter on a button or on a
/// choice accepts, Esc cancels; the caller reads `index()` after OK.
class TfAlegere : public QDialog {
    Q_OBJECT
public:
    explicit TfAlegere(QWidget *parent = nullptr);

    QGroupBox *rg1;
    QPushButton *j1;
    QPushButton *j2;

    /// The chosen item's index (-1 when none).
    int index() const;
    void setIndex(int i);
    /// The items' texts, in order.
    QStringList items() const;

protected:
    /// Puts these items in the group and selects the first.
    void setItems(const QStringList &items);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

/// "Which summary": the general one, of chosen sections, by kind of staff and, unless
/// `optiuniReduse`, by work point and of the leave paid by the health insurance.
class TfIntrebare : public TfAlegere {
    Q_OBJECT
public:
    explicit TfIntrebare(QWidget *parent = nullptr);
    /// Only the first three choices (the bonus summary).
    bool optiuniReduse = false;

protected:
    void showEvent(QShowEvent *event) override;
};

/// The sheet button's question: "&Stat plata lichidare" (0, the default) or "&Lista lichidare".
class TfIntrebareStat : public TfAlegere {
    Q_OBJECT
public:
    explicit TfIntrebareStat(QWidget *parent = nullptr);
};

/// The work-point (financing source) picker over `dm->tPuncteLucru`: Enter picks the current row
/// (OK), Esc cancels; the caller reads the current row after OK.
class TfSelPunctLucru : public QDialog {
    Q_OBJECT
public:
    explicit TfSelPunctLucru(QWidget *parent = nullptr);
    VextorGrid *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
