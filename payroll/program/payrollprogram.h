#pragma once

// The payroll runs in the running program: the payroll menu with its dialogs and the documents
// it prints, created once under the main window.

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;
class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}
namespace zv::report {
class Report;
}
namespace zv::budget {
class TfViramente;
}
namespace zv::layoutprint {
class PrintJob;
class TdmFluturas;
}

namespace zv::payroll {

class TfCerePerioada;
class TfActualizareAvans;
class TfAvans;
class TfLichidare;
class TfModulDud13;
class TfProcentPenalizari;

class PayrollProgram {
public:
    PayrollProgram(Tdm &dm, Textra_dm &extra);
    ~PayrollProgram();
    PayrollProgram(const PayrollProgram &) = delete;
    PayrollProgram &operator=(const PayrollProgram &) = delete;

    /// Creates the menu and its forms, owned by `owner`, over the personnel and timesheet windows
    /// of `parts` (made first); `employeeActions` shows the employee actions menu (F11). A
    /// second call does nothing.
    void createForms(QWidget *owner, const zv::core::ProgramParts &parts, std::function<void()> employeeActions);
    TfModulDud13 *modulDud13() const;

    TfLichidare *lichidare() const;
    /// The transfers screen of the payroll menu's "Lista viramente".
    zv::budget::TfViramente *viramente() const;
    TfCerePerioada *cerePerioada() const;
    TfAvans *avans() const;
    TfActualizareAvans *actualizareAvans() const;

    /// The payslip module whose layout printer prints the payslips on pre-printed forms (not
    /// owned); without it the payslips button prints none on forms.
    void setPayslipModule(zv::layoutprint::TdmFluturas *module);
    /// The print job of one section's payslips on forms (a page each): the default printer
    /// unless replaced; none prints nothing.
    std::function<std::unique_ptr<zv::layoutprint::PrintJob>()> formsPrintJob;
    /// Shows the payroll menu's documents: the program's preview unless replaced (tests record
    /// the reports instead).
    std::function<void(zv::report::Report &)> arataRaport;
    /// The employees whose payslips are printed when one section is chosen: the person picker
    /// over the section's employees (none checked: all of them), nothing on Cancel.
    std::function<std::optional<QList<int>>(int sectie)> alegeAngajati;

private:
    struct Documents;
    Tdm &m_dm;
    Textra_dm &m_extra;
    std::unique_ptr<Documents> m_docs;
    zv::layoutprint::TdmFluturas *m_payslips = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<TfLichidare> m_lichidare;
    QPointer<zv::budget::TfViramente> m_viramente;
    QPointer<TfCerePerioada> m_cerePerioada;
    QPointer<TfProcentPenalizari> m_penalizari;
    QPointer<TfModulDud13> m_modulDud13;
    QPointer<TfAvans> m_avans;
    QPointer<TfActualizareAvans> m_actualizareAvans;
};

} // namespace zv::payroll
