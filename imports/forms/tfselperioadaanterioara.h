#pragma once

// The earlier months of the open company to take over from: one line per schema (company name,
// schema, fiscal code, month, year); Enter takes the current line, Esc gives up.

#include <companyperiods.h>

#include <QDialog>

#include <optional>
#include <vector>

class QTableWidget;

namespace zv::imports {

class TfSelPerioadaAnterioara : public QDialog {
    Q_OBJECT
public:
    explicit TfSelPerioadaAnterioara(std::vector<zv::core::CompanyPeriod> periods, QWidget *parent = nullptr);

    /// The line chosen, after exec() returned Accepted.
    std::optional<zv::core::CompanyPeriod> chosen() const;

    QTableWidget *grid;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::vector<zv::core::CompanyPeriod> m_periods;
};

} // namespace zv::imports
