#pragma once

// "Directoare cumulare declararii": the folders whose declaration files the consolidation of
// several companies reads, one row of the company table `directoare` each (`dm.tDirectoare`): a
// label ("Schema", `denumire1`) and the folder (`denumire`), typed or chosen in the folder-browse
// dialog.

#include <lookdialog.h>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;
class TNav;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::declarations {

class TfDirectoareCumul : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfDirectoareCumul(Tdm &dm, QWidget *parent = nullptr);

    TNav *nav;
    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1;   ///< "Schema": the row's label
    QLineEdit *DBEdit2;   ///< "Director": the folder, typed or chosen with "..." 
    QPushButton *bDirector;
    /// The folder-browse dialog, opened on `start`: the chosen folder, nothing on Cancel
    /// (a test puts its own in).
    std::function<std::optional<QString>(const QString &start)> bffd1;

    /// "...": the row's folder chosen in the browse dialog (the row in edit).
    void alegeDirector();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::declarations
