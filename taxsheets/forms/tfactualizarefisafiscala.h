#pragma once

// The editors of one employee's tax-sheet amounts: at the main job ("FF1", six amounts a month,
// the base and the tax computed as the clerk types) and outside it ("FF2", gross, base and tax,
// and the income type). Nothing is written until "De acord"; a month not yet opened gets no row.

#include <rules/editare.h>

#include <company.h>

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace zv::taxsheets {

class TfActualizareFisaFiscala : public QDialog {
    Q_OBJECT
public:
    /// `ff2`: the editor outside the main job.
    TfActualizareFisaFiscala(const zv::core::Company &company, qint64 idpers, bool ff2, QWidget *parent = nullptr);

    /// The edits of month m (index 0 is January) by column: gross, net (base in FF2), deduction,
    /// other deductions, base, tax; null where the editor has no such column.
    std::array<std::array<QLineEdit *, 6>, 12> edits{};
    QCheckBox *calcbaza = nullptr, *calcimp = nullptr;
    QButtonGroup *tipvenit = nullptr;

    /// Leaving "Alte deduceri": base = net - deduction - other deductions, every month.
    void DBEdit3Exit();
    /// Leaving the base (or, in FF2, the gross): the tax of every month.
    void DBEdit4Exit();
    /// "De acord": checks every amount, writes, closes. False (and nothing written) on a bad amount.
    bool j1Click();

private:
    std::optional<qint64> valoare(int luna, int coloana) const;

    zv::core::Company m_company;
    qint64 m_idpers;
    bool m_ff2;
    DateEditor m_date;
};

} // namespace zv::taxsheets
