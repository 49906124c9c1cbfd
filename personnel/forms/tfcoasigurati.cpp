/*
 * Builds a modal form whose widgets are tied to the current row of `sCoasigurati`, so typing
 * changes that row and closing only reports a result. Text fields, check boxes and the locality go
 * through one binder, and the dates bind themselves. The type list is wired by hand: `activated`
 * writes to the row, and `showType` reads back from it. The row must already be appended or in
 * edit when the dialog is shown. `accept` ends with 1 once the name passes, the cancelling paths
 * end with 2, and nothing here posts or cancels the row.
 */
#include "tfcoasigurati.h"

#include <dateedit.h>
#include <dialogkeys.h>

#include <lookup.h>
#include <dependants.h>
#include <employeerecord.h>

#include <databinder.h>
#include <dataset.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

// Both callbacks may be empty: without `isValidCnp` the CNP check is skipped, and without `warn`
// messages are dropped, the binder's failures included.
TfCoasigurati::TfCoasigurati(QObject &dataModule, std::function<bool(const QString &)> isValidCnp,
                             std::function<void(const QString &)> warn, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule),
      m_row(&zv::core::dataSource(dataModule, QStringLiteral("sCoasigurati"))),
      m_isValidCnp(std::move(isValidCnp)), m_warn(std::move(warn)), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fCoasigurati"));
    connect(m_binder, &zv::data::DataBinder::failed, this, [this](const QString &m) {
        if (m_warn)
            m_warn(m);
    });
    // The fields live on `panel` and the two buttons directly on the dialog, so disabling the
    // panel would still leave the buttons usable.
    panel = new QWidget(this);
    auto *form = new QFormLayout(panel);
    auto edit = [this, form](const char *caption) {
        auto *e = new QLineEdit(panel);
        form->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    DBEdit1 = edit("Nume");
    DBEdit2 = edit("Prenume");
    DBEdit3 = edit("CNP");
    ZANBOAutoCompletitionEdit1 = new QComboBox(panel);
    form->addRow(QStringLiteral("Localitate"), ZANBOAutoCompletitionEdit1);
    strada = edit("Strada");
    nr = edit("Nr.");
    bloc = edit("Bloc");
    etaj = edit("Etaj");
    ap = edit("Ap.");
    codpostal = edit("Cod postal");
    startintretinere = new zv::controls::DateEdit(panel);
    form->addRow(QStringLiteral("Data start intretinere"), startintretinere);
    stopintretinere = new zv::controls::DateEdit(panel);
    form->addRow(QStringLiteral("Data sfarsit intretine"), stopintretinere);
    JvDBComboBox1 = new QComboBox(panel);
    // Each item carries its stored value as item data, which both the write to `tip` and the
    // lookup in `showType` rely on.
    for (const ListItem &item : dependantTypeItems())
        JvDBComboBox1->addItem(item.caption, item.value);
    form->addRow(QStringLiteral("Tip coasigurat"), JvDBComboBox1);
    esteinintretinere = new QCheckBox(QStringLiteral("este in intretinere in luna curenta"), panel);
    seraporteazalacass = new QCheckBox(QStringLiteral("se raporteaza la casa de sanatate"), panel);
    form->addRow(esteinintretinere);
    form->addRow(seraporteazalacass);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    // Inside a dialog, an auto-default button is pressed by Enter from a line edit. Enter has to
    // stay with the field keys here, so this is turned off for both buttons.
    JvXPButton1->setAutoDefault(false);
    JvXPButton2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    if (m_row) {
        const std::pair<QLineEdit *, const char *> fields[] = {
            {DBEdit1, "nume"}, {DBEdit2, "prenume"}, {DBEdit3, "cnp"}, {strada, "strada"}, {nr, "nr"},
            {bloc, "bloc"}, {etaj, "etaj"}, {ap, "ap"}, {codpostal, "codpostal"}};
        for (const auto &[e, field] : fields)
            m_binder->bind(e, m_row, QString::fromLatin1(field));
        startintretinere->bind(m_row, QStringLiteral("startintretinere"));
        stopintretinere->bind(m_row, QStringLiteral("stopintretinere"));
        m_binder->bind(esteinintretinere, m_row, QStringLiteral("esteinintretinere"));
        m_binder->bind(seraporteazalacass, m_row, QStringLiteral("seraporteazalacass"));
        // The row keeps the locality's `id` in `idlocalitate`, while the list shows its `nume`.
        m_binder->bindLookup(ZANBOAutoCompletitionEdit1, m_row, QStringLiteral("idlocalitate"),
                             &zv::core::dataSource(dataModule, QStringLiteral("sLocalitati")), QStringLiteral("id"),
                             QStringLiteral("nume"));
        // The type list stores the item's value, not its text.
        connect(JvDBComboBox1, &QComboBox::activated, this, [this](int i) {
            // `activated` fires only on the user's choice, not on `setCurrentIndex`, so `showType`
            // can set the list without writing back to the row.
            zv::data::DataSet *d = m_row->dataSet();
            if (!d || !d->isActive() || d->isEmpty())
                return;
            // A row that is only being browsed is put into edit first. One already in edit or
            // insert is left as it is, so its pending changes remain.
            if (d->state() == zv::data::DataSetState::Browse)
                d->edit();
            (*d)[QStringLiteral("tip")].setValue(JvDBComboBox1->itemData(i));
        });
        // The type list is outside the binder, so it has to follow the row itself: on a move, on a
        // change of dataset and on a change of the record.
        connect(m_row, &zv::data::DataSource::scrolled, this, &TfCoasigurati::showType);
        connect(m_row, &zv::data::DataSource::dataSetChanged, this, &TfCoasigurati::showType);
        connect(m_row, &zv::data::DataSource::recordChanged, this, &TfCoasigurati::showType);
    }

    auto *keys = new zv::core::FieldKeys(this, [this] { done(2); });
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit2, ZANBOAutoCompletitionEdit1, strada, nr, bloc, etaj,
                                                       ap, codpostal, startintretinere, stopintretinere, JvDBComboBox1,
                                                       esteinintretinere, seraporteazalacass})
        keys->watch(w);
    // Enter in "CNP": a wrong code is reported, and may still be saved.
    keys->watch(DBEdit3, [this] {
        if (m_isValidCnp && !m_isValidCnp(DBEdit3->text()) && m_warn)
            m_warn(QStringLiteral("CNP eronat !!!"));
        return false;
    });
    connect(JvXPButton1, &QPushButton::clicked, this, &TfCoasigurati::accept);
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { done(2); });
}

