/*
 * Edits one payment row through widgets bound to the fields of a shared data source. The binder
 * carries values between widgets and dataset, so the handlers here only decide how the edit ends:
 * posted and accepted, or cancelled and rejected. The source is held by reference and must outlive
 * the dialog.
 */
#include "uopeuri.h"

#include <databinder.h>
#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::budget {

TfOpeuri::TfOpeuri(zv::data::DataSource &sopeuri, QWidget *parent)
    : QDialog(parent), m_source(sopeuri), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fOpeuri"));
    setWindowTitle(QStringLiteral("Ordin de plata / Foaie de varsamant"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto *form = new QFormLayout;
    // Each entry pairs the address of a member pointer with its caption and field name, so the
    // loop can create the edit and store it in the member. The field name serves as object name
    // too.
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> campuri[] = {
        {&numar, {"Numarul", "numar"}},       {&zi, {"Ziua", "zi"}},
        {&suma, {"Suma", "suma"}},            {&beneficiar, {"Beneficiar", "beneficiar"}},
        {&iban, {"IBAN beneficiar", "iban"}}, {&bic, {"Codul BIC", "bic"}},
        {&banca, {"Banca", "banca"}},         {&sucursala, {"Sucursala", "sucursala"}},
        {&explicatie, {"Explicatie", "explicatie"}}};
    for (const auto &[edit, def] : campuri) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QString::fromLatin1(def.second));
        (*edit)->setMinimumWidth(320);
        form->addRow(QString::fromLatin1(def.first), *edit);
        m_binder->bind(*edit, &sopeuri, QString::fromLatin1(def.second));
        (*edit)->installEventFilter(this);
    }
    fv = new QCheckBox(QStringLiteral("Foaie de varsamant"), this);
    fv->setObjectName(QStringLiteral("fv"));
    m_binder->bind(fv, &sopeuri, QStringLiteral("fv"));
    fv->installEventFilter(this);
    form->addRow(QString(), fv);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {JvXPButton1, JvXPButton2}) {
        // Auto-default buttons in a QDialog answer to Enter, which here moves between the fields.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfOpeuri::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TfOpeuri::JvXPButton2Click);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
}

void TfOpeuri::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog can be shown again for another row, so the widgets are refreshed on each showing.
    m_binder->refreshAll();
    numar->setFocus();
}

void TfOpeuri::JvXPButton1Click()
{
    try {
        // Posting comes before accept(), so a throw leaves the dialog open. Without a dataset
        // there is nothing to post and the dialog simply closes as accepted.
        if (zv::data::DataSet *d = m_source.dataSet())
            d->post();
        accept();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message()); // the editor stays open with the values entered
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

void TfOpeuri::JvXPButton2Click()
{
    if (zv::data::DataSet *d = m_source.dataSet()) {
        if (d->state() == zv::data::DataSetState::Edit || d->state() == zv::data::DataSetState::Insert)
            d->cancel();
    }
    // The qualified call is needed: this class's reject() calls this handler, so an unqualified
    // one would recurse without end.
    QDialog::reject();
}

// QDialog calls reject() for Esc and for closing the window, so both cancel the pending edit as
// the button does.
void TfOpeuri::reject() { JvXPButton2Click(); }

bool TfOpeuri::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab, and returning true keeps the key from the field and the dialog.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::budget
