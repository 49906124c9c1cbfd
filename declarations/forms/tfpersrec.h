#pragma once

// The persons to correct: the persons of one section on the left, those with a correction on
// the right; "&>>" adds or edits a person's correction, "&<<" removes it.

#include <company.h>

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class VextorGrid;

namespace zv::declarations {

class TfRectificativa;

class TfPersRec : public QDialog {
    Q_OBJECT
public:
    /// `dataModule` holds `tPersonal`/`sPersonal` (already restricted to the section) and
    /// `tRec`/`sRec` over `rectificari`; `company` is the open company.
    TfPersRec(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, QWidget *parent = nullptr);

    VextorGrid *DBLookupListBox1, *DBLookupListBox2;
    QPushButton *b1, *JvXPButton1, *j4;
    TfRectificativa *fRectificativa;
    /// Shows the correction record modally (replaceable for tests).
    std::function<int(TfRectificativa &)> showRecord;

    void b1Click();
    void JvXPButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopen();

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
};

} // namespace zv::declarations
