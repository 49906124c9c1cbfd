#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class TZANBOAutoCompletitionEdit;
class QLineEdit;
class QPushButton;

namespace zv::data {
class DataBinder;
}

namespace zv::personnel {

/// "Cont bancar personal": one card account of an employee (`tConturiLaBanci`): the bank, the
/// account's symbol and number. The caller appends the row (employee and month filled) or puts
/// the current one into edit, shows the dialog modally, posts on OK (1) and cancels otherwise.
class TfContBancar : public QDialog {
    Q_OBJECT
public:
    explicit TfContBancar(QObject &dataModule, QWidget *parent = nullptr);

    TZANBOAutoCompletitionEdit *banca; ///< the bank (`idbanca`), by name
    /// Adds a bank whose typed name is not in the list (the banks editor's `Selecteaza`); returns
    /// the name saved, or the text given when the clerk gives up.
    std::function<QString(const QString &)> selecteazaBanca;
    QLineEdit *simbol;    ///< "Simbol cont"
    QLineEdit *nrCont;    ///< "Nr /ID cont"
    QPushButton *JvXPButton1;  ///< "&De acord"
    QPushButton *JvXPButton2;  ///< "A&nuleaza"

    /// The Romanian message for a number written as an IBAN that is no correct Romanian one
    /// (`IbanError` of the helpers); empty for a correct one and for a card's number or id.
    /// "De acord" saves only without it, and only with a "Simbol cont" that passes the same check.
    static QString ibanError(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bankNotInList();
    void accept1();
    zv::data::DataBinder *m_binder;
};

} // namespace zv::personnel
