/*
 * Edits the leave days, gross amount and advance that an employee carries into the next month's
 * pay row. Each showing finds that row in `tSalarizare`, adds it when missing and puts it in edit;
 * the three bound boxes then write into it. Agreeing posts the row, while the other button or
 * Escape cancels the edit. The opener must set `valoareZi` and have `qSalarizare` on the right
 * employee before showing the dialog.
 */
#include "tfesalonareco.h"

#include <deschiderepontaj.h>
#include <reported.h>
#include <udm.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::core::reported;

namespace {

// True while the current row has an open edit or insert; the methods below test it before writing,
// posting or cancelling.
bool inEdit(const DataSet &d)
{
    return d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert;
}

} // namespace

TfEsalonareCo::TfEsalonareCo(Tdm &dm, QWidget *parent)
    : LookDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fEsalonareCo"));
    setWindowTitle(QStringLiteral("Esalonare CO"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto *g = new QGridLayout(this);
    auto *heading = new QLabel(QStringLiteral("Sume pentru luna urmatoare"), this);
    heading->setObjectName(QStringLiteral("Label4"));
    g->addWidget(heading, 0, 0, 1, 2);
    // Creates a caption and a box bound to one column of `sSalarizare`, and sets the member
    // through the reference. The filter installed here lets `eventFilter` see the box's Enter and
    // Escape.
    const auto edit = [&](QLineEdit *&e, const char *name, const char *caption, const char *field, int row) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, &m_dm.sSalarizare, QLatin1String(field));
        e->installEventFilter(this);
        g->addWidget(e, row, 1);
    };
    edit(DBEdit1, "DBEdit1", "Zile CO", "zileco", 1);
    edit(DBEdit2, "DBEdit2", "Suma bruta", "sumaco", 2);
    edit(DBEdit3, "DBEdit3", "Avans", "avansco", 3);
    JX1 = new QPushButton(QStringLiteral("De &acord"), this);
    JX1->setObjectName(QStringLiteral("JX1"));
    JX2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    JX2->setObjectName(QStringLiteral("JX2"));
    for (QPushButton *b : {JX1, JX2}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    g->addWidget(JX1, 4, 0);
    g->addWidget(JX2, 4, 1);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    connect(JX1, &QPushButton::clicked, this, [this] { reported([this] { JX1Click(); }); });
    connect(JX2, &QPushButton::clicked, this, [this] { reported([this] { JX2Click(); }); });
}

// December rolls over: (12, 2023) gives (1, 2024), while (5, 2023) gives (6, 2023).
std::pair<int, int> TfEsalonareCo::lunaUrmatoare(int luna, int anul)
{
    return luna >= 12 ? std::pair{1, anul + 1} : std::pair{luna + 1, anul};
}

void TfEsalonareCo::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] { FormShow(); });
}

// The employee comes from `qSalarizare`, which stands on the current month, while the row edited
// belongs to the following one in `tSalarizare`.
void TfEsalonareCo::FormShow()
{
    const auto [luna, anul] = lunaUrmatoare(m_dm.luna, m_dm.anul);
    const QVariant idpers = m_dm.qSalarizare[QStringLiteral("idpers")].value();
    DataSet &s = m_dm.tSalarizare;
    rules::deschideSalarizare(m_dm);
    const QString keys = QStringLiteral("idpers;luna;anul");
    if (!s.locate(keys, {idpers, luna, anul})) {
        s.append();
        s[QStringLiteral("idpers")].setValue(idpers);
        s[QStringLiteral("luna")].setValue(luna);
        s[QStringLiteral("anul")].setValue(anul);
        // The new row is stored at once with its keys only. A later cancel therefore drops just
        // the amounts typed, and the row itself remains.
        s.post();
        s.refresh();
    }
    // Located again because adding and refreshing may leave the table on another row; the edit
    // starts only on a row that matches all three keys.
    if (s.locate(keys, {idpers, luna, anul}))
        s.edit();
    m_binder->refreshAll();
    DBEdit1->setFocus();
}

// Fills the gross amount from the days: 5 days at a `valoareZi` of 120 give 600. Without a daily
// value, or with no edit open, the amount typed by hand is kept.
void TfEsalonareCo::DBEdit1Enter()
{
    if (valoareZi == 0)
        return;
    DataSet &s = m_dm.tSalarizare;
    if (!inEdit(s))
        return;
    s[QStringLiteral("sumaco")].setValue(qlonglong(s[QStringLiteral("zileco")].asLargeInt() * valoareZi));
    focusNextChild();
}

void TfEsalonareCo::JX1Click()
{
    DataSet &s = m_dm.tSalarizare;
    if (inEdit(s))
        s.post();
    done(mrOk);
}

void TfEsalonareCo::JX2Click()
{
    DataSet &s = m_dm.tSalarizare;
    if (inEdit(s))
        s.cancel();
    done(mrCancel);
}

// Escape cancels from any box or button. Enter in the second and third box only moves on;
// elsewhere it runs the amount rule.
bool TfEsalonareCo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reported([this] { JX2Click(); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBEdit1 || watched == JX1 || watched == JX2)
                reported([this] { DBEdit1Enter(); });
            else
                focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::timesheet
