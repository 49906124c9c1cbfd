/*
 * Edits one bank account row through bound fields and lets the dialog close with 1 only after the
 * account has been checked. The bank edit has its own link to the row and to the list of banks,
 * while the symbol and the number go through the binder. The button and Enter in the number field
 * both lead to `accept1`, which checks the symbol, the number and then the bank. The row must be
 * in edit or insert before the dialog is shown, and posting or cancelling it is left to whoever
 * opened it.
 */
#include "tfcontbancar.h"

#include <define.h>
#include <dialogkeys.h>
#include <formhelpers.h>

#include <lookup.h>
#include <databinder.h>
#include <dataset.h>
#include <zanboautocompletitionedit.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

TfContBancar::TfContBancar(QObject &dataModule, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fContBancar"));
    setWindowTitle(QStringLiteral("Cont bancar personal"));
    auto *form = new QFormLayout;
    banca = new TZANBOAutoCompletitionEdit(this);
    banca->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit1"));
    simbol = new QLineEdit(this);
    nrCont = new QLineEdit(this);
    form->addRow(QStringLiteral("Banca"), banca);
    form->addRow(QStringLiteral("Simbol cont"), simbol);
    form->addRow(QStringLiteral("Nr /ID cont"), nrCont);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {JvXPButton1, JvXPButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto *row = &zv::core::dataSource(dataModule, QStringLiteral("sConturiLaBanci"));
    auto *banks = &zv::core::dataSource(dataModule, QStringLiteral("sBanci"));
    if (row) {
        // The row stores the bank's `id` in `idbanca`, and the edit shows and searches its
        // `denumire`.
        banca->SetDataSource(row);
        banca->SetDataField(QStringLiteral("idbanca"));
        banca->SetKeyField(QStringLiteral("id"));
        banca->SetListSource(banks);
        banca->SetListField(QStringLiteral("denumire"));
        // The handler goes through the member function, so `selecteazaBanca` is read when a bank
        // is missing and may be assigned after construction.
        banca->OnNotInListSource = [this](QObject *) { bankNotInList(); };
        m_binder->bind(simbol, row, QStringLiteral("simbol"));
        m_binder->bind(nrCont, row, QStringLiteral("nr_cont"));
    }
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { accept1(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { done(2); });
    auto *keys = new zv::core::FieldKeys(this, [this] { done(2); });
    // The bank's edit writes the chosen bank on Enter itself; the form's keys follow it.
    banca->OnKeyDown = [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            simbol->setFocus();
        else if (event->key() == Qt::Key_Escape)
            done(2);
    };
    keys->watch(simbol);
    // The number is the last field, so Enter here does the same as "De acord", with the same
    // checks.
    keys->watch(nrCont, [this] {
        accept1();
        return true;
    });
}

QString TfContBancar::ibanError(const QString &text)
{
    return IbanError(text, QStringLiteral("Nr /ID cont"));
}

// Each failed check shows its message, puts the focus on the field to correct and returns without
// closing, so the typed values stay in the row. Only the first failure is reported at a time.
void TfContBancar::accept1()
{
    // The symbol is the account the banks' payment files write; the number may be one too.
    if (const QString error = IbanError(simbol->text(), QStringLiteral("Simbol cont")); !error.isEmpty()) {
        zv::ui::showMessage(error);
        simbol->setFocus();
        return;
    }
    if (const QString error = ibanError(nrCont->text()); !error.isEmpty()) {
        zv::ui::showMessage(error);
        nrCont->setFocus();
        return;
    }
    // An account is an account at a bank, typed as the number or as the card's symbol: one
    // without it is not saved (the card transfer drops the accounts without a bank).
    zv::data::DataSource *row = banca->GetDataSource();
    zv::data::DataSet *d = row ? row->dataSet() : nullptr;
    // The number takes precedence over the symbol, both without outer spaces. A number of two
    // spaces with the symbol " 12 " gives "12". When both are blank, `cont` is empty and the bank
    // is not required.
    const QString cont = !nrCont->text().trimmed().isEmpty() ? nrCont->text().trimmed() : simbol->text().trimmed();
    if (d && d->isActive() && !d->isEmpty() && !cont.isEmpty()) {
        // The bank is taken from the row, not from the text in the edit: a name typed but not
        // resolved to an `idbanca` does not count as a bank. A missing value, null and 0 all mean
        // that none is chosen.
        const QVariant bank = (*d)[QStringLiteral("idbanca")].value();
        if (!bank.isValid() || bank.isNull() || bank.toLongLong() == 0) {
            zv::ui::showMessage(QStringLiteral("Banca: alegeti banca la care este contul %1.\nContul nu a fost salvat.")
                                    .arg(cont));
            banca->setFocus();
            return;
        }
    }
    done(1);
}

// `refreshAll` reloads the symbol and the number from the current row. The bank edit is not among
// the binder's fields.
void TfContBancar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_binder->refreshAll();
    banca->setFocus();
}

void TfContBancar::bankNotInList() { zv::core::offerMissingEntry(banca, selecteazaBanca); }

} // namespace zv::personnel
