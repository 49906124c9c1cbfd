#pragma once

// "Raportare banca": the transfer list of a bank for the working month, printed ("Borderou") or
// written into the bank's file ("Discheta").

#include <fisierebanca.h>
#include <listatransfer.h>

#include <lookdialog.h>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class Tdm;

namespace zv::controls {
class DateEdit;
}

namespace zv::bank {

class TqrTransferLaBanca;

class TfCareLaBanca : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCareLaBanca(Tdm &dm, QWidget *parent = nullptr);
    ~TfCareLaBanca() override;

    QComboBox *DBLookupComboBox1; ///< the banks; item data is the bank's `id`
    QButtonGroup *rg1;            ///< the kinds of amount, ids 0 to 6
    QList<QRadioButton *> items;
    QCheckBox *comision, *surse;
    zv::controls::DateEdit *data;
    QPushButton *but, *b2;

    TqrTransferLaBanca &qrTransferLaBanca() { return *m_qr; }
    /// Shows the report (the shared preview in the program).
    std::function<void(TqrTransferLaBanca &)> arataRaport;
    /// The folder dialog: the chosen folder, empty on Cancel.
    std::function<QString()> bffd1;
    /// Where the dBase templates are (the program's Data folder).
    QString sabloane;

    /// The chosen bank (none when the company has no bank).
    std::optional<Banca> banca() const;
    /// The list of the dialog's choices.
    ListaTransfer PregatesteListaTransfer() const;
    /// "Borderou".
    void butClick();
    /// "Discheta": nothing for a report type that writes no file or when the folder dialog is
    /// cancelled; otherwise the export's message.
    void b2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tdm &m_dm;
    QList<Banca> m_banci;
    std::unique_ptr<TqrTransferLaBanca> m_qr;
    bool m_listareInCurs = false;
};

} // namespace zv::bank
