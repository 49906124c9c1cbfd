#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QTextBrowser;

namespace zv::personnel {

/// The minimum salary of hierarchy coefficient `coeficient` (a decimal text: "1.25") for the
/// minimum wage `salminim`: the exact product, truncated to whole lei.
qint64 salariuMinimCoeficient(qint64 salminim, const char *coeficient);

/// The table of the minimum hierarchy coefficients of the national collective agreement of
/// 2007-2010 with the minimum salaries for the minimum wage `salminim`, as HTML.
QString textMinim(qint64 salminim);

/// The coefficient table window: the table for the minimum wage of the month's parameters
/// (`salminim`, read when shown); Esc closes it.
class TfMinim : public QDialog {
    Q_OBJECT
public:
    /// `salminim` gives the month's minimum wage at each showing.
    TfMinim(std::function<qint64()> salminim, QWidget *parent = nullptr);
    QTextBrowser *html;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<qint64()> m_salminim;
};

} // namespace zv::personnel
