/*
 * Builds the editor for the convention sections and the dialog that picks one of them, both
 * working on the data module's tSectiiConventii table. The picker keeps no choice of its own: the
 * button, a double click and Enter all meet in alege, which closes the dialog only when aleasa
 * finds a current record.
 */
#include "tfsectiiconventii.h"

#include <formhelpers.h>
#include <lookup.h>

#include <dataset.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::documents {

TfSectiiConventii::TfSectiiConventii(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                                     std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tSectiiConventii", "sSectiiConventii", "sectii_conventii",
                          QStringLiteral("Sectii conventii si drepturi de autor"), false},
                         parent)
{
    setObjectName(QStringLiteral("fSectiiConventii"));
    resize(574, 400);
}

TfSelSectiiConventii::TfSelSectiiConventii(QObject &dataModule, QWidget *parent)
    : LookDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fSelSectiiConventii"));
    setWindowTitle(QStringLiteral("Sectii conventii"));
    auto *layout = new QVBoxLayout(this);
    dbg = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sSectiiConventii")),
                                {QStringLiteral("denumire")}, this);
    layout->addWidget(dbg);
    auto *ok = new QPushButton(QStringLiteral("&De acord"), this);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TfSelSectiiConventii::alege);
    connect(dbg, &QTableView::doubleClicked, this, &TfSelSectiiConventii::alege);
    dbg->installEventFilter(this);
    resize(400, 420);
}

void TfSelSectiiConventii::alege()
{
    if (aleasa())
        done(mrOk);
}

// The answer is the table's current record, read afresh on each call, so the caller has to take it
// before that table moves to another row. A closed or empty table gives no value, which makes
// alege leave the dialog open.
std::optional<qlonglong> TfSelSectiiConventii::aleasa() const
{
    zv::data::DataSet &s = zv::core::dataSet(m_dm, QStringLiteral("tSectiiConventii"));
    if (!s.isActive() || s.isEmpty())
        return std::nullopt;
    return s[QStringLiteral("id")].asLargeInt();
}

void TfSelSectiiConventii::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    zv::data::DataSet &s = zv::core::dataSet(m_dm, QStringLiteral("tSectiiConventii"));
    if (s.isActive())
        s.first();
    dbg->setFocus();
}

bool TfSelSectiiConventii::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            alege();
            // Enter ends here; passed on, it could reach the dialog's button as well and run alege
            // a second time.
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::documents
