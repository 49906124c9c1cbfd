#pragma once

// The labour-inspectorate declaration: the month's employees, wage fund and commission, the
// record printed after its check and saved into the month's file.

#include <company.h>

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zv::report {
class Report;
}

namespace zv::declarations {

struct ItmDeclaratie;

/// What the form needs of the rest of the program.
struct DecItmServices {
    std::function<std::optional<zv::core::Company>()> company;
    /// The lists' ordering option, passed to the pay sheet.
    std::function<int()> ordonare;
    /// The name of month 1 to 12.
    std::function<QString(int)> numeLuna;
    /// The destination folder, or nothing on Cancel.
    std::function<std::optional<QString>()> alegeDosar;
    /// Shows a prepared report in the preview.
    std::function<void(zv::report::Report &)> arataRaport;
};

class TfDecItm : public QDialog {
    Q_OBJECT
public:
    explicit TfDecItm(DecItmServices services, QWidget *parent = nullptr);
    ~TfDecItm() override;

    QLineEdit *m1, *m2, *m3, *m4;
    QCheckBox *cb;
    QPushButton *JvXPButton1, *JvXPButton2, *JvgButton1;

    /// Fills the edit boxes with the month's starting values.
    void FormShow();
    /// Checks the record and prints it; false when the check refused it.
    bool JvXPButton1Click();
    /// Checks the record and saves it into the chosen folder's file.
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The record's values as the form and the company give them.
    ItmDeclaratie declaratie(const zv::core::Company &company) const;

    DecItmServices m_services;
};

} // namespace zv::declarations
