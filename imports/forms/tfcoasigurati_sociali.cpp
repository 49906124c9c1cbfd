/*
 * Shows one dependant's row in a frameless dialog with four text edits and a type combo. A binder
 * ties the edits to the row, while the combo goes by hand: its handler writes the chosen type into
 * the row, and showType reads it back whenever the source scrolls or changes. The dialog neither
 * saves nor cancels the row. It only ends with 1 for accept or 2 for cancel, and the caller acts
 * on that result.
 */
#include "tfcoasigurati_sociali.h"

#include <dialogkeys.h>

#include <databinder.h>
#include <dataset.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace zv::imports {

// The position in the list is not the stored value: "Alti intretinuti" is third but stored as 0. A
// `tip` of 0 is therefore a real type, distinct from null.
const std::vector<TipCoasigurat> &tipuriCoasigurati()
{
    static const std::vector<TipCoasigurat> t = {{"Sot/Sotie", 1}, {"Copii", 2}, {"Alti intretinuti", 0}};
    return t;
}

namespace {

/// Turns what is typed into capitals before the edit takes it.
class Capitals : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts every input, so it never blocks a keystroke; the
    // cursor position is left alone.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void capitals(QLineEdit *edit)
{
    // QLineEdit does not take ownership of a validator, so the edit is made its parent and deletes
    // it.
    edit->setValidator(new Capitals(edit));
}

TfCoasigurati_sociali::TfCoasigurati_sociali(zv::data::DataSource *row, std::function<bool(const QString &)> isValidCnp,
                                             std::function<void(const QString &)> warn, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_row(row), m_isValidCnp(std::move(isValidCnp)),
      m_warn(std::move(warn)), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fCoasigurati_sociali"));
    setWindowTitle(QStringLiteral("Coasigurati ajutor social"));
    auto *form = new QFormLayout;
    const auto edit = [this, form](const char *caption, const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    DBEdit1 = edit("Nume", "DBEdit1");
    DBEdit2 = edit("Prenume", "DBEdit2");
    DBEdit3 = edit("C.N.P.", "DBEdit3");
    DBEdit4 = edit("Adresa", "DBEdit4");
    capitals(DBEdit1);
    capitals(DBEdit2);
    JvDBComboBox1 = new QComboBox(this);
    JvDBComboBox1->setObjectName(QStringLiteral("JvDBComboBox1"));
    for (const TipCoasigurat &t : tipuriCoasigurati())
        JvDBComboBox1->addItem(QString::fromLatin1(t.caption), t.tip);
    form->addRow(QStringLiteral("Tip"), JvDBComboBox1);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    // QDialog makes its push buttons auto-default, and Enter in a field would then click one and
    // could close the dialog before the row is complete.
    for (QPushButton *b : {JvXPButton1, JvXPButton2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 220);

    if (m_row) {
        const std::pair<QLineEdit *, const char *> fields[] = {
            {DBEdit1, "nume"}, {DBEdit2, "prenume"}, {DBEdit3, "cnp"}, {DBEdit4, "adresa"}};
        for (const auto &[e, field] : fields)
            m_binder->bind(e, m_row, QString::fromLatin1(field));
        // `activated` fires only on the user's own choice, not on setCurrentIndex, so showType can
        // move the combo without writing to the row.
        connect(JvDBComboBox1, &QComboBox::activated, this, [this](int i) {
            zv::data::DataSet *d = m_row->dataSet();
            if (!d || !d->isActive() || d->isEmpty())
                return;
            // A row already in insert or edit state keeps that state; only a browsed one is put in
            // edit before the write.
            if (d->state() == zv::data::DataSetState::Browse)
                d->edit();
            (*d)[QStringLiteral("tip")].setValue(JvDBComboBox1->itemData(i));
        });
        connect(m_row, &zv::data::DataSource::scrolled, this, &TfCoasigurati_sociali::showType);
        connect(m_row, &zv::data::DataSource::dataSetChanged, this, &TfCoasigurati_sociali::showType);
        connect(m_row, &zv::data::DataSource::recordChanged, this, &TfCoasigurati_sociali::showType);
    }
    auto *keys = new zv::core::FieldKeys(this, [this] { done(2); });
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit2, DBEdit4, JvDBComboBox1})
        keys->watch(w);
    // Enter in the CNP: a wrong check digit is reported; the value stays as typed.
    keys->watch(DBEdit3, [this] {
        if (m_isValidCnp && !m_isValidCnp(DBEdit3->text()) && m_warn)
            m_warn(QStringLiteral("CNP eronat !!!"));
        return false;
    });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { done(1); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { done(2); });
}

void TfCoasigurati_sociali::showType()
{
    zv::data::DataSet *d = m_row ? m_row->dataSet() : nullptr;
    if (!d || !d->isActive() || d->isEmpty())
        return;
    // A null type leaves the combo with no selection, as does a value missing from the list. A
    // stored 0 goes through findData and selects index 2.
    const QVariant tip = (*d)[QStringLiteral("tip")].value();
    JvDBComboBox1->setCurrentIndex(tip.isNull() ? -1 : JvDBComboBox1->findData(tip.toInt()));
}

void TfCoasigurati_sociali::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // The binder does not cover the combo, so showType has to follow the refresh at every showing.
    m_binder->refreshAll();
    showType();
    DBEdit1->setFocus();
}

void TfCoasigurati_sociali::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own Escape would end with 0; this one gives the same result as the cancel button.
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(event);
}

} // namespace zv::imports
