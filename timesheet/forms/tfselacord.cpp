/*
 * Asks for a period and shows the piece-work statement of the employee on whom `tPersonal` stands.
 * Each showing proposes the payroll month. Enter is steered by the event filter from the first
 * date to the second and then to "Afiseaza", which ends in `Button1Click`. There the dates are
 * committed and checked, the query in the shared data module is opened, `report` is filled from
 * it, the query is closed and the report is handed to `arata` or to the shared preview.
 */
#include "tfselacord.h"

#include <deschiderepontaj.h>
#include <dateedit.h>
#include <messageboxes.h>

#include <reported.h>
#include <udm.h>
#include <uvextorpreview.h>

#include <dataset.h>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv::timesheet {

// --- the period dialog ---------------------------------------------------------------------------

TfSelAcord::TfSelAcord(Tdm &dm, QWidget *parent) : LookDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fSelAcord"));
    setWindowTitle(QString());
    resize(211, 99);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("De La"), this), 0, 0);
    // the interval's days: the program's date field, typed as clerks write dates
    d1 = new zv::controls::DateEdit(this);
    d1->setObjectName(QStringLiteral("d1"));
    g->addWidget(d1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Pana La"), this), 1, 0);
    d2 = new zv::controls::DateEdit(this);
    d2->setObjectName(QStringLiteral("d2"));
    g->addWidget(d2, 1, 1);
    for (zv::controls::DateEdit *d : {d1, d2})
        d->lineEdit()->installEventFilter(this);  // ahead of the field's own Enter
    b1 = new QPushButton(QStringLiteral("Afiseaza"), this);
    b2 = new QPushButton(QStringLiteral("Terminare"), this);
    // Enter in a dialog presses an auto-default button. With that off, `eventFilter` alone decides
    // what Enter does in the date fields.
    b1->setAutoDefault(false);
    b2->setAutoDefault(false);
    g->addWidget(b1, 2, 0);
    g->addWidget(b2, 2, 1);
    connect(b1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { Button1Click(); }); });
    connect(b2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Runs at each showing, so dates typed earlier give way to the payroll month. The last day is the
// first plus the month's length less one: for `anul` 2024 and `luna` 2, 1 February plus 28 days
// gives 29 February.
void TfSelAcord::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    const QDate first(m_dm.anul, m_dm.luna, 1);
    d1->setDate(first);
    d2->setDate(first.addDays(first.daysInMonth() - 1));
    d1->setFocus();
}

void TfSelAcord::Button1Click()
{
    zv::data::Query &q = m_dm.qrStatAcord;
    zv::data::DataSet &p = m_dm.tPersonal;
    // Without a current employee there is no id to ask for, so the click does nothing and the
    // dialog stays open.
    if (!p.isActive() || p.isEmpty())
        return;
    // the days as typed: a bad one is told and keeps the focus, an empty one is asked for
    if (!d1->commit() || !d2->commit())
        return;
    // A successful `commit` can still leave a field without a date. `d1` is tested first, so with
    // both empty the message comes once and the focus goes to the start day.
    for (zv::controls::DateEdit *d : {d1, d2})
        if (!d->date().isValid()) {
            zv::ui::showMessage(QStringLiteral("Scrieti ziua de inceput si ziua de sfarsit a intervalului (zz.ll.aaaa)."));
            d->setFocus();
            return;
        }
    // Has to come before `umple`: `q` is the same `qrStatAcord` of the data module, and its rows
    // are read there.
    rules::deschideStatAcord(m_dm, {p[QStringLiteral("id")].value(), d1->date(), d2->date()});
    const QString firma = m_dm.tMonitor.isActive() && !m_dm.tMonitor.isEmpty()
                              ? m_dm.tMonitor[QStringLiteral("numefirma")].asString()
                              : m_dm.firma.numefirma;
    report.umple(firma, p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString(),
                 QStringLiteral("in intervalul ") + d1->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                     + d2->date().toString(QStringLiteral("dd/MM/yyyy")),
                 q, m_dm.dataPeListe);
    // The query is closed before anything is shown, so by now `report` must hold all it prints;
    // its row source is the in-memory `rows`.
    q.close();
    // `arata`, when set, takes the place of the shared preview. Both get the member `report`
    // itself, which lives only as long as this dialog.
    if (arata)
        arata(report);
    else if (fVextorPreview)
        fVextorPreview->ArataRaport(&report);
    done(mrOk);
}

// Returning true ends the key press here, so neither the field nor the dialog acts on it again.
// Other keys go on to the base class.
bool TfSelAcord::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key == Qt::Key_Escape && (watched == d1->lineEdit() || watched == d2->lineEdit())) {
            b2->click();
            return true;
        }
        // Focus moves on only when the typed date is accepted. The key is consumed in either case,
        // so a refused date keeps the clerk in the field.
        if (enter && watched == d1->lineEdit()) {
            if (d1->commit())
                d2->setFocus();
            return true;
        }
        if (enter && watched == d2->lineEdit()) {
            if (d2->commit())
                b1->click();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::timesheet
