#pragma once

// "Verificare/corectare date": the data-repair tool of the open company, seven buttons each
// running one repair (the jobs of integritate.h), opened from the import wizard.

#include <QDialog>

#include <array>

class QPushButton;
class Tdm;

namespace zv::admin {

class TfIntegritate : public QDialog {
    Q_OBJECT
public:
    explicit TfIntegritate(Tdm &dm, QWidget *parent = nullptr);

    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3, *JvXPButton4, *JvXPButton5, *JvXPButton6, *JvXPButton7, *j4;

    void JvXPButton1Click(); ///< null fills of the pay rows and employees, then the note shares
    void JvXPButton2Click(); ///< null fills of the deductions
    void JvXPButton3Click(); ///< duplicate pay rows of the working year
    void JvXPButton4Click(); ///< the default attendance codes
    void JvXPButton5Click(); ///< the default payslip lines
    void JvXPButton6Click(); ///< the consolidation folders emptied
    void JvXPButton7Click(); ///< the May 2011 education bases

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
};

} // namespace zv::admin
