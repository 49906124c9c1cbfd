/*
 * Runs a dialog over one nomenclature table: a list of names, a panel of bound fields and a record
 * bar. List and panel take turns: one hook of the bar enables the panel and disables the list,
 * another swaps them back after a save. The dialog also serves to add a single name on request:
 * Selecteaza runs it modally, showEvent begins the record with the given text, and the save closes
 * it. Keys pass through eventFilter, which leads Enter from field to field and saves on the last
 * one.
 */
#include "nomenclatureeditor.h"

#include <formhelpers.h>
#include <reported.h>

#include <lookup.h>
#include <nomenclatures.h>

#include <databinder.h>
#include <dataset.h>
#include <unav.h>

#include <QFormLayout>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

NomenclatureEditor::NomenclatureEditor(QObject &dataModule, std::function<std::optional<Company>()> company,
                                       std::function<void(const QString &)> warn, const Design &design, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule), m_company(std::move(company)),
      m_warn(std::move(warn)), m_design(design),
      m_dataSet(&zv::core::dataSet(dataModule, QString::fromLatin1(design.dataset))),
      m_source(&zv::core::dataSource(dataModule, QString::fromLatin1(design.source))),
      m_binder(new zv::data::DataBinder(this))
{
    setWindowTitle(design.caption);
    connect(m_binder, &zv::data::DataBinder::failed, this, [this](const QString &m) {
        if (m_warn)
            m_warn(m);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4);  // room for the record bar on top
    dbg = zv::core::datasetList(m_source, {QString::fromLatin1(design.nameColumn)}, this);
    panel = new QWidget(this);
    m_fields = new QFormLayout(panel);
    layout->addWidget(dbg, 2);
    layout->addWidget(panel, 1);
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    addField(QString::fromLatin1(design.nameLabel), DBEdit1);
    if (m_source)
        m_binder->bind(DBEdit1, m_source, QString::fromLatin1(design.nameColumn));
    // The dialog opens with the list in use; the OnInainte hook below hands over to the panel.
    panel->setEnabled(false);

    nav = new TNav(this, nullptr, m_dataSet, Qt::AlignTop, 50);
    nav->OnInainte = [this](QObject *) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        editingStarts();
        DBEdit1->setFocus();
    };
    nav->OnDupaSalvare = [this](QObject *) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
        afterSave();
        // In a selection one saved record is enough, and done(1) ends the exec() in Selecteaza.
        if (inSelectie)
            done(1);
    };
    nav->OnInainteDeAcord = [this](QObject *) {
        // Runs before the name is read, so a change it makes to the name is also in the text that
        // Selecteaza returns.
        beforePost();
        if (m_design.withSelection && m_dataSet && !m_dataSet->isEmpty())
            denumireAleasa = (*m_dataSet)[QString::fromLatin1(m_design.nameColumn)].asString();
    };
    dbg->installEventFilter(this);
}

void NomenclatureEditor::addField(const QString &label, QWidget *field)
{
    m_fields->addRow(label, field);
    // The fields come one after the other, before the record bar: Enter in the last one moves
    // on to "De acord", which saves.
    if (!m_panelFields.isEmpty())
        QWidget::setTabOrder(m_panelFields.last(), field);
    field->installEventFilter(this);
    m_panelFields.append(field);
}

void NomenclatureEditor::addField(QWidget *field)
{
    m_fields->addRow(field);
    // The fields come one after the other, before the record bar: Enter in the last one moves
    // on to "De acord", which saves.
    if (!m_panelFields.isEmpty())
        QWidget::setTabOrder(m_panelFields.last(), field);
    field->installEventFilter(this);
    m_panelFields.append(field);
}

// Brings a field into the tab order and the key handling without giving it a row in the form. Both
// the filter and the entry in m_panelFields are needed, because eventFilter leaves widgets that
// are not in the list to QDialog.
void NomenclatureEditor::watchField(QWidget *field)
{
    if (!m_panelFields.isEmpty())
        QWidget::setTabOrder(m_panelFields.last(), field);
    field->installEventFilter(this);
    m_panelFields.append(field);
}

