/*
 * Shows the calendar's months in a list read by `qry` and changes them through a second dataset,
 * `m_table`. SeteazaMod switches the window between browsing and editing and opens the append or
 * the edit on `m_table`; before a change or a deletion, findCurrent brings `m_table` to the list's
 * row by its id. j3Click copies the boxes into `m_table` and posts, and the list is then read
 * again, as it is a separate dataset. The three boxes are not bound: qryAfterScroll fills them
 * from the list.
 */
#include "tfzile.h"

#include <zilelucratoare.h>

#include <reported.h>
#include <vextorgrid.h>

#include <dataseterror.h>
#include <messageboxes.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

namespace {

/// The box's whole number; the standard conversion error when it holds none or leaves its range.
int wholeNumber(const QLineEdit *box)
{
    bool ok = false;
    const int v = box->text().trimmed().toInt(&ok);
    // The range comes from the box's own validator, so it is stated once, where the box is made.
    // The test is still needed, because a QIntValidator lets an unfinished number stand: with 2000
    // to 2050, "20" can be typed and is refused only here.
    const auto *range = qobject_cast<const QIntValidator *>(box->validator());
    // An empty box fails here too. This test goes first because a failed conversion returns 0,
    // which would otherwise be reported as out of range.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(box->text()).toStdString());
    if (range && (v < range->bottom() || v > range->top()))
        throw std::runtime_error(QStringLiteral("Valoarea trebuie sa fie intre %1 si %2").arg(range->bottom()).arg(range->top()).toStdString());
    return v;
}

} // namespace

