#pragma once

#include <lookdialog.h>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zv::controls {
class DateEdit;
}

namespace zv::data {
class DataBinder;
class DataSource;
}

namespace zv::personnel {

/// One dependant (co-insured person) of an employee, on the current row of `sCoasigurati`, which
/// the caller has appended (with `idpers`) or put into edit. Ends with 1 ("&De acord", only with a
/// surname) or 2 ("A&nuleaza", Esc in any field); the caller posts on 1 and cancels otherwise.
class TfCoasigurati : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// Sources found by name among `dataModule`'s children: `sCoasigurati` (the row) and
    /// `sLocalitati` (the localities, by `nume`). `isValidCnp` checks a personal numeric code;
    /// `warn` shows a message.
    TfCoasigurati(QObject &dataModule, std::function<bool(const QString &)> isValidCnp,
                  std::function<void(const QString &)> warn, QWidget *parent = nullptr);

    QWidget *panel;
    QLineEdit *DBEdit1;  ///< "Nume"
    QLineEdit *DBEdit2;  ///< "Prenume"
    QLineEdit *DBEdit3;  ///< "CNP"
    QComboBox *ZANBOAutoCompletitionEdit1;  ///< "Localitate"
    QLineEdit *strada, *nr, *bloc, *etaj, *ap, *codpostal;
    zv::controls::DateEdit *startintretinere, *stopintretinere; ///< typed dd.mm.yyyy, empty is no date
    QComboBox *JvDBComboBox1;  ///< "Tip coasigurat"
    QCheckBox *esteinintretinere, *seraporteazalacass;
    QPushButton *JvXPButton1;
    QPushButton *JvXPButton2;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showType();
    void accept() override;

    QObject &m_dm;
    zv::data::DataSource *m_row;
    std::function<bool(const QString &)> m_isValidCnp;
    std::function<void(const QString &)> m_warn;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::personnel
