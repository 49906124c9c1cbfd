/*
 * Prints an employee's certificates and requests: the user picks an employee in the grid, a
 * document kind among the radio buttons, and starts the printing. The chosen kind runs its own
 * routine, which reads the company and employee data, builds the replacements and hands them to
 * the printer with a template. Errors thrown on the way are shown as messages at the one place
 * that starts the work. A member flag carries back whether the document was really printed.
 */
#include "tfadeverinte.h"

#include "documentprinter.h"
#include "tfzilecm.h"

#include <documentfiles.h>
#include <documentrows.h>

#include <udm.h>
#include <vextorgrid.h>

#include <datasetmodel.h>

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::documents {

TfAdeverinte::TfAdeverinte(Tdm &dm, DocumentPrinter &printer, TfZileCM &zileCm, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_printer(printer), m_zileCm(zileCm)
{
    setObjectName(QStringLiteral("fAdeverinte"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(621, 473);
    auto *layout = new QVBoxLayout(this);
    caption = new QLabel(QStringLiteral("Listare adeverinte"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setDataSource(&dm.sPersonal);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP")});
    dbg->setColumnWidth(0, 190);
    dbg->setColumnWidth(1, 200);
    layout->addWidget(dbg, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFixedHeight(113);
    panel->setFont(bold);
    auto *grid = new QHBoxLayout(panel);
    auto *kinds = new QVBoxLayout;
    auto *kinds2 = new QVBoxLayout;
    // The buttons sit in two columns but share `panel` as parent, which is what makes Qt treat
    // them as one exclusive group.
    auto radio = [&](const char *name, const char *text, QVBoxLayout *col) {
        auto *r = new QRadioButton(QString::fromLatin1(text), panel);
        r->setObjectName(QString::fromLatin1(name));
        r->installEventFilter(this);
        col->addWidget(r);
        return r;
    };
    salariat = radio("salariat", "Adeverinta &salariat", kinds);
    venit = radio("venit", "Adeverinta de &venit", kinds);
    cm = radio("cm", "Adeverinta CM", kinds);
    co = radio("co", "Cerere CO", kinds2);
    medic = radio("medic", "Adv. medic fmilie", kinds2);
    sanatate = radio("sanatate", "Adeverinta Sanatate", kinds2);
    salariat->setChecked(true);
    grid->addLayout(kinds);
    grid->addLayout(kinds2);
    b1 = new QPushButton(QStringLiteral("&Listeaza"), panel);
    b1->setObjectName(QStringLiteral("b1"));
    // Keeps the dialog from pressing this button on Enter elsewhere; the event filter decides what
    // Enter does.
    b1->setAutoDefault(false);
    b1->installEventFilter(this);
    JvgButton1 = new QPushButton(QStringLiteral("X"), panel);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    JvgButton1->setAutoDefault(false);
    JvgButton1->setFixedWidth(40);
    grid->addWidget(b1);
    grid->addWidget(JvgButton1);
    layout->addWidget(panel);
    dbg->installEventFilter(this);
    // The lambda drops the result, which matters to callers in code and not to the click.
    connect(b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(JvgButton1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Each showing starts again at the employee grid, with the neutral caption.
void TfAdeverinte::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    SeteazaModSalariat(false);
}

// Moves between choosing an employee and choosing a document. Both parts stay enabled either way;
// what changes is the caption, the window title and the focus. Asking for the second stage with no
// employees falls back to the first.
void TfAdeverinte::SeteazaModSalariat(bool ales)
{
    panel->setEnabled(true);
    dbg->setEnabled(true);
    b1->setEnabled(true);
    if (ales && !m_dm.tPersonal.isEmpty()) {
        caption->setText(QStringLiteral("Adeverinta pentru : ") + m_dm.tPersonal[QStringLiteral("nume")].asString() +
                         QLatin1Char(' ') + m_dm.tPersonal[QStringLiteral("prenume")].asString());
        salariat->setFocus();
    } else {
        caption->setText(QStringLiteral("Listare adeverinte"));
        dbg->setFocus();
    }
    setWindowTitle(caption->text());
}

// Enter goes forward, from the grid to the document kinds, through them, and on the print button
// starts the printing. Escape goes back to the grid, and from the grid closes the window.
bool TfAdeverinte::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == dbg) {
            if (key == Qt::Key_Escape) {
                done(mrCancel);
                return true;
            }
            if (enter) {
                SeteazaModSalariat(true);
                return true;
            }
        } else if (qobject_cast<QRadioButton *>(watched) || watched == b1) {
            if (key == Qt::Key_Escape) {
                SeteazaModSalariat(false);
                return true;
            }
            if (enter) {
                if (watched == b1)
                    b1Click();
                else
                    focusNextChild();
                return true;
            }
        }
    }
    return LookDialog::eventFilter(watched, event);
}

// True means a document was printed. False covers an empty employee list, an error already shown
// to the user, and a document not accepted in the editing window.
bool TfAdeverinte::b1Click()
{
    if (m_dm.tPersonal.isEmpty())
        return false;
    // Cleared first, because the work can finish without an error and still print nothing; a value
    // left from an earlier run would then be reported as success.
    m_printed = false;
    const bool ran = reportFailures([this] {
        if (salariat->isChecked())
            adeverintaSalariat();
        else if (venit->isChecked())
            adeverintaVenit();
        else if (sanatate->isChecked())
            adeverintaSanatate();
        else if (co->isChecked())
            cerereCo();
        else if (medic->isChecked())
            adeverintaMedic();
    });
    return ran && m_printed;
}

namespace {

// Throws instead of returning an empty value, so the certificate routines can go straight on and
// the clerk sees the message through reportFailures.
zv::core::Company openCompany(Tdm &dm)
{
    std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw DocumentError(QStringLiteral("Nu este deschisa nicio firma."));
    return *c;
}

} // namespace

// The employee is taken from the grid's current row at the moment of printing, not from the moment
// the caption was set.
void TfAdeverinte::adeverintaSalariat()
{
    const zv::core::Company company = openCompany(m_dm);
    const EmployeeDoc e = readEmployeeDoc(company, m_dm.tPersonal[QStringLiteral("id")].asLargeInt());
    m_printed = m_printer.run(company, QStringLiteral("adeverintas.rtf"), employeeCertificate(e, readCompanyDoc(company)),
                              QString::fromLatin1(employeeCertificateOutput), PageKind::Employee);
}

// The pay is checked before the table and the sheet are read, so a refused certificate stops early
// and no document is filled.
void TfAdeverinte::adeverintaVenit()
{
    const zv::core::Company company = openCompany(m_dm);
    const qlonglong id = m_dm.tPersonal[QStringLiteral("id")].asLargeInt();
    const EmployeeDoc e = readEmployeeDoc(company, id);
    const IncomePay pay = readIncomePay(company, id);
    try {
        checkIncomePay(pay);
    } catch (const DocumentError &) {
        done(mrCancel); // the form closes, as after any check that stops the certificate
        // The same exception goes on to reportFailures, so its message appears after the form has
        // been closed.
        throw;
    }
    const IncomeTable table = readIncomeTable(company, id);
    const IncomeSheet sheet = readIncomeSheet(company, id, pay);
    // The table is used twice: for the replacements in the text, and by address for the page,
    // which draws it. It is a local that outlives the call.
    m_printed = m_printer.run(company, QStringLiteral("adeverinta.rtf"),
                              incomeCertificate(e, readCompanyDoc(company), pay, sheet.net, sheet.bonuses, table),
                              QString::fromLatin1(certificateOutput), PageKind::Income, &table);
}

// The sick days are read from the company data for this employee and go into the text; the page is
// the shared one, without the month's logos.
void TfAdeverinte::adeverintaSanatate()
{
    const zv::core::Company company = openCompany(m_dm);
    const qlonglong id = m_dm.tPersonal[QStringLiteral("id")].asLargeInt();
    const EmployeeDoc e = readEmployeeDoc(company, id);
    m_printed = m_printer.run(company, QStringLiteral("adeverinta_sanatate.rtf"),
                              healthCertificate(e, readCompanyDoc(company), healthCertificateSickDays(company, id)),
                              QString::fromLatin1(certificateOutput), PageKind::Shared);
}

void TfAdeverinte::cerereCo()
{
    const zv::core::Company company = openCompany(m_dm);
    const qlonglong id = m_dm.tPersonal[QStringLiteral("id")].asLargeInt();
    const EmployeeDoc e = readEmployeeDoc(company, id);
    // The days asked for and the start date are typed in this modal window, so they are read after
    // it closes.
    m_zileCm.exec();
    const QString requested = m_zileCm.co->text();
    const QString start = m_zileCm.data->text();
    // The balance takes in the days due, the days already taken and the days now requested, the
    // last still as typed text.
    const int remaining = remainingLeaveDays(leaveDaysDue(company, e), leaveDaysTaken(company, id), requested);
    leaveStartDate(start);
    m_printed = m_printer.run(company, QStringLiteral("adeverinta_cm.rtf"),
                              leaveRequest(e, readCompanyDoc(company), requested, start, QDate::currentDate(), remaining),
                              QString::fromLatin1(certificateOutput), PageKind::Shared);
}

// The dependants are looked up by the employee's id and passed to the text builder along with the
// employee and the company.
void TfAdeverinte::adeverintaMedic()
{
    const zv::core::Company company = openCompany(m_dm);
    const qlonglong id = m_dm.tPersonal[QStringLiteral("id")].asLargeInt();
    const EmployeeDoc e = readEmployeeDoc(company, id);
    m_printed = m_printer.run(company, QStringLiteral("adv_medic.rtf"),
                              familyDoctorCertificate(e, readCompanyDoc(company), familyDoctorDependants(company, id)),
                              QString::fromLatin1(certificateOutput), PageKind::Shared);
}

} // namespace zv::documents
