#pragma once

// The editing frame of the decisions and of the contract amendments: the employees on the left,
// the employee's rows on the right with the button bar above and the edit panel below; browse
// mode, and edit mode from "Adauga" or "Modifica" to "&De acord" or "A&nuleaza (Esc)".

#include <lookdialog.h>

#include <dataset.h>
#include <databinder.h>

class QPushButton;
class QVBoxLayout;
class Tdm;
class VextorGrid;

namespace zv::documents {

class EditFrame : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    VextorGrid *dbg, *dbg_decizii;
    QWidget *panel_butoane, *panel;
    QPushButton *j_adauga, *j_modifica, *j_sterge, *j_listare, *j1, *j2;

    void SeteazaModEditare(bool editare);
    bool modEditare() const { return m_editare; }
    void j_adaugaClick();
    void j_modificaClick();
    void j_stergeClick();
    /// Accept: posts the row in hand; a row the database refuses stays in hand (edit mode).
    void j1Click();
    void j2Click();
    virtual void j_listareClick() = 0;
    /// The employee's rows read again.
    void reopenList();

protected:
    EditFrame(Tdm &dm, zv::data::Table &table, zv::data::Query &list, zv::data::DataSource &listSource,
              zv::data::DataSource &tableSource, const QString &objectName, const QString &caption, QWidget *parent);

    /// The panel's fields go into `fields`; each is bound to the table's source and keyed.
    QVBoxLayout *fields;
    zv::data::DataBinder binder;
    zv::data::DataSource &tableSource() const { return m_tableSource; }
    void keyed(QWidget *field);

    virtual void prefill() {}
    virtual void beforePost() {}
    virtual void afterPost() {}
    virtual void onShow() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// A window closed while a row is in hand cancels that row.
    void done(int result) override;

    Tdm &m_dm;
    zv::data::Table &m_table;
    zv::data::Query &m_list;

private:
    bool findListRowInTable();

    zv::data::DataSource &m_tableSource;
    bool m_editare = false;
};

} // namespace zv::documents
