#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class TZANBOAutoCompletitionEdit;
class QPushButton;
class QTableView;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::core {
class FieldKeys;
}

namespace zv::personnel {

class TfStudii;

/// "Date personale": the personal data of the current employee of `tPersonal` (identity,
/// address, identity document, work book, contract and labour-inspectorate registration), his
/// photo and his education rows. Shown with `tPersonal` filtered to one section and `studii`
/// open on the employee; moving to another employee follows him (the employee dataset's events).
/// Opened on one employee (the actions menu) it edits him at once; otherwise it browses the
/// section's employees from the first, Enter editing the one under the cursor.
class TfCV : public QDialog {
    Q_OBJECT
public:
    /// Datasets and sources found by name among `dataModule`'s children (`sPersonal`, `tStudii`,
    /// `sStudii`, `studii`, `sqry`); not owned.
    explicit TfCV(QObject &dataModule, QWidget *parent = nullptr);

    QTableView *dbg;      ///< the employees
    QLabel *poza;         ///< the photo
    QPushButton *bPoza;   ///< "P&oza ..."
    QPushButton *bStergePoza;  ///< "Sterge poza"
    TZANBOAutoCompletitionEdit *ZANBOAutoCompletitionEdit1;  ///< "Localitate resedinta"
    QTableView *lStudii;  ///< the education rows
    QPushButton *bAdauga, *bModifica;
    QPushButton *bDeAcord, *bRenunta;  ///< "&De acord (F12)", "Re&nunta (Esc)"
    QList<QLineEdit *> fields;

    /// Shows the window modally editing the current employee (his row in edit already).
    int execOnEmployee();
    /// Editing one employee (true) or browsing the list (false).
    void ModEditare(bool editing);
    bool editing() const { return m_editing; }
    /// The localities editor's `Selecteaza`: a locality typed that is in no row.
    std::function<QString(const QString &)> selecteazaLocalitate;
    /// The typed locality is in no row: the localities editor adds it, or the text loses its
    /// last character.
    void localitateNegasita();
    /// "Sterge poza": the photo removed from the row being edited.
    void StergePozaClick();
    /// The largest photo file taken, in bytes.
    static constexpr qint64 kMaxPoza = 14000;
    /// Called by the show handler with `tPersonal`: the employee dataset's scroll handler, so that
    /// the photo and the education rows follow the employee at once.
    std::function<void()> followEmployee;
    /// Picks a picture file for "P&oza ..." (a file dialog unless set); empty: none.
    std::function<QString()> pickPicture;

    void PozaClick();
    /// Adds (`adding`) or changes an education row through the education dialog.
    void editStudy(bool adding);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    void reloadStudies();

    QObject &m_dm;
    zv::data::DataBinder *m_binder;
    TfStudii *m_study = nullptr;
    zv::core::FieldKeys *m_keys;
    QWidget *m_panel;
    bool m_onEmployee = false;
    bool m_editing = false;
};

} // namespace zv::personnel
