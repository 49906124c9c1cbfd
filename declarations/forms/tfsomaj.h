#pragma once

// The unemployment-fund declaration: the subsidies typed for the month, and its three actions,
// each after a new build: annex 1 and annex 2 printed, the files `cap1.dbf` and `cap2.dbf` saved
// into a folder of the user's choice.

#include <company.h>

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::report {
class Report;
}

namespace zv::declarations {

class TqCap1;
class TqCap2;

struct SomajServices {
    std::function<std::optional<zv::core::Company>()> company;
    /// The program options of the build (the mode is the form's).
    std::function<bool()> faraSumeNule, asiguratUnic, gablen;
    std::function<int()> ordonare;
    /// The folder of the installed templates.
    std::function<QString()> dosarSabloane;
    /// The destination folder, or nothing on Cancel.
    std::function<std::optional<QString>()> alegeDosar;
    /// Shows a prepared report in the preview.
    std::function<void(zv::report::Report &)> arataRaport;
};

class TfSomaj : public QDialog {
    Q_OBJECT
public:
    explicit TfSomaj(SomajServices services, QWidget *parent = nullptr);
    ~TfSomaj() override;

    QCheckBox *cb;
    QCheckBox *cbsomajtehnic;
    QLabel *Label1;
    /// The twenty subsidy boxes, by their column.
    QMap<QString, QLineEdit *> subventii;
    QPushButton *JvXPButton1, *JvXPButton2, *j3;
    /// "Inchide": closes the form (the typed amounts kept).
    QPushButton *JvgButton1;

    TqCap1 &qCap1() { return *m_cap1; }
    TqCap2 &qCap2() { return *m_cap2; }

    /// Build, then print annex 1 (always) or annex 2 (when the month's row is there); false when
    /// nothing was shown.
    bool ListareAnexa1();
    bool ListareAnexa2();
    /// Builds the declaration and saves its two files. False when nothing was saved.
    bool SalvareClick();

protected:
    void showEvent(QShowEvent *event) override;
    /// The typed amounts are kept whichever way the form closes (Escape included).
    void done(int result) override;

private:
    void FormShow();
    void scrie(const QString &column);
    /// The typed subsidies stored, then the build; false (with the message shown) when refused.
    bool construieste(const zv::core::Company &company);
    template <typename Action> bool actiune(Action &&action);

    SomajServices m_services;
    std::unique_ptr<TqCap1> m_cap1;
    std::unique_ptr<TqCap2> m_cap2;
    bool m_running = false;
};

} // namespace zv::declarations
