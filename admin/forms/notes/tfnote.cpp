/*
 * Edits the debit and credit accounts and the amount of accounting notes, with a list above and an
 * edit panel below. The list shows the query `qNote`, while the panel and the record bar work on
 * `tNote`, so followList() has to bring `tNote` to the row selected in the list. The record bar's
 * hooks make the two halves take turns: the panel is enabled and the list disabled during an edit,
 * and the reverse after a save. The event filter gives Enter, Esc and the list's keys their
 * meaning.
 */
#include "tfnote.h"

#include <notecontabile.h>
#include <reported.h>
#include <udm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

TfNote::TfNote(Tdm &dm, QWidget *parent) : LookDialog(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fNote"));
    setWindowTitle(QStringLiteral("Configurare note contabile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4); // room for the record bar on top
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&dm.sqNote);
    dbg->dataModel()->setColumns({QStringLiteral("den_nota"), QStringLiteral("contd"), QStringLiteral("contc")},
                                 {QStringLiteral("den_nota"), QStringLiteral("ContD"), QStringLiteral("ContC")});
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);
    panel = new QWidget(this);
    auto *fields = new QFormLayout(panel);
    cb = new QComboBox(panel);
    m_binder->bindLookup(cb, &dm.sNote, QStringLiteral("id_oblig"), &dm.sObligatii, QStringLiteral("id"), QStringLiteral("nume"));
    fields->addRow(QStringLiteral("Obligatie"), cb);
    // Creates one bound field of the panel. The database field name doubles as the object name,
    // and the event filter is what makes Enter and Esc work in it.
    const auto edit = [&](const char *caption, const char *field) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(field));
        m_binder->bind(e, &dm.sNote, QString::fromLatin1(field));
        fields->addRow(QString::fromLatin1(caption), e);
        e->installEventFilter(this);
        return e;
    };
    // The creation order is also the tab order that focusNextChild() follows: obligation, debit,
    // credit, amount.
    DBEdit2 = edit("Cont debit", "contd");
    DBEdit1 = edit("Cont credit", "contc");
    DBEdit3 = edit("Suma", "suma");
    cb->installEventFilter(this);
    panel->setEnabled(false);
    layout->addWidget(panel);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });

    nav = new TNav(this, nullptr, &dm.tNote, Qt::AlignTop, 50);
    // The list is disabled so that the selection cannot be moved by hand while the panel holds an
    // open record.
    nav->OnInainte = [this](QObject *) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        cb->setFocus();
    };
    nav->OnDupaSalvare = [this](QObject *) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    };
    // Scrolling of a hidden form is ignored; showEvent() calls followList() itself once the data
    // is open.
    connect(&dm.sqNote, &zv::data::DataSource::scrolled, this, [this] {
        if (isVisible())
            reported([this] { followList(); });
    });
    resize(800, 560);
}

void TfNote::followList()
{
    zv::data::DataSet &q = m_dm.qNote, &n = m_dm.tNote;
    // A record being edited or inserted must not be left by a locate, so `tNote` follows the list
    // in Browse state alone. An empty list has no keys to look for.
    if (q.isEmpty() || n.state() != zv::data::DataSetState::Browse)
        return;
    m_dm.tObligatii.locate(QStringLiteral("id"), q[QStringLiteral("id_oblig")].value());
    // The note's key is taken by position from the first column of `qNote` and the section by
    // name, so the query must keep the note's id first.
    n.locate(QStringLiteral("id;id_sectie"), {q.field(0).value(), q[QStringLiteral("id_sectie")].value()});
    m_binder->refreshAll();
}

void TfNote::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] {
        rules::deschideNote(m_dm);
        nav->ActualizeazaButoane();
        // Gives `tNote` a position even when the list is empty, as followList() then returns
        // without moving it.
        m_dm.tNote.first();
        followList();
    });
    panel->setEnabled(false);
    dbg->setFocus();
}

// Overwrites both accounts of the line, also ones typed by hand, but just while the record is
// being edited or inserted. The obligation is read from the field `id_oblig` and not from the
// combo box. The focus moves on in either case.
void TfNote::cbEnter()
{
    zv::data::DataSet &o = m_dm.tObligatii, &n = m_dm.tNote;
    if (n.state() == zv::data::DataSetState::Edit || n.state() == zv::data::DataSetState::Insert) {
        if (o.locate(QStringLiteral("id"), n[QStringLiteral("id_oblig")].value())) {
            n[QStringLiteral("contd")].setValue(o[QStringLiteral("contd")].asString());
            n[QStringLiteral("contc")].setValue(o[QStringLiteral("contc")].asString());
            m_binder->refreshAll();
        }
    }
    focusNextChild();
}

bool TfNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning false hands a key that navGridKey() did not take back to the grid.
    if (watched == dbg) {
        if (!navGridKey(*nav, key))
            return false;
        // The list is a separate dataset from `tNote`, so it is refreshed on its own after a
        // Delete.
        if (key == Qt::Key_Delete)
            reported([this] { rules::redeschideListaNote(m_dm); });
        return true;
    }
    if (watched == cb || watched == DBEdit2 || watched == DBEdit1 || watched == DBEdit3) {
        // Esc gives up the edit through the record bar. It is consumed here because the dialog
        // would otherwise take it as a request to close.
        if (key == Qt::Key_Escape) {
            reported([this] { nav->Renunta(); });
            return true;
        }
        if (enter) {
            if (watched == cb)
                reported([this] { cbEnter(); });
            else
                focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::admin
