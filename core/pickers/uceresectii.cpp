/*
 * Lets the user check sections and carries the choice through the `selectat` column of
 * `dm->tSectii`. showEvent clears the column and fills the list, done() writes the marks back
 * before exec() returns, and cereSectiiBifate then gathers the ids from the column. Both walks
 * pair items with rows through listed(), so `toateSectiile` and the table's order must not change
 * while the form is open.
 */
#include "uceresectii.h"

#include "checklist.h"

#include <messageboxes.h>
#include <udm.h>

#include <QLabel>
#include <QVBoxLayout>

TfCereSectii *fCereSectii = nullptr;

TfCereSectii::TfCereSectii(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fCereSectii"));
    setWindowTitle(QStringLiteral("Selectare sectii ..."));
    setFixedSize(312, 473);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto *layout = new QVBoxLayout(this);
    jclb = new CheckList(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    Label1 = new QLabel(QStringLiteral("(* / - ) selectare / deselectare totala"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(jclb, 1);
    layout->addWidget(Label1);
    jclb->onEnter = [this] {
        // Enter does nothing when the list has no current item.
        if (QListWidgetItem *i = jclb->currentItem()) {
            i->setCheckState(Qt::Checked);
            done(dm->tSectii.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        }
    };
    jclb->onEscape = [this] { reject(); };
}

// Judges the table's current row, so the cursor must already stand on the section in question.
bool TfCereSectii::listed() const { return toateSectiile || dm->tSectii[QStringLiteral("tip")].asInteger() != 0; }

void TfCereSectii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    jclb->clear();
    zv::data::Table &s = dm->tSectii;
    try {
        for (s.first(); !s.eof(); s.next()) {
            if (listed())
                jclb->addUnchecked(s[QStringLiteral("denumire")].asString());
            // Unlisted sections are cleared too; otherwise an old mark on one of them would turn
            // up in the final scan for ids.
            s.edit();
            s[QStringLiteral("selectat")].setValue(false);
            s.post();
        }
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    jclb->setFocus();
    s.first();
}

// accept() and reject() both end here, which is why the marks are saved on either outcome.
void TfCereSectii::done(int result)
{
    zv::data::Table &s = dm->tSectii;
    int item = 0;
    try {
        for (s.first(); !s.eof(); s.next()) {
            if (!listed())
                continue;
            const int row = std::min(item, jclb->count() - 1);
            // Counts listed sections only. With `tip` values 1, 0, 2 and `toateSectiile` false,
            // the first section is item 0, the second is skipped and the third is item 1.
            ++item;
            if (jclb->isChecked(row)) {
                s.edit();
                s[QStringLiteral("selectat")].setValue(true);
                s.post();
            }
        }
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    QDialog::done(result);
}

std::optional<QList<qlonglong>> cereSectiiBifate()
{
    if (!fCereSectii)
        return std::nullopt;
    fCereSectii->toateSectiile = false;
    if (fCereSectii->exec() != QDialog::Accepted)
        return std::nullopt;
    // The check-list marks the checked sections in `selectat`.
    QList<qlonglong> checked;
    zv::data::Table &sections = dm->tSectii;
    for (sections.first(); !sections.eof(); sections.next())
        if (sections[QStringLiteral("selectat")].asBoolean())
            checked.append(sections[QStringLiteral("id")].asLargeInt());
    return checked;
}
