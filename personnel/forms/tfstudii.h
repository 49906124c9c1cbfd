#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zv::data {
class DataBinder;
class DataSource;
}

namespace zv::personnel {

/// "Studii": one education row of an employee, on the current row of `sStudii`, which the caller
/// has appended or put into edit. Ends with 1 ("&De acord") or 2 ("A&nuleaza", Esc); the caller
/// posts on 1 and cancels otherwise.
class TfStudii : public QDialog {
    Q_OBJECT
public:
    /// `sStudii` is the data module's source over `tStudii`.
    explicit TfStudii(zv::data::DataSource *sStudii, QWidget *parent = nullptr);

    QGroupBox *grup;
    QLineEdit *DBEdit4;  ///< "Denumire" (`nume`)
    QLineEdit *DBEdit2;  ///< "Specializare"
    QLineEdit *DBEdit3;  ///< "Promotia"
    QLineEdit *DBEdit1;  ///< "Localitate"
    QPushButton *JvXPButton1;
    QPushButton *JvXPButton2;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    zv::data::DataBinder *m_binder;
};

} // namespace zv::personnel
