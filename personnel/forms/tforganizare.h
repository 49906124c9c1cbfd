#pragma once

#include <company.h>
#include <organisation.h>

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::personnel {

/// "Denumire ": asks for the name of a department or team, in capitals.
class TfCereDenumire : public QDialog {
    Q_OBJECT
public:
    explicit TfCereDenumire(QWidget *parent = nullptr);
    QLineEdit *Edit1;

protected:
    void showEvent(QShowEvent *event) override;
};

/// "Structura organizatorica": the company's sections (but the passive employees'), their
/// departments and teams in a tree; names added, changed and removed, the labour carried out by a
/// department or team entered, its productivity index K computed and the month's K written into
/// the pay rows as the realisation rate. Departments and teams are written through `tCompartimente`
/// and `tFormatii` of the data module.
class TfOrganizare : public QDialog {
    Q_OBJECT
public:
    TfOrganizare(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, QWidget *parent = nullptr);

    QTreeWidget *tv;
    QWidget *p3;
    QPushButton *b1, *b2, *b3, *b4, *b5, *b6, *b7;
    QWidget *Panel1;
    QLabel *Label8;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    QRadioButton *kLei, *kOre;  ///< the radio panel on `k`: "K lei" (0), "K ore" (1)
    QPushButton *ht1, *ht2;
    QProgressBar *pb;
    TfCereDenumire *fCereDenumire;

    /// The name prompt filled with `text`: the name typed, or nothing when it was not confirmed
    /// (replaceable for tests).
    std::function<std::optional<QString>(const QString &text)> cereDenumire;

    /// Builds the tree again; false (after the message) when the company has no section yet.
    bool construiesteArborele();
    void tvClick();
    void b1Click();
    void b2Click();
    void b3Click();
    void b4Click();
    void b5Click();
    void b7Click();
    void ht1Click();
    void ht2Click();
    /// Opens (true) or closes the values panel; everything else is disabled while it is open.
    void Schimba(bool deschis);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zv::data::DataSet &ds(const char *name) const;
    /// The table of the node's level (1 departments, 2 teams), on the node's row; null when the
    /// row is gone.
    zv::data::DataSet *randul(QTreeWidgetItem *node) const;
    void legaValorile(zv::data::DataSet *table);
    /// Stores (or cancels) the values of the open panel and closes it.
    void inchideValorile(bool salveaza);

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    zv::data::DataBinder *m_binder = nullptr;
    QButtonGroup *m_k;
    zv::data::DataSet *m_editat = nullptr;
};

} // namespace zv::personnel
