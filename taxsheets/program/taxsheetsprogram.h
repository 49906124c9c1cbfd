#pragma once

// The annual tax sheets in the running program: the window of the declarations menu's button
// '6', created once under the main window.

#include <QPointer>

class QDialog;
class QWidget;
class Tdm;

namespace zv::taxsheets {

class TfFiseFiscale;

class TaxSheetsProgram {
public:
    explicit TaxSheetsProgram(Tdm &dm);
    TaxSheetsProgram(const TaxSheetsProgram &) = delete;
    TaxSheetsProgram &operator=(const TaxSheetsProgram &) = delete;

    /// Creates the window, owned by `owner` (the main window); a second call does nothing.
    void createForms(QWidget *owner);
    /// The tax-sheet window; null before createForms.
    QDialog *fiseFiscale() const;

private:
    Tdm &m_dm;
    QPointer<TfFiseFiscale> m_fiseFiscale;
};

} // namespace zv::taxsheets
