/*
 * An edit form for an employee's decisions, with printing of the current one. The editors are
 * bound to the table's fields, and the chosen type decides which of three pages is shown. The
 * number, date and activity of the last posted decision are kept in ultim: onShow empties it,
 * afterPost fills it and prefill copies it into the record. Printing reads the decision from the
 * query, adds the employee and company data and passes the document to the printer.
 */
#include "tfpersonaldecizii.h"

#include <dateedit.h>

#include "documentprinter.h"

#include <documentfiles.h>
#include <documentrows.h>

#include <udm.h>
#include <vextorgrid.h>

#include <datasetmodel.h>

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv::documents {

namespace {

// A null field becomes an invalid QDate, which stands for "no date" in the rest of this code.
QDate dateOf(const zv::data::Field &f) { return f.isNull() ? QDate() : f.asDate(); }

} // namespace

TfPersonalDecizii::TfPersonalDecizii(Tdm &dm, DocumentPrinter &printer, QWidget *parent)
    : EditFrame(dm, dm.tDecizii, dm.qDecizii, dm.sqDecizii, dm.sDecizii, QStringLiteral("fPersonalDecizii"),
                QStringLiteral("Listare decizii"), parent),
      m_printer(printer)
{
    dbg_decizii->dataModel()->setColumns({QStringLiteral("nr"), QStringLiteral("data"), QStringLiteral("tip")},
                                         {QStringLiteral("Numar"), QStringLiteral("Data"), QStringLiteral("Tip")});
    // The editors start as children of panel; adding them to a form layout moves them to the
    // widget that layout belongs to.
    auto edit = [this](const char *name, const char *field) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        binder.bind(e, &tableSource(), QString::fromLatin1(field));
        keyed(e);
        return e;
    };
    // the decision's dates: the program's date field, typed as clerks write dates
    auto date = [this](const char *name, const char *field) {
        auto *d = new zv::controls::DateEdit(panel);
        d->setObjectName(QString::fromLatin1(name));
        d->bind(&tableSource(), QString::fromLatin1(field));
        keyed(d);
        return d;
    };
    auto *head = new QFormLayout;
    numar = edit("numar", "nr");
    DBEdit2 = date("DBEdit2", "data");
    combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("combo"));
    // The type can also be typed freely, so it need not be one of decisionKinds().
    combo->setEditable(true);
    for (const QString &k : decisionKinds())
        combo->addItem(k);
    binder.bind(combo, &tableSource(), QStringLiteral("tip"));
    keyed(combo);
    head->addRow(QStringLiteral("Numar"), numar);
    head->addRow(QStringLiteral("Din data"), DBEdit2);
    head->addRow(QStringLiteral("Tip"), combo);
    fields->addLayout(head);
    pg = new QStackedWidget(panel);
    pg->setObjectName(QStringLiteral("pg"));
    auto *sst = new QWidget(pg);
    sst->setObjectName(QStringLiteral("sst"));
    auto *f1 = new QFormLayout(sst);
    nrDc = edit("DBEdit3", "nr_dc");
    dataDc = date("DBEdit4", "data_dc");
    activitate = edit("DBEdit5", "activitate_suspendata");
    // The columns dela and panala are shared: dela has an editor on all three pages and panala on
    // the first two. The page shown changes how the period is entered, not where it is stored.
    sstDela = date("DBEdit6", "dela");
    sstPanala = date("DBEdit8", "panala");
    DBEdit7 = edit("DBEdit7", "nr_zile");
    f1->addRow(QStringLiteral("Decizia numarul"), nrDc);
    f1->addRow(QStringLiteral("din data"), dataDc);
    f1->addRow(QStringLiteral("privind intreruperea temporara a activitatii"), activitate);
    f1->addRow(QStringLiteral("Suspendare in perioada"), sstDela);
    f1->addRow(QStringLiteral("-"), sstPanala);
    f1->addRow(QStringLiteral("pentru (zile.)"), DBEdit7);
    auto *susp = new QWidget(pg);
    susp->setObjectName(QStringLiteral("suspendare"));
    auto *f2 = new QFormLayout(susp);
    suspDela = date("DBEdit9", "dela");
    suspPanala = date("DBEdit10", "panala");
    f2->addRow(QStringLiteral("In perioada"), suspDela);
    f2->addRow(QStringLiteral("-"), suspPanala);
    auto *inc = new QWidget(pg);
    inc->setObjectName(QStringLiteral("incetare"));
    auto *f3 = new QFormLayout(inc);
    incDela = date("DBEdit11", "dela");
    f3->addRow(QStringLiteral("Incepand cu data de"), incDela);
    // The order of adding gives the page numbers 0, 1 and 2 that comboClick selects.
    pg->addWidget(sst);
    pg->addWidget(susp);
    pg->addWidget(inc);
    fields->addWidget(pg);
    // Lets eventFilter offer a number of days when the field receives the focus.
    DBEdit7->installEventFilter(this);
    // textActivated is sent when the user picks an item, not when the program sets the text.
    connect(combo, &QComboBox::textActivated, this, [this] { comboClick(); });
}

