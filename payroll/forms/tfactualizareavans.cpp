/*
 * Lets the clerk pick an employee in a list and edit the four advance fields of that employee's
 * pay row. The list shows sPersonal while the fields are bound to sSalarizare, so the two datasets
 * must be kept on the same employee; followEmployee is run for this on activation. The window is
 * either browsing or editing, and ModEditare switches between them. Enter in the list starts
 * editing, and confirming or giving up settles the pay row before returning to the list.
 */
#include "tfactualizareavans.h"

#include <avans.h>
#include <reported.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <udm.h>

#include <messageboxes.h>

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::payroll {

using zv::core::reported;

TfActualizareAvans::TfActualizareAvans(Tdm &dm, QWidget *parent)
    : FereastraPontaj(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fActualizareAvans"));
    setWindowTitle(QStringLiteral("Avansuri salariati"));
    resize(520, 560);
    // Reads the current row at each call, so the name follows the list's selection; a closed or
    // empty dataset gives an empty name instead of a field read.
    employeeName = [this] {
        zv::data::DataSet &p = m_dm.tPersonal;
        return p.isActive() && !p.isEmpty()
                   ? p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString()
                   : QString();
    };
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sPersonal);
    dbg->dataModel()->setColumns({QStringLiteral("marca"), QStringLiteral("nume"), QStringLiteral("prenume")},
                                 {QStringLiteral("Marca"), QStringLiteral("Nume"), QStringLiteral("Prenume")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see Enter and Escape before the grid handles them itself.
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    layout->addWidget(panel);
    auto *form = new QFormLayout(panel);
    // The pointer is taken by reference, so each call fills the member itself; binding and key
    // watching are done here together so that no field gets one without the other.
    const auto edit = [&](QLineEdit *&e, const char *name, const char *caption, const char *field) {
        e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        form->addRow(QString::fromLatin1(caption), e);
        m_binder->bind(e, &m_dm.sSalarizare, QString::fromLatin1(field));
        keys().watch(e);
    };
    edit(DBEdit1, "DBEdit1", "Avans", "avans");
    edit(DBEdit2, "DBEdit2", "Ore avans", "oreavans");
    edit(DBEdit3, "DBEdit3", "Avans pe card", "cardavans");
    edit(DBEdit4, "DBEdit4", "Tichete pe avans", "nrtichete_avans");
    auto *buttons = new QHBoxLayout();
    form->addRow(buttons);
    b2 = new QPushButton(QStringLiteral("&Confirma"), panel);
    b2->setObjectName(QStringLiteral("b2"));
    b3 = new QPushButton(QStringLiteral("&Renunta"), panel);
    b3->setObjectName(QStringLiteral("b3"));
    for (QPushButton *b : {b2, b3}) {
        // An auto-default button in a Qt dialog is pressed by Enter, which here has its own
        // meaning in the list and the fields.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    setConfirmButton(b2);
    escape = [this] { b3Click(); };
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    connect(b2, &QPushButton::clicked, this, [this] { reported([this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { reported([this] { b3Click(); }); });
}

QString TfActualizareAvans::browsingCaption() const
{
    return QStringLiteral("Avansuri salariati");
}

QString TfActualizareAvans::editingCaption() const
{
    return QStringLiteral("Avans pentru : ");
}

void TfActualizareAvans::prepareShow()
{
    rules::deschideAvansurile(m_dm);
}

void TfActualizareAvans::modeChanged(bool editing)
{
    // Only one half is enabled at a time, so the employee cannot be changed from the list during
    // an edit. Enabling comes before setFocus because a disabled widget does not take the focus.
    panel->setEnabled(editing);
    dbg->setEnabled(!editing);
    if (editing)
        DBEdit1->setFocus();
    else
        dbg->setFocus();
}

void TfActualizareAvans::b2Click()
{
    zv::data::DataSet &s = m_dm.tSalarizare;
    // Without a pending edit there is nothing to post and the window just returns to the list.
    // Posting comes before the mode change, so a post that throws leaves the panel in editing.
    if (s.state() == zv::data::DataSetState::Edit || s.state() == zv::data::DataSetState::Insert)
        s.post();
    ModEditare(false);
}

void TfActualizareAvans::b3Click()
{
    zv::data::DataSet &s = m_dm.tSalarizare;
    // Cancelling in the Insert state drops the new row, in the Edit state only the changed values;
    // in other states the row is left alone.
    if (s.state() == zv::data::DataSetState::Edit || s.state() == zv::data::DataSetState::Insert)
        s.cancel();
    ModEditare(false);
}

void TfActualizareAvans::changeEvent(QEvent *event)
{
    FereastraPontaj::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well as on gaining it; isActiveWindow
    // keeps only the gain. The follow-up is optional, and calling an empty std::function would
    // throw.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && followEmployee)
        reported(followEmployee);
}

bool TfActualizareAvans::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the key here, so the grid does not also act on it. Escape closes the
    // window from the list only; during an edit the grid is disabled and the escape handler set in
    // the constructor gives up the edit instead.
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            reported([this] { ModEditare(true); });
            return true;
        }
    }
    return FereastraPontaj::eventFilter(watched, event);
}

} // namespace zv::payroll
