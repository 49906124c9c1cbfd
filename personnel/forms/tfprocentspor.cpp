/*
 * Edits one bonus or deduction row of an employee, with two public flags deciding which kind of
 * row it is and whether its type can be picked. The constructor builds the widgets and key
 * handling once, while showEvent runs showRow on each show, and that calls bindFor to tie the
 * fields to the matching data sources before the values are refreshed. Accepting and leaving both
 * pass through done, which may refuse and keep the dialog open. Both flags are read at show time,
 * so they must be set before the dialog is shown.
 */
#include "tfprocentspor.h"

#include <dateedit.h>
#include <dialogkeys.h>
#include <reported.h>

#include <lookup.h>
#include <nomenclatures.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zv::personnel {

namespace {

zv::data::DataSet *dataSetNamed(QObject &dm, const char *name)
{
    return &zv::core::dataSet(dm, QString::fromLatin1(name));
}

zv::data::DataSource *sourceNamed(QObject &dm, const char *name)
{
    return &zv::core::dataSource(dm, QString::fromLatin1(name));
}

} // namespace

TfProcentSpor::TfProcentSpor(QObject &dataModule, std::function<int()> salaryType, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule), m_salaryType(std::move(salaryType))
{
    setObjectName(QStringLiteral("fProcentSpor"));
    Label4 = new QLabel(this);
    DBLookupComboBox1 = new QComboBox(this);
    spor = new QLabel(this);
    DBEdit1 = new QLineEdit(this);
    DBEdit2 = new QLineEdit(this);
    Label5 = new QLabel(QStringLiteral("Data acordarii:"), this);
    // the date the bonus was granted: the program's date field, typed as clerks write dates
    dataAcordarii = new zv::controls::DateEdit(this);
    // This is the line edit inside the date control, not a separate widget; it is kept so that the
    // key watcher can attach to it.
    DBEdit3 = dataAcordarii->lineEdit();
    DBCheckBox1 = new QCheckBox(QStringLiteral("mandat"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(spor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Procent:"), this), 2, 0);
    grid->addWidget(DBEdit1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suma:"), this), 3, 0);
    grid->addWidget(DBEdit2, 3, 1);
    grid->addWidget(Label5, 4, 0);
    grid->addWidget(dataAcordarii, 4, 1);
    grid->addWidget(DBCheckBox1, 5, 1);

    // Leaving a field this way ends with 2, the same result Escape gives in keyPressEvent. A
    // handler passed to watch returns true when it has dealt with the key.
    auto *keys = new zv::core::FieldKeys(this, [this] { done(2); });
    keys->watch(DBLookupComboBox1);
    keys->watch(DBEdit1);
    // A deduction hides the date, so its sum field accepts the dialog itself; the call goes
    // through done and its type check.
    keys->watch(DBEdit2, [this] {
        if (!pentruRetineri)
            return false;  // on to the date
        done(1);
        return true;
    });
    // The dialog accepts only when commit takes the typed date. True is returned either way, so a
    // refused date does not let the key move on.
    keys->watch(DBEdit3, [this] {
        if (dataAcordarii->commit())
            done(1);
        return true;
    });
    keys->watch(DBCheckBox1);
}

void TfProcentSpor::bindFor(bool deductions)
{
    // The two kinds of row use different sources and key fields, so the binder is replaced at
    // every call instead of adding new bindings to old ones. On the first call the pointer is
    // null, which delete accepts.
    delete m_binder;
    m_binder = new zv::data::DataBinder(this);
    auto *rows = sourceNamed(m_dm, deductions ? "sPersoaneRetineri" : "sPersoaneSporuri");
    auto *types = sourceNamed(m_dm, deductions ? "sRetineri" : "sSporuri");
    m_binder->bind(DBEdit1, rows, QStringLiteral("procent"));
    m_binder->bind(DBEdit2, rows, QStringLiteral("suma"));
    m_binder->bindLookup(DBLookupComboBox1, rows, deductions ? QStringLiteral("idretinere") : QStringLiteral("idspor"),
                             types, QStringLiteral("id"), QStringLiteral("denumire"));
    if (deductions)
        m_binder->bind(DBCheckBox1, rows, QStringLiteral("mandat"));
    // a deduction has no date: the field is hidden and bound to nothing
    dataAcordarii->bind(deductions ? nullptr : rows, QStringLiteral("datamodificarii"));
}

void TfProcentSpor::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    DBLookupComboBox1->setVisible(cuAlegere);
    // The flags can differ from one show to the next, so binding and visibility are worked out
    // here and not in the constructor.
    zv::core::reported([this] { showRow(); });
    Label4->setVisible(cuAlegere);
    spor->setVisible(!cuAlegere);
    if (cuAlegere)
        DBLookupComboBox1->setFocus();
    else
        DBEdit1->setFocus();
}

void TfProcentSpor::showRow()
{
    zv::data::DataSet *row = dataSetNamed(m_dm, pentruRetineri ? "tPersoaneRetineri" : "tPersoaneSporuri");
    zv::data::DataSet *types = dataSetNamed(m_dm, pentruRetineri ? "tRetineri" : "tSporuri");
    const QString key = pentruRetineri ? QStringLiteral("idretinere") : QStringLiteral("idspor");
    // Binding comes before the refresh at the end, which works on the binder created here.
    bindFor(pentruRetineri);
    Label4->setText(pentruRetineri ? QStringLiteral("Retineri:") : QStringLiteral("Sporuri:"));
    // Cleared first, so that a type that is null or not found leaves an empty label and not the
    // name from an earlier show. The locate below moves the cursor of the type dataset itself.
    spor->clear();
    // The name of the row's own type, whatever type the list stands on.
    if (types->isActive() && !row->isEmpty() && !(*row)[key].isNull()
        && types->locate(QStringLiteral("id"), (*row)[key].value()))
        spor->setText((*types)[QStringLiteral("denumire")].asString());
    Label5->setVisible(!pentruRetineri);
    dataAcordarii->setVisible(!pentruRetineri);
    if (pentruRetineri) {
        // An empty m_salaryType counts as not allowed and is not called.
        const bool mandate = m_salaryType && mandateAllowed(m_salaryType());
        DBCheckBox1->setVisible(mandate);
        // With the box hidden the user could not untick it, so a row being edited or inserted gets
        // false. A row in Browse is left untouched.
        if (!mandate && row->state() != zv::data::DataSetState::Browse)
            (*row)[QStringLiteral("mandat")].setValue(false);
    } else {
        DBCheckBox1->setVisible(false);
    }
    if (m_binder)
        m_binder->refreshAll();
}

void TfProcentSpor::done(int result)
{
    // Any result other than 1 passes unchecked, as does 1 when the type was not open to choice.
    if (result == 1 && cuAlegere) {
        zv::data::DataSet *row = dataSetNamed(m_dm, pentruRetineri ? "tPersoaneRetineri" : "tPersoaneSporuri");
        const QString key = pentruRetineri ? QStringLiteral("idretinere") : QStringLiteral("idspor");
        // In Browse no edit is pending, so the constant 1 lets the check pass. Otherwise the row's
        // own key decides: null or 0 is refused, 7 is accepted.
        const QVariant tip = row->state() != zv::data::DataSetState::Browse ? (*row)[key].value() : QVariant(1);
        if (!tip.isValid() || tip.isNull() || tip.toLongLong() == 0) {
            zv::ui::showMessage(pentruRetineri
                                    ? QStringLiteral("Retineri: alegeti din lista retinerea sau dreptul net.\nRetinerea nu a fost salvata.")
                                    : QStringLiteral("Sporuri: alegeti din lista sporul.\nSporul nu a fost salvat."));
            DBLookupComboBox1->setFocus();
            // Returning without the base call is what keeps the dialog open.
            return;
        }
    }
    LookDialog::done(result);
}

void TfProcentSpor::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own Escape handling would reject with 0, while this dialog's cancel result is 2.
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(event);
}

} // namespace zv::personnel