// Selects the item whose data equals `tip`. When no item matches, `findData` gives -1 and the list
// shows no choice. With no open dataset or no row, the previous choice stays.
void TfCoasigurati::showType()
{
    zv::data::DataSet *d = m_row ? m_row->dataSet() : nullptr;
    if (!d || !d->isActive() || d->isEmpty())
        return;
    JvDBComboBox1->setCurrentIndex(JvDBComboBox1->findData((*d)[QStringLiteral("tip")].value()));
}

// Overrides the dialog's own accept, so closing with 1 always passes the name check. The name is
// read from the row, not from the edit, so the check sees the value that a post would save. With
// no row or a name that is refused, the dialog stays open.
void TfCoasigurati::accept()
{
    zv::data::DataSet *d = m_row ? m_row->dataSet() : nullptr;
    if (!d || d->isEmpty())
        return;
    if (dependantAcceptable({{QStringLiteral("nume"), (*d)[QStringLiteral("nume")].asString()}}))
        done(1);
}

// The fields are reloaded at every showing, because the caller may have moved or appended the row
// since the last one. The panel is enabled before the focus is set, as a disabled widget cannot
// take it.
void TfCoasigurati::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    m_binder->refreshAll();
    showType();
    panel->setEnabled(true);
    DBEdit1->setFocus();
}

// Without this, Escape would reach `QDialog::reject` and end with 0 instead of 2. Other keys go
// straight to `QDialog`, passing over `LookDialog`.
void TfCoasigurati::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(event);
}

} // namespace zv::personnel
