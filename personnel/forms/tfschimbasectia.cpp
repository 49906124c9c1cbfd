/*
 * Moves employees between sections in two steps: an employee is picked in the upper list, then a
 * section in the lower one. AlegeSectia switches between the steps by enabling one half and
 * disabling the other, and the current rows of tPersonal and tSectii are the selection. Enter on
 * an employee puts his row into edit and opens the second step. From there giveUp drops the edit,
 * while transfer takes the two ids, drops the edit and calls transferEmployee; both return to the
 * first step.
 */
#include "tfschimbasectia.h"

#include <formhelpers.h>
#include <reported.h>

#include <lookup.h>
#include <sections.h>

#include <datasetmodel.h>
#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

TfSchimbaSectia::TfSchimbaSectia(QObject &dataModule, std::function<std::optional<Company>()> company,
                                 std::function<bool()> actionsMenuShown, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_company(std::move(company)), m_actionsMenuShown(std::move(actionsMenuShown))
{
    setObjectName(QStringLiteral("fSchimbaSectia"));
    setWindowTitle(QStringLiteral("Transfer"));
    dbg = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sPersonal")),
                 {QStringLiteral("nume"), QStringLiteral("prenume")}, this);
    panel = new QWidget(this);
    sectie = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sSectii")), {QStringLiteral("denumire")},
                    panel);
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    // With auto-default off, Enter in a list does not press a button through the dialog;
    // eventFilter decides what it does.
    j1->setAutoDefault(false);
    j2->setAutoDefault(false);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Sectia unde se transfera"), panel));
    panelLayout->addWidget(sectie);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(j1);
    buttons->addWidget(j2);
    panelLayout->addLayout(buttons);
    stare = new QLabel(this);
    stare->setObjectName(QStringLiteral("stare"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbg, 2);
    layout->addWidget(stare);
    layout->addWidget(panel, 1);

    // The filter sees the key presses of both lists before the views handle them.
    dbg->installEventFilter(this);
    sectie->installEventFilter(this);
    connect(j1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { transfer(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { giveUp(); }); });
}

zv::data::DataSet *TfSchimbaSectia::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

void TfSchimbaSectia::AlegeSectia(bool choosingSection)
{
    m_choosing = choosingSection;
    // Going back to the employee step places the section list on the current employee's idsectie,
    // so the next choice starts from his present section. It is skipped when the sections are
    // closed or there is no employee.
    if (!choosingSection) {
        zv::data::DataSet *p = ds("tPersonal");
        zv::data::DataSet *s = ds("tSectii");
        if (s->isActive() && !p->isEmpty())
            s->locate(QStringLiteral("id"), (*p)[QStringLiteral("idsectie")].value());
        sectie->viewport()->update();
    }
    // Enabling comes before the focus call at the end, because a disabled widget cannot take the
    // focus.
    dbg->setEnabled(!choosingSection);
    panel->setEnabled(choosingSection);
    j1->setVisible(choosingSection);
    j2->setVisible(choosingSection);
    (choosingSection ? sectie : dbg)->setFocus();
}

void TfSchimbaSectia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // True opens the form directly at the section step; an empty function counts as false and
    // starts at the employee list.
    zv::core::reported([this] { AlegeSectia(m_actionsMenuShown && m_actionsMenuShown()); });
}

bool TfSchimbaSectia::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg) {
        if (key == Qt::Key_Escape) {
            done(2);
            return true;
        }
        if (enter) {
            zv::core::reported([this] {
                zv::data::DataSet *p = ds("tPersonal");
                // With no employee the step does not change, but Enter is still consumed.
                if (p->isEmpty())
                    return;
                AlegeSectia(true);
                p->edit();
            });
            return true;
        }
    } else if (watched == sectie) {
        if (key == Qt::Key_Escape) {
            zv::core::reported([this] { giveUp(); });
            return true;
        }
        // Enter here only moves the focus to the accept button, so choosing a section does not by
        // itself start the transfer.
        if (enter) {
            j1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfSchimbaSectia::giveUp()
{
    // The edit is dropped before AlegeSectia reads idsectie, so the section list follows the
    // stored value.
    ds("tPersonal")->cancel();
    AlegeSectia(false);
}

void TfSchimbaSectia::transfer()
{
    zv::data::DataSet *p = ds("tPersonal");
    zv::data::DataSet *s = ds("tSectii");
    const std::optional<Company> company = m_company();
    // Without an open company, an employee or a section there is nothing to move, and the form
    // returns to the first step.
    if (!company || p->isEmpty() || s->isEmpty()) {
        AlegeSectia(false);
        return;
    }
    // Ids and names are read before the cancel, the transfer and the refresh, so the move and its
    // message describe the rows that were chosen. An empty prenume would leave a trailing space,
    // which trimmed removes.
    const qlonglong employee = (*p)[QStringLiteral("id")].asLargeInt();
    const qlonglong target = (*s)[QStringLiteral("id")].asLargeInt();
    const QString who = QStringLiteral("%1 %2").arg((*p)[QStringLiteral("nume")].asString(),
                                                    (*p)[QStringLiteral("prenume")].asString()).trimmed();
    const QString where = (*s)[QStringLiteral("denumire")].asString();
    stare->clear();
    // The transfer works from the two ids and not from the pending edit, so the edit is closed
    // first.
    p->cancel();
    try {
        // Passed on as a callback, so the question appears only if transferEmployee calls it. An
        // answer other than Ok gives false.
        const auto ask = [] {
            zv::ui::Message m;
            m.type = zv::ui::MsgType::Warning;
            m.title = QStringLiteral("ATENTIE!");
            m.text = transferDependantsQuestion();
            m.buttons = zv::ui::Ok | zv::ui::Cancel;
            return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
        };
        // Any outcome other than Done is reported as not transferred. Giving arg both texts at
        // once fills them in one pass, so a "%2" inside a name would stay as text.
        stare->setText(transferEmployee(*company, employee, target, ask) == TransferOutcome::Done
                           ? QStringLiteral("%1 a fost transferat la sectia %2.").arg(who, where)
                           : QStringLiteral("Transferul lui %1 nu s-a facut.").arg(who));
    } catch (const zv::db::DbError &e) {
        // The status line is set before the error box opens, so it already tells the result while
        // the box is up. After a database error the code goes on to the refresh below.
        stare->setText(QStringLiteral("Transferul lui %1 nu s-a facut.").arg(who));
        zv::ui::showError(e.message());
    }
    // Runs after success, refusal and database error alike. It precedes AlegeSectia, which then
    // reads the employee's section from the refreshed row.
    p->refresh();
    if (zv::data::DataSet *c = ds("tCoasigurati"); c->isActive())
        c->refresh();
    AlegeSectia(false);
}

} // namespace zv::personnel
