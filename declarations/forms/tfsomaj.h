#pragma once

// The unemployment-fund declaration: the subsidies typed for the month, the build and the files
// `cap1.dbf` and `cap2.dbf` saved into a folder of the user's choice.

#include <company.h>

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::declarations {

struct SomajServices {
    std::function<std::optional<zv::core::Company>()> company;
    /// The program options of the build (the mode is the form's).
    std::function<bool()> faraSumeNule, asiguratUnic, gablen;
    std::function<int()> ordonare;
    /// The folder of the installed templates.
    std::function<QString()> dosarSabloane;
    /// The destination folder, or nothing on Cancel.
    std::function<std::optional<QString>()> alegeDosar;
};

class TfSomaj : public QDialog {
    Q_OBJECT
public:
    explicit TfSomaj(SomajServices services, QWidget *parent = nullptr);

    QCheckBox *cb;
    QCheckBox *cbsomajtehnic;
    QLabel *Label1;
    /// The twenty subsidy boxes, by their column.
    QMap<QString, QLineEdit *> subventii;
    QPushButton *j3;

    /// Builds the declaration and saves its two files. False when nothing was saved.
    bool SalvareClick();

protected:
    void showEvent(QShowEvent *event) override;
    /// The typed amounts are kept whichever way the form closes (Escape included).
    void done(int result) override;

private:
    void FormShow();
    void scrie(const QString &column);

    SomajServices m_services;
    bool m_running = false;
};

} // namespace zv::declarations