// The text travels both ways in `denumireAleasa`: showEvent reads it, and the OnInainteDeAcord
// hook replaces it when the design has `withSelection` and the dataset has a record. If that hook
// never runs, as when the dialog is closed without saving, the caller gets its own text back.
QString NomenclatureEditor::Selecteaza(const QString &text)
{
    panel->setEnabled(true);
    dbg->setEnabled(false);
    // Must be set before exec(), because showEvent and the save hook test it while the dialog
    // runs.
    inSelectie = true;
    denumireAleasa = text;
    exec();
    inSelectie = false;
    return denumireAleasa;
}

void NomenclatureEditor::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    nav->ActualizeazaButoane();
    // The reread comes before Apasa(0) below, so it is over when the new record begins.
    if (m_dataSet && m_dataSet->isActive())
        m_dataSet->refresh();
    onShow();
    if (inSelectie) {
        nav->Apasa(0);
        nav->ActualizeazaButoane();
        // The name goes into the dataset only if the press led to a new record; the edit shows the
        // text in either case.
        if (m_dataSet && m_dataSet->state() == zv::data::DataSetState::Insert)
            (*m_dataSet)[QString::fromLatin1(m_design.nameColumn)].setValue(denumireAleasa);
        DBEdit1->setText(denumireAleasa);
        DBEdit1->setCursorPosition(int(denumireAleasa.size()));
    } else {
        dbg->setFocus();
    }
}

void NomenclatureEditor::done(int result)
{
    // The editor closes even when its close action fails (the server gone): the failure is shown.
    zv::core::reported([this] { onClose(); });
    LookDialog::done(result);
}

// Looks only at a new record, in a design with `uniqueName`, while a company is open; otherwise it
// answers false without a query. The typed text is searched in upper case, so `abc` is looked up
// as `ABC`. On a match it also gives the warning itself, so the caller only has to stop.
bool NomenclatureEditor::nameTaken()
{
    const std::optional<Company> c = m_company();
    if (!m_design.uniqueName || !c || !m_dataSet || m_dataSet->state() != zv::data::DataSetState::Insert)
        return false;
    if (!nameExists(*c, QString::fromLatin1(m_design.table), QString::fromLatin1(m_design.nameColumn),
                    DBEdit1->text().toUpper()))
        return false;
    if (m_warn)
        m_warn(duplicateNameMessage(QString::fromLatin1(m_design.table)));
    return true;
}

bool NomenclatureEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg)
        return navGridKey(*nav, key);
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field || !m_panelFields.contains(field))
        return QDialog::eventFilter(watched, event);
    if (key == Qt::Key_Escape) {
        // The key is consumed, because an Escape that reached QDialog would close the whole dialog
        // instead of just giving up the record.
        nav->Renunta();
        return true;
    }
    if (!enter)
        return false;
    // The name is checked on Enter in whichever panel field has the focus, not only in the name's
    // own edit.
    if (nameTaken())
        return true;  // the focus stays
    auto takesFocus = [this](QWidget *w) { return w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; };
    QWidget *next = field->nextInFocusChain();
    // The focus chain is a ring, so the walk stops at `field` itself when no other widget takes
    // the focus.
    while (next != field && !takesFocus(next))
        next = next->nextInFocusChain();
    // Enter on the last field of the panel (in the order of the window's focus chain) saves, as
    // "De acord" does.
    QWidget *last = nullptr;
    // Each match replaces the one before, which leaves the final usable field. With fields A, B
    // and C where C is disabled, B is the last, and Enter in B saves.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (takesFocus(w) && m_panelFields.contains(w))
            last = w;
    if (last == field) {
        field->clearFocus();  // the field is left first (a lookup stores its choice)
        nav->DeAcord();
        return true;
    }
    next->setFocus(Qt::TabFocusReason);
    return true;
}

// The box belongs to the panel but has no row in the form yet; the caller still passes it to
// addField to give it a place and the key handling. Without a source it is created unbound.
QCheckBox *NomenclatureEditor::boundFlag(const char *caption, const char *field)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), panel);
    if (m_source)
        m_binder->bind(box, m_source, QString::fromLatin1(field));
    return box;
}

// As with boundFlag, the edit still has to be placed by the caller, and without a source it stays
// unbound.
QLineEdit *NomenclatureEditor::boundText(const char *field)
{
    auto *edit = new QLineEdit(panel);
    if (m_source)
        m_binder->bind(edit, m_source, QString::fromLatin1(field));
    return edit;
}

} // namespace zv::personnel
