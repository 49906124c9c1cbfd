#pragma once

// "Coasigurati ajutor social": one dependant of a social-aid beneficiary, on the current row of
// `tCoasigurati_sociali`, which the caller has put in insert or edit state and saves or cancels.

#include <lookdialog.h>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zv::data {
class DataBinder;
class DataSource;
}

namespace zv::imports {

/// The dependant types: their captions and the values stored in `tip`.
struct TipCoasigurat {
    const char *caption;
    int tip;
};
const std::vector<TipCoasigurat> &tipuriCoasigurati();

class TfCoasigurati_sociali : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// `row`: the dependants' source; `isValidCnp` checks a CNP's check digit; `warn` shows a text.
    TfCoasigurati_sociali(zv::data::DataSource *row, std::function<bool(const QString &)> isValidCnp,
                          std::function<void(const QString &)> warn, QWidget *parent = nullptr);

    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4; ///< nume, prenume, cnp, adresa
    QComboBox *JvDBComboBox1;                         ///< tip
    QPushButton *JvXPButton1, *JvXPButton2;           ///< "&De acord", "A&nuleaza"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showType();
    zv::data::DataSource *m_row;
    std::function<bool(const QString &)> m_isValidCnp;
    std::function<void(const QString &)> m_warn;
    zv::data::DataBinder *m_binder;
};

/// Keeps what is typed into `edit` in capitals.
void capitals(QLineEdit *edit);

} // namespace zv::imports
