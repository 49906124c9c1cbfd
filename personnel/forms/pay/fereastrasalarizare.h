#pragma once

// The windows of the month's pay items of a section's employees (bonuses, incentives, other
// rights): the section's pay rows (`qSalarizare`) over a panel of fields bound to the current
// row. Enter in the list edits the row, Enter in a field moves on, Esc cancels, F12 confirms;
// opened on one employee (the actions menu), the window starts editing that employee's row.

#include <fereastrapontaj.h>

#include <QHash>
#include <QList>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::personnel {

class FereastraSalarizare : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    /// A field of the panel: its control name, label and column of the pay row (null: a plain
    /// field of the window), and its place (column of the panel, row in it); the fields are
    /// given in their tab order.
    struct Camp {
        const char *name, *label, *column;
        int coloana, rand;
    };

    /// The confirm and cancel buttons go at `butoane` (column, row) in the tab order after field
    /// `dupaCamp` (its index; -1: after the last field).
    FereastraSalarizare(Tdm &dm, const char *objectName, const QString &caption, const QString &editingPrefix,
                        const QList<Camp> &campuri, int dupaCamp = -1, QWidget *parent = nullptr);

    VextorGrid *dbg;
    QWidget *panel;
    QPushButton *b2, *b3;
    /// The panel's field named `name` (null for none).
    QLineEdit *camp(const char *name) const { return m_campuri.value(QLatin1String(name)); }

    /// Posts the row, runs `dupaConfirmare` (the meal tickets), reopens the section's rows on
    /// the same employee and browses.
    void b2Click();
    /// Cancels the row's changes and browses.
    void b3Click();

    /// Run after the row was posted on confirmation (null: nothing).
    std::function<void()> dupaConfirmare;

protected:
    zv::data::DataSet &q() const;
    zv::data::DataSet &parametri() const;
    /// Positions the month's parameters on the work month (the rates of the row where they
    /// stand are used when the month has none).
    void parametriLunii() const;

    void modeChanged(bool editing) override;
    QString browsingCaption() const override { return m_caption; }
    QString editingCaption() const override { return m_editingPrefix; }
    void prepareShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    /// Focus left field `edit` while editing (its text is in the row already).
    virtual void campParasit(QLineEdit *edit) { Q_UNUSED(edit); }
    /// Enter in field `edit`: true when the window took it (else the focus moves on).
    virtual bool enterInCamp(QLineEdit *edit) { Q_UNUSED(edit); return false; }

    Tdm &m_dm;
    zv::data::DataBinder *m_binder;

private:
    QString m_caption, m_editingPrefix;
    QHash<QString, QLineEdit *> m_campuri;
    QLineEdit *m_primul = nullptr;
};

} // namespace zv::personnel