TfZile::TfZile(zv::data::DataSet &tzilelucratoare, QWidget *parent) : QDialog(parent), m_table(tzilelucratoare)
{
    setObjectName(QStringLiteral("fZile"));
    setWindowTitle(QStringLiteral("Zile lucratoare"));
    // The list reads through the same connection as the table that writes.
    qry.setConnection(tzilelucratoare.connection());
    pregatesteZileLucratoare(qry);
    sqry.setDataSet(&qry);
    // Moving in the list refills the boxes, so they show the selected month while browsing.
    qry.afterScroll = [this](zv::data::DataSet &) { qryAfterScroll(); };

    auto *layout = new QHBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&sqry);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    auto *right = new QVBoxLayout;
    j4 = new QPushButton(QStringLiteral("X"), this);
    right->addWidget(j4, 0, Qt::AlignRight);
    panel = new QWidget(this);
    auto *boxes = new QGridLayout(panel);
    const auto box = [&](const char *caption, int row, int bottom, int top) {
        auto *e = new QLineEdit(panel);
        e->setValidator(new QIntValidator(bottom, top, e));
        e->installEventFilter(this);
        boxes->addWidget(new QLabel(QString::fromLatin1(caption), panel), row, 0);
        boxes->addWidget(e, row, 1);
        return e;
    };
    ve1 = box("Anul", 0, 2000, 2050);
    ve2 = box("Luna", 1, 1, 12);
    ve3 = box("Zile normate", 2, 1, 25);
    j3 = new QPushButton(QStringLiteral("&De acord"), panel);
    j5 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    boxes->addWidget(j3, 3, 0);
    boxes->addWidget(j5, 3, 1);
    right->addWidget(panel);
    j1 = new QPushButton(QStringLiteral("&Adauga"), this);
    j6 = new QPushButton(QStringLiteral("&Modifica"), this);
    j2 = new QPushButton(QStringLiteral("&Sterge"), this);
    for (QPushButton *b : {j1, j6, j2})
        right->addWidget(b);
    right->addStretch();
    layout->addLayout(right);
    // Without this, Enter in a box could press a button of the dialog instead of moving to the
    // next box.
    for (QPushButton *b : {j1, j6, j2, j3, j5, j4})
        b->setAutoDefault(false);

    connect(j1, &QPushButton::clicked, this, [this] { reported([this] { j1Click(); }); });
    connect(j6, &QPushButton::clicked, this, [this] { reported([this] { j6Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { reported([this] { j2Click(); }); });
    connect(j3, &QPushButton::clicked, this, [this] { reported([this] { j3Click(); }); });
    connect(j5, &QPushButton::clicked, this, [this] { reported([this] { j5Click(); }); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

// The window is reused between showings, so each one opens the list and returns to browsing. The
// second argument is false because the list has just been read.
void TfZile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reported([this] {
        rules::deschideZileLucratoare(qry);
        SeteazaMod(false, false);
    });
}

void TfZile::qryAfterScroll()
{
    if (qry.isEmpty())
        return;
    ve1->setText(QString::number(qry[QStringLiteral("anul")].asString().toInt()));
    ve2->setText(QString::number(qry[QStringLiteral("luna")].asString().toInt()));
    ve3->setText(QString::number(qry[QStringLiteral("zilelucratoare")].asString().toInt()));
}

// The table is refreshed before the search, so a month deleted elsewhere since the list was read
// is found missing. An empty list skips the search and ends in the same message.
bool TfZile::findCurrent()
{
    if (!qry.isEmpty()) {
        m_table.refresh();
        if (m_table.locate(QStringLiteral("id"), qry[QStringLiteral("id")].value()))
            return true;
    }
    zv::ui::showMessage(QStringLiteral("Luna aleasa nu mai exista in calendar."));
    rules::redeschideZileLucratoare(qry);
    return false;
}

// `editare` opens the panel and closes the list with its buttons. `modificare` has two senses:
// while editing, true changes the current month and false adds one; when returning to browsing,
// true means that something was saved and the list must be read again.
void TfZile::SeteazaMod(bool editare, bool modificare)
{
    panel->setEnabled(editare);
    for (QWidget *w : {static_cast<QWidget *>(dbg), static_cast<QWidget *>(j1), static_cast<QWidget *>(j2),
                       static_cast<QWidget *>(j6)})
        w->setEnabled(!editare);
    if (!editare) {
        if (modificare) {
            // The place in the list is kept by row number, not by id. The smaller of the two
            // numbers is taken in case the list got shorter: row 12 of a list that now has 9
            // becomes row 9.
            const int at = qry.recNo();
            rules::redeschideZileLucratoare(qry);
            qry.setRecNo(qMin(at, qry.recordCount()));
        }
        dbg->setFocus();
        return;
    }
    if (modificare) {
        // The year and month of an existing row stay fixed; only its number of days can be
        // changed.
        ve1->setEnabled(false);
        ve2->setEnabled(false);
        m_table.edit();
        ve3->setFocus();
    } else {
        ve1->setEnabled(true);
        ve2->setEnabled(true);
        // The boxes still hold the month selected in the list, so they are emptied for the new
        // one.
        ve1->clear();
        ve2->clear();
        ve3->clear();
        m_table.append();
        ve1->setFocus();
    }
}

void TfZile::j1Click()
{
    SeteazaMod(true, false);
}

// edit() works on the current row of `m_table`, not on the list's, so it may follow only a
// successful findCurrent.
void TfZile::j6Click()
{
    if (findCurrent())
        SeteazaMod(true, true);
}

// All three boxes are read before the first field is written, so a wrong number leaves the row
// untouched. When reading or posting throws, SeteazaMod is not reached and the panel stays open
// for a correction.
void TfZile::j3Click()
{
    const int anul = wholeNumber(ve1), luna = wholeNumber(ve2), zile = wholeNumber(ve3);
    m_table[QStringLiteral("anul")].setValue(anul);
    m_table[QStringLiteral("luna")].setValue(luna);
    m_table[QStringLiteral("zilelucratoare")].setValue(zile);
    m_table.post();
    SeteazaMod(false, true);
}

// Nothing was stored, so the list is not read again.
void TfZile::j5Click()
{
    if (m_table.state() == zv::data::DataSetState::Edit || m_table.state() == zv::data::DataSetState::Insert)
        m_table.cancel();
    SeteazaMod(false, false);
}

// Both datasets are read again whatever the answer was, so the list also shows what others changed
// meanwhile.
void TfZile::j2Click()
{
    if (!findCurrent())
        return;
    if (zv::ui::confirmDeletion(QStringLiteral("Doriti stergere?")))
        m_table.remove();
    m_table.refresh();
    rules::redeschideZileLucratoare(qry);
}

bool TfZile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // SeteazaMod disables the grid during an edit, so these keys cannot start a second
        // operation over an open one. The handlers go through `reported` like the buttons, because
        // an exception must not leave a Qt event handler.
        if (watched == dbg) {
            switch (k->key()) {
            case Qt::Key_Escape: reject(); return true;
            case Qt::Key_Insert: reported([this] { j1Click(); }); return true;
            case Qt::Key_Delete: reported([this] { j2Click(); }); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: reported([this] { j6Click(); }); return true;
            default: break;
            }
        } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::admin