void TfPersonalDecizii::onShow()
{
    // With an empty number prefill does nothing, so nothing is carried over from before this
    // showing.
    ultim = {QString(), QDate::currentDate(), QString()};
}

void TfPersonalDecizii::comboClick()
{
    const QString tip = combo->currentText();
    // The second kind shows page 1 and the third page 2; the first kind and any typed text that
    // matches neither show page 0.
    pg->setCurrentIndex(tip == decisionKinds()[1] ? 1 : tip == decisionKinds()[2] ? 2 : 0);
}

void TfPersonalDecizii::prefill()
{
    // The number decides for all three values: if it is empty, the date and activity are not
    // copied either.
    if (ultim.nrDc.isEmpty())
        return;
    m_table[QStringLiteral("nr_dc")].setValue(ultim.nrDc);
    m_table[QStringLiteral("data_dc")].setValue(ultim.dataDc);
    m_table[QStringLiteral("activitate_suspendata")].setValue(ultim.activitate);
}

void TfPersonalDecizii::beforePost()
{
    // These three fields belong to the first kind only. For other kinds the number and activity
    // are emptied and the date is set to today, so leftovers from prefill are not stored. The
    // empty number then reaches ultim through afterPost and stops the next prefill.
    if (m_table[QStringLiteral("tip")].asString() != decisionKinds()[0]) {
        m_table[QStringLiteral("nr_dc")].setValue(QString());
        m_table[QStringLiteral("activitate_suspendata")].setValue(QString());
        m_table[QStringLiteral("data_dc")].setValue(QDate::currentDate());
    }
}

void TfPersonalDecizii::afterPost()
{
    ultim.nrDc = m_table[QStringLiteral("nr_dc")].asString();
    ultim.dataDc = dateOf(m_table[QStringLiteral("data_dc")]);
    ultim.activitate = m_table[QStringLiteral("activitate_suspendata")].asString();
}

// Suggests the length from the two dates when the field is entered. A value already there wins: 5
// days stay 5, while null or 0 is replaced if defaultDecisionDays returns a number.
void TfPersonalDecizii::DBEdit7Enter()
{
    try {
        const zv::data::Field &days = m_table[QStringLiteral("nr_zile")];
        if (!days.isNull() && days.asInteger() != 0)
            return;
        if (const std::optional<int> n =
                defaultDecisionDays(dateOf(m_table[QStringLiteral("dela")]), dateOf(m_table[QStringLiteral("panala")])))
            m_table[QStringLiteral("nr_zile")].setValue(*n);
        // The value was set in the table and not in the editor, so the bound editors are refreshed
        // to show it.
        binder.refreshAll();
    } catch (...) {
        // the field keeps its value
    }
}

bool TfPersonalDecizii::eventFilter(QObject *watched, QEvent *event)
{
    // Limited to edit mode, because the handler writes to the record.
    if (watched == DBEdit7 && event->type() == QEvent::FocusIn && modEditare())
        DBEdit7Enter();
    // The event is passed on, so the editor still gets its normal focus handling.
    return EditFrame::eventFilter(watched, event);
}

DecisionDoc TfPersonalDecizii::currentDecision() const
{
    DecisionDoc d;
    zv::data::Query &q = m_dm.qDecizii;
    // With the query closed or empty the caller gets a DecisionDoc with nothing filled in.
    if (!q.isActive() || q.isEmpty())
        return d;
    d.nr = q[QStringLiteral("nr")].asString();
    d.data = dateOf(q[QStringLiteral("data")]);
    d.tip = q[QStringLiteral("tip")].asString();
    d.nrDc = q[QStringLiteral("nr_dc")].asString();
    d.dataDc = dateOf(q[QStringLiteral("data_dc")]);
    d.activitateSuspendata = q[QStringLiteral("activitate_suspendata")].asString();
    d.dela = dateOf(q[QStringLiteral("dela")]);
    d.panala = dateOf(q[QStringLiteral("panala")]);
    d.nrZile = q[QStringLiteral("nr_zile")].isNull() ? 0 : q[QStringLiteral("nr_zile")].asInteger();
    return d;
}

void TfPersonalDecizii::j_listareClick()
{
    // The decision is read from the query, not from the record being edited, so printing waits
    // until editing has ended. It also needs an employee row to take the id from.
    if (modEditare() || m_dm.tPersonal.isEmpty())
        return;
    reportFailures([this] {
        const std::optional<zv::core::Company> company = m_dm.company();
        if (!company)
            return;
        const DecisionDoc d = currentDecision();
        const EmployeeDoc e = readEmployeeDoc(*company, m_dm.tPersonal[QStringLiteral("id")].asLargeInt());
        // The template follows the stored type of the decision, not the text now in the combo.
        m_printer.run(*company, decisionTemplate(d.tip), decisionDocument(d, e, readCompanyDoc(*company)),
                      QString::fromLatin1(decisionOutput), PageKind::Shared);
    });
}

} // namespace zv::documents
