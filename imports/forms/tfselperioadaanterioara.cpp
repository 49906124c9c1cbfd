/*
 * Shows the given periods in a read-only table and returns the one on the current line. The
 * constructor fills the rows in vector order, Enter or a double click accepts, and chosen then
 * uses the row number as the index into m_periods. The table must therefore not be sorted or have
 * rows removed without keeping the two in step.
 */
#include "tfselperioadaanterioara.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::imports {

TfSelPerioadaAnterioara::TfSelPerioadaAnterioara(std::vector<zv::core::CompanyPeriod> periods, QWidget *parent)
    : QDialog(parent), m_periods(std::move(periods))
{
    setObjectName(QStringLiteral("fSelLunaPrecedenta"));
    setWindowTitle(QStringLiteral("Selectare luna precedenta"));
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    grid = new QTableWidget(int(m_periods.size()), 5, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Denumire firma"), QStringLiteral("Schema lucru"), QStringLiteral("cui"),
                                     QStringLiteral("luna"), QStringLiteral("anul")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < int(m_periods.size()); ++r) {
        const zv::core::CompanyPeriod &p = m_periods.at(size_t(r));
        const QStringList cells = {p.numefirma, p.nume, p.cui, QString::number(p.luna), QString::number(p.anul)};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Starting on the first line lets Enter accept at once, without a prior selection.
    if (!m_periods.empty())
        grid->selectRow(0);
    layout->addWidget(grid);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

std::optional<zv::core::CompanyPeriod> TfSelPerioadaAnterioara::chosen() const
{
    const int row = grid->currentRow();
    // currentRow is -1 when there is no current line, as in an empty table.
    if (row < 0 || row >= int(m_periods.size()))
        return std::nullopt;
    return m_periods.at(size_t(row));
}

void TfSelPerioadaAnterioara::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With nothing to choose Enter rejects, so this key never gives Accepted for an empty
        // list.
        if (m_periods.empty())
            reject();
        else
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zv::imports
