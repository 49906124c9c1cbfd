#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zv::data {
class DataBinder;
class DataSource;
} // namespace zv::data

namespace zv::budget {

/// "Ordin de plata / Foaie de varsamant": the fields of the current payment row (`sopeuri`).
/// The screen appends the row or puts it in edit state before showing the editor; "&De acord"
/// posts it, "Re&nunta" (and Esc) cancels it. The editor never starts an insert or edit itself.
class TfOpeuri : public QDialog {
    Q_OBJECT
public:
    explicit TfOpeuri(zv::data::DataSource &sopeuri, QWidget *parent = nullptr);

    QLineEdit *numar, *zi, *suma, *beneficiar, *iban, *bic, *banca, *sucursala, *explicatie;
    QCheckBox *fv;
    QPushButton *JvXPButton1, *JvXPButton2;

public slots:
    void JvXPButton1Click();
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zv::data::DataSource &m_source;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::budget
