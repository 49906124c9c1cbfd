/*
 * Lets the clerk mark which certificates a correction covers and with what kind of change. Each
 * time the window is shown, load copies the dataset into the table and keeps the ids in m_ids, one
 * per table row. The marks stay in the table's widgets until "De acord", when j1Click matches them
 * with the ids by row number and stores them all together.
 */
#include "tfconcediirectificate.h"

#include <rectificari.h>

#include <reported.h>

#include <dataset.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The company comes as a function and is asked for only on "De acord", so the one open at that
// moment is used. The dataset is held by reference and must outlive the dialog.
TfConcediiRectificate::TfConcediiRectificate(zv::data::DataSet &certificates,
                                             std::function<std::optional<zv::core::Company>()> company, QWidget *parent)
    : LookDialog(parent), m_certificates(certificates), m_company(std::move(company))
{
    setObjectName(QStringLiteral("fConcediiRectificate"));
    setWindowTitle(QStringLiteral("Selectare concedii de rectificat"));
    resize(460, 320);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Serie"), QStringLiteral("Numar"), QStringLiteral("Se rectifica"),
                                        QStringLiteral("Tip modificare")});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    layout->addWidget(DBGrid1, 1);
    j1 = new QPushButton(QStringLiteral("De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j1->setAutoDefault(false);
    layout->addWidget(j1, 0, Qt::AlignRight);
    connect(j1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j1Click(); }); });
}

void TfConcediiRectificate::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    zv::core::reported([this] { load(); });
}

void TfConcediiRectificate::load()
{
    // The table and m_ids are emptied together, because j1Click pairs them by row number.
    DBGrid1->setRowCount(0);
    m_ids.clear();
    zv::data::DataSet &c = m_certificates;
    if (!c.isActive())
        return;
    // Filling the table moves the dataset's cursor, which the opener shares, so its place is noted
    // here and restored after the loop.
    const int back = c.bookmark();
    for (c.first(); !c.eof(); c.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        m_ids << c[QStringLiteral("id")].asLargeInt();
        for (int col = 0; col < 2; ++col) {
            auto *item = new QTableWidgetItem(c[col == 0 ? QStringLiteral("serie") : QStringLiteral("numar")].asString());
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(row, col, item);
        }
        auto *check = new QTableWidgetItem();
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(c[QStringLiteral("rectificare")].asBoolean() ? Qt::Checked : Qt::Unchecked);
        DBGrid1->setItem(row, 2, check);
        auto *kind = new QComboBox(DBGrid1);
        kind->addItems({QString(), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("S")});
        // findText gives -1 for an unknown kind, which becomes 0, the blank entry; "A" gives 2.
        kind->setCurrentIndex(std::max(0, kind->findText(c[QStringLiteral("tipm")].asString().trimmed())));
        DBGrid1->setCellWidget(row, 3, kind);
    }
    if (back >= 0)
        c.gotoBookmark(back);
}

void TfConcediiRectificate::j1Click()
{
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company)
        return;
    QList<zv::timesheet::CorrectionMark> marks;
    // Unticked rows are sent too, so a mark that was removed is also passed on.
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        zv::timesheet::CorrectionMark m;
        m.id = m_ids.value(row);
        m.rectificare = DBGrid1->item(row, 2)->checkState() == Qt::Checked;
        if (auto *kind = qobject_cast<QComboBox *>(DBGrid1->cellWidget(row, 3)))
            m.tipm = kind->currentText();
        marks << m;
    }
    zv::timesheet::storeCorrectionMarks(*company, marks);
    // Reached only if storing did not throw; after a failure the window stays open with the marks
    // still in it.
    done(mrOk);
}
