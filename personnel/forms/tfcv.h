#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::personnel {

class TfStudii;

/// "Date personale": the personal data of the current employee of `tPersonal` (identity,
/// address, identity document, work book, contract and labour-inspectorate registration), his
/// photo and his education rows. Shown with `tPersonal` filtered to one section and `studii`
/// open on the employee; moving to another employee follows him (the employee dataset's events).
class TfCV : public QDialog {
    Q_OBJECT
public:
    /// Datasets and sources found by name among `dataModule`'s children (`sPersonal`, `tStudii`,
    /// `sStudii`, `studii`, `sqry`); not owned.
    explicit TfCV(QObject &dataModule, QWidget *parent = nullptr);

    QTableView *dbg;      ///< the employees
    QLabel *poza;         ///< the photo
    QPushButton *bPoza;   ///< "P&oza ..."
    QTableView *lStudii;  ///< the education rows
    QPushButton *bAdauga, *bModifica;
    QPushButton *bDeAcord, *bRenunta;
    QList<QLineEdit *> fields;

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

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    void reloadStudies();

    QObject &m_dm;
    zv::data::DataBinder *m_binder;
    TfStudii *m_study = nullptr;
};

} // namespace zv::personnel
