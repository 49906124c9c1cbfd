#pragma once

// The preview's own calculator: a line where an amount is typed as a clerk writes it on paper
// (1250*0,16+3, brackets allowed) and its value in lei, exact to six decimals.

#include <decimal.h>

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace zv::preview {

/// The value of `expression` (numbers with '.' or ',' for decimals, + - * /, brackets), divisions
/// to six decimals; nothing, with the reason in Romanian in `error`, when it is no amount.
std::optional<zv::rtl::Decimal> calculeaza(QStringView expression, QString *error = nullptr);

/// "Calculator": the typed line, the digit and operation keys, '=' (or Enter) writes the value
/// under it; C clears. Not modal, so the page behind it can still be read.
class Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    QLineEdit *expresie;
    QLabel *rezultat;

    /// '=': the value of the line, or why there is none.
    void calculeazaLinia();
};

} // namespace zv::preview
