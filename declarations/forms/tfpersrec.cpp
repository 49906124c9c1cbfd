/*
 * Keeps two lists side by side, the existing persons and those to be corrected, and moves people
 * between them. Moving right starts a correction from the current person and opens the record form
 * on it; moving left removes the correction of the current row. Both lists are then reopened
 * through the data module to show the result. The datasets are looked up there by name, so the
 * form works on the same current rows as its grids.
 */
#include "tfpersrec.h"

#include "tfrectificativa.h"

#include <corrections/corrections.h>
#include <reported.h>

#include <lookup.h>
#include <QLineEdit>
#include <vextorgrid.h>

#include <dataset.h>
#include <datasetmodel.h>

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::declarations {

using zv::core::dataSet;
using zv::core::dataSource;

TfPersRec::TfPersRec(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_company(std::move(company))
{
    setObjectName(QStringLiteral("fPersRec"));
    setWindowTitle(QStringLiteral("Persoane de rectificat"));
    // Without a window frame there is no title bar to close the form by; the closing button and
    // Escape do it.
    setWindowFlag(Qt::FramelessWindowHint);
    resize(900, 520);

    DBLookupListBox1 = new VextorGrid(this);
    DBLookupListBox1->setObjectName(QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->setDataSource(&dataSource(dataModule, QStringLiteral("sPersonal")));
    DBLookupListBox2 = new VextorGrid(this);
    DBLookupListBox2->setObjectName(QStringLiteral("DBLookupListBox2"));
    DBLookupListBox2->setDataSource(&dataSource(dataModule, QStringLiteral("sRec")));
    for (VextorGrid *g : {DBLookupListBox1, DBLookupListBox2}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->installEventFilter(this);
    }
    // Only the names show: the left list surname and first name, the right one the stored name.
    const auto showOnly = [](VextorGrid *grid, const QStringList &columns, const QList<int> &widths) {
        // A closed dataset is passed over; its columns are set when the source next signals a
        // change.
        zv::data::DataSet *d = grid->dataSource()->dataSet();
        if (!d || !d->isActive())
            return;
        const QStringList names = d->fieldNames();
        // Fields outside the wanted list are hidden, and widths are matched by position in that
        // list. With the fields idpers, nume, prenume on the left, idpers is hidden, nume gets 145
        // and prenume 203.
        for (int c = 0; c < names.size(); ++c) {
            const int k = int(columns.indexOf(names[c]));
            grid->setColumnHidden(c, k < 0);
            if (k >= 0)
                grid->setColumnWidth(c, widths[k]);
        }
    };
    // showOnly is captured by copy because this lambda stays connected after the constructor has
    // returned.
    const auto columns = [this, showOnly] {
        showOnly(DBLookupListBox1, {QStringLiteral("nume"), QStringLiteral("prenume")}, {145, 203});
        showOnly(DBLookupListBox2, {QStringLiteral("nume")}, {351});
    };
    // The choice of columns is applied again at each change of the dataset, so it also holds for a
    // list opened or reopened later.
    for (VextorGrid *g : {DBLookupListBox1, DBLookupListBox2})
        connect(g->dataSource(), &zv::data::DataSource::dataSetChanged, this, columns);
    columns();

    b1 = new QPushButton(QStringLiteral("&>>"), this);
    b1->setObjectName(QStringLiteral("b1"));
    JvXPButton1 = new QPushButton(QStringLiteral("&<<"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    j4->setObjectName(QStringLiteral("j4"));
    // The event filter is put on the buttons too, so that Enter moves on from them instead of
    // pressing them; Space and the mouse still do.
    for (QPushButton *b : {b1, JvXPButton1, j4}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Persoane existente"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Persoane de rectificat"), this), 0, 2);
    grid->addWidget(DBLookupListBox1, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(b1);
    middle->addWidget(JvXPButton1);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(DBLookupListBox2, 1, 2);
    grid->addWidget(j4, 2, 2, Qt::AlignRight);

    // One record form, owned by this dialog and bound to the corrections' source, serves each
    // correction in turn.
    fRectificativa = new TfRectificativa(dataSource(dataModule, QStringLiteral("sRec")), this);
    // Held as a replaceable function, so the record can be answered without opening a modal
    // window.
    showRecord = [](TfRectificativa &form) { return form.exec(); };

    connect(b1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b1Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { JvXPButton1Click(); }); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPersRec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DBLookupListBox1->setFocus();
}

bool TfPersRec::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Escape closes the form from any watched widget, lists and buttons alike.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in a list moves its current person to the other list, like the button pointing that
    // way; on a button it passes the focus on.
    if (watched == DBLookupListBox1)
        zv::core::reported([this] { b1Click(); });
    else if (watched == DBLookupListBox2)
        zv::core::reported([this] { JvXPButton1Click(); });
    else if (auto *w = qobject_cast<QWidget *>(watched))
        w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    // Consumed in each of these cases, so the grid or the button does not handle the same Enter
    // again.
    return true;
}

void TfPersRec::reopen()
{
    rules::redeschideRectificari(m_dm);
}

void TfPersRec::b1Click()
{
    zv::data::DataSet &personal = dataSet(m_dm, QStringLiteral("tPersonal"));
    // With no person in the left list there is nothing to start a correction from.
    if (personal.isEmpty())
        return;
    zv::data::DataSet &rec = dataSet(m_dm, QStringLiteral("tRec"));
    // This comes before the form is shown, because the form edits the current record of the
    // corrections' dataset.
    beginCorrection(rec, personal);
    try {
        // The form's result is not used; the state of the dataset afterwards tells whether the
        // record was posted or is still open.
        showRecord(*fRectificativa);
    } catch (...) {
        // A record still pending is dropped before the exception goes on, so the dataset is not
        // left in edit or insert for the next correction.
        if (rec.state() == zv::data::DataSetState::Edit || rec.state() == zv::data::DataSetState::Insert)
            rec.cancel();
        throw;
    }
    // A record closed without its answer keeps nothing.
    if (rec.state() == zv::data::DataSetState::Edit || rec.state() == zv::data::DataSetState::Insert)
        rec.cancel();
    // Comes after the cancel, so the lists are reopened with no edit pending.
    reopen();
}

void TfPersRec::JvXPButton1Click()
{
    zv::data::DataSet &rec = dataSet(m_dm, QStringLiteral("tRec"));
    // An empty right list has no current row whose person could be read.
    if (rec.isEmpty())
        return;
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company)
        return;
    // The removal is given the company and the person's id, not the open dataset, so the list has
    // to be reopened to lose the row.
    removeCorrection(*company, rec[QStringLiteral("idpers")].asLargeInt());
    reopen();
}

} // namespace zv::declarations
