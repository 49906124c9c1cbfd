#pragma once

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QTableView;
class QWidget;
class TNav;

namespace zv::data {
class DataBinder;
class DataSet;
class DataSource;
}

namespace zv::personnel {

/// The common design of the nomenclature editors: a list of names, an editing panel and a record
/// bar over one dataset of the data module. Enter in a field of the panel, while a row is being
/// added, refuses a name that the table already has regardless of letter case. Editors with
/// `Selecteaza` let a lookup edit elsewhere add a missing entry without leaving its form.
class NomenclatureEditor : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    struct Design {
        const char *dataset;      ///< `tSectii`
        const char *source;       ///< `sSectii`
        const char *table;        ///< `sectii`
        QString caption;
        bool withSelection = false;
        /// The name column (`nume` for the localities).
        const char *nameColumn = "denumire";
        /// Adding a name the table has already is refused.
        bool uniqueName = true;
        /// The name field's label.
        const char *nameLabel = "Denumire";
    };
    NomenclatureEditor(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                       std::function<void(const QString &)> warn, const Design &design, QWidget *parent = nullptr);

    /// Opens the editor modally on a new row named `text`; returns the name saved, or `text`
    /// unchanged when the user gives up.
    QString Selecteaza(const QString &text);

    bool inSelectie = false;
    QString denumireAleasa;

    TNav *nav;
    QWidget *panel;
    QTableView *dbg;
    QLineEdit *DBEdit1;  ///< the name (`denumire`)

protected:
    /// A field of the panel, with the shared keys.
    void addField(const QString &label, QWidget *field);
    void addField(QWidget *field);
    /// A control inside a field already laid out (a radio button of a group) with the shared keys.
    void watchField(QWidget *field);
    /// Hooks of the concrete editors.
    virtual void onShow() {}
    virtual void beforePost() {}
    virtual void afterSave() {}
    virtual void onClose() {}
    virtual void editingStarts() {}

    zv::data::DataSet *dataSet() const { return m_dataSet; }
    zv::data::DataSource *source() const { return m_source; }
    zv::data::DataBinder *binder() const { return m_binder; }
    /// A check box of the panel bound to `field` of the edited row.
    QCheckBox *boundFlag(const char *caption, const char *field);
    /// An edit of the panel bound to `field` of the edited row.
    QLineEdit *boundText(const char *field);
    QObject &dataModule() const { return m_dm; }
    std::optional<zv::core::Company> company() const { return m_company(); }

    void showEvent(QShowEvent *event) override;
    /// However the editor ends (back, Esc, the end of `Selecteaza`): the editor's close steps.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool nameTaken();

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    std::function<void(const QString &)> m_warn;
    Design m_design;
    zv::data::DataSet *m_dataSet;
    zv::data::DataSource *m_source;
    zv::data::DataBinder *m_binder;
    QFormLayout *m_fields;
    QList<QWidget *> m_panelFields;
};

} // namespace zv::personnel
