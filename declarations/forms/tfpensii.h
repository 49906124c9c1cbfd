#pragma once

// The pension-fund declaration: the kind (salaries, technical unemployment, contracts), the
// correction mark, the month's accident-benefit figures, and its three actions, each after a new
// build: annex 1.1 and annex 1.2 printed, the files `a11.dbf` and `a12.dbf` saved into a folder of
// the user's choice.

#include <company.h>
#include <pensii/pensiidb.h>

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv::report {
class Report;
}

namespace zv::declarations {

class TqrAnexa11;
class TqrAnexa12;

struct PensiiServices {
    std::function<std::optional<zv::core::Company>()> company;
    /// Both customer-variant switches on (the approved absence is not worked).
    std::function<bool()> faraInvoiri;
    /// The folder of the installed templates.
    std::function<QString()> dosarSabloane;
    /// The destination folder, or nothing on Cancel.
    std::function<std::optional<QString>()> alegeDosar;
    /// Shows a prepared report in the preview.
    std::function<void(zv::report::Report &)> arataRaport;
};

class TfPensii : public QDialog {
    Q_OBJECT
public:
    explicit TfPensii(PensiiServices services, QWidget *parent = nullptr);
    ~TfPensii() override;

    /// "Tip declaratie": 0 normal, 1 technical unemployment, 2 contracts.
    QButtonGroup *rg1;
    QRadioButton *tipuri[3];
    QCheckBox *cb;
    /// The sixteen accident-benefit boxes, by their column.
    QMap<QString, QLineEdit *> celule;
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *JvgButton1;

    TqrAnexa11 &qrAnexa11() { return *m_anexa11; }
    TqrAnexa12 &qrAnexa12() { return *m_anexa12; }

    /// The three actions; false when nothing was printed or saved.
    bool ListareAnexa1();
    bool ListareAnexa2();
    bool SalvareClick();

protected:
    void showEvent(QShowEvent *event) override;
    /// The typed figures are kept whichever way the form closes (Escape included).
    void done(int result) override;

private:
    void FormShow();
    void scrie(const QString &column);
    /// The typed figures stored, then the build of the chosen kind; false (with the message
    /// shown) when it was refused.
    bool construieste(const zv::core::Company &company);
    template <typename Action> bool actiune(Action &&action);

    PensiiServices m_services;
    std::unique_ptr<TqrAnexa11> m_anexa11;
    std::unique_ptr<TqrAnexa12> m_anexa12;
    bool m_running = false;
};

} // namespace zv::declarations
