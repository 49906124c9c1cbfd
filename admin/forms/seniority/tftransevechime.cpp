/*
 * Edits the seniority bands through a grid and bound fields, and the bonus choices through the
 * parameter row of the working month. The window has two layouts: browsing, with the grid and
 * bonus boxes enabled, and editing, with only the field panel enabled; the hooks given to the
 * navigator switch between them. Showing the window opens the bands and puts the parameter row in
 * edit or insert state, and done() cancels an unfinished band and posts that row. The close
 * button, Esc outside the fields and the navigator's way back share one closing check, which can
 * keep the window open.
 */
#include "tftransevechime.h"

#include <parametriimpliciti.h>
#include <vechime.h>
#include <reported.h>
#include <udm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::admin {

using zv::data::DataSetState;
using zv::core::reported;

// With maxPanala 5, the band 5 to 10 passes because touching bounds are allowed, 4 to 10 fails as
// an overlap, and 7 to 6 fails because it ends before it starts.
bool intervalAcceptat(int maxPanala, int dela, int panala)
{
    return !(dela < maxPanala || dela > panala || dela < 0);
}

namespace {

// These two states hold unsaved values, so callers use this to decide whether there is anything to
// cancel or post.
bool editing(const zv::data::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

TfTranseVechime::TfTranseVechime(Tdm &dm, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fTranseVechime"));
    setWindowTitle(QStringLiteral("Actualizare transe vechime"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4); // room for the record bar on top

    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&dm.sVechime);
    dbg->dataModel()->setColumns({QStringLiteral("dela"), QStringLiteral("panala"), QStringLiteral("procvech"), QStringLiteral("zileco")},
                                 {QStringLiteral("De la"), QStringLiteral("Pana la"), QStringLiteral("procent vechime"),
                                  QStringLiteral("zile odihna")});
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    auto *bottom = new QHBoxLayout;
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *fields = new QFormLayout(panel);
    // Builds one bound field; the column name also serves as the object name. The event filter is
    // what gives the field its Enter and Esc behaviour.
    const auto field = [&](const char *caption, const char *column) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(column));
        m_binder->bind(e, &dm.sVechime, QString::fromLatin1(column));
        e->installEventFilter(this);
        fields->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    DBEdit1 = field("De la", "dela");
    DBEdit3 = field("pana la", "panala");
    DBEdit4 = field("procent vechime", "procvech");
    DBEdit2 = field("zile concediu odihna", "zileco");
    // Stays disabled until the navigator's OnInainte hook opens it, so the fields cannot be typed
    // in while browsing.
    panel->setEnabled(false);
    bottom->addWidget(panel, 1);

    carespor = new QWidget(this);
    carespor->setObjectName(QStringLiteral("carespor"));
    auto *bonuses = new QGridLayout(carespor);
    DBLookupComboBox1 = new QComboBox(carespor);
    // This box and the next write to the parameter row, not to the band: the chosen bonus id goes
    // into the month's row, which positionParameters() must have placed first.
    m_binder->bindLookup(DBLookupComboBox1, &dm.sParametrii, QStringLiteral("idsporvechime"), &dm.sSporuri,
                         QStringLiteral("id"), QStringLiteral("denumire"));
    dblf = new QComboBox(carespor);
    m_binder->bindLookup(dblf, &dm.sParametrii, QStringLiteral("idsporfidelitate"), &dm.sSporuri, QStringLiteral("id"),
                         QStringLiteral("denumire"));
    lf = new QLabel(QStringLiteral("Spor pentru stabilitate:"), carespor);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), carespor);
    JvXPButton1 = new QPushButton(QStringLiteral("&Close"), carespor);
    for (QPushButton *b : {SpeedButton1, JvXPButton1})
        b->setAutoDefault(false);
    bonuses->addWidget(new QLabel(QStringLiteral("Spor pentru vechime:"), carespor), 0, 0);
    bonuses->addWidget(DBLookupComboBox1, 0, 1, 1, 2);
    bonuses->addWidget(lf, 1, 0);
    bonuses->addWidget(dblf, 1, 1);
    bonuses->addWidget(SpeedButton1, 1, 2);
    bonuses->addWidget(JvXPButton1, 2, 2);
    bottom->addWidget(carespor, 1);
    layout->addLayout(bottom);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { reported([this] { SpeedButton1Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });

    nav = new TNav(this, nullptr, &dm.tVechime, Qt::AlignTop, 50);
    // Locking the grid keeps the user from moving to another band while the fields hold unsaved
    // values; locking carespor also blocks the close button until the edit ends.
    nav->OnInainte = [this](QObject *) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        carespor->setEnabled(false);
        DBEdit1->setFocus();
    };
    nav->OnDupaSalvare = [this](QObject *) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        carespor->setEnabled(true);
        dbg->setFocus();
    };
    // Leaving from the grid goes through the closing check.
    nav->OnInapoi = [this](QObject *) { reported([this] { JvXPButton1Click(); }); };
    resize(760, 520);
}

// Leaves tParametrii in edit or insert state, which done() relies on to post the bonus choices. If
// the working month is 3 of 2024 and has no row, a new one is started with just those two values.
void TfTranseVechime::positionParameters()
{
    zv::data::DataSet &p = m_dm.tParametrii;
    rules::deschideParametrii(m_dm);
    if (p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul})) {
        p.edit();
    } else {
        p.append();
        p[QStringLiteral("luna")].setValue(m_dm.luna);
        p[QStringLiteral("anul")].setValue(m_dm.anul);
    }
}

void TfTranseVechime::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // The order matters: the parameter row must be placed before its salary type is read, and the
    // widgets are refreshed last so that they show that row.
    reported([this] {
        rules::deschideTranseVechime(m_dm);
        nav->ActualizeazaButoane();
        positionParameters();
        const int tip = m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger();
        // The stability bonus controls appear for salary types 1 and 3 and are hidden for the
        // others, such as 2.
        lf->setVisible(tip == 1 || tip == 3);
        dblf->setVisible(tip == 1 || tip == 3);
        SpeedButton1->setVisible(tip == 1 || tip == 3);
        m_binder->refreshAll();
    });
    // Set at each show and not only in the constructor, so a second showing starts in the browsing
    // layout whatever the first one left.
    panel->setEnabled(false);
    dbg->setEnabled(true);
    carespor->setEnabled(true);
    dbg->setFocus();
}

void TfTranseVechime::DBEdit2Enter()
{
    zv::data::DataSet &v = m_dm.tVechime;
    const auto next = [this] { focusNextChild(); };
    // An existing band skips the check, since its own upper bound may be the maximum: editing 5 to
    // 10 with maximum 10 would be refused because 5 is below 10.
    if (v.state() != DataSetState::Insert) {
        next();
        return;
    }
    zv::data::DataSet &qmax = m_dm.qmax;
    rules::redeschideVechimeMaxima(m_dm);
    // The saved bands only: the row being inserted is not in the table yet.
    const bool saved = !qmax.isEmpty() && !qmax[QStringLiteral("m")].isNull();
    // The value is copied out before the query is closed. No row and a null maximum both mean
    // there are no saved bands, and then any first band goes through.
    const int m = saved ? qmax[QStringLiteral("m")].asInteger() : 0;
    qmax.close();
    if (!saved) {
        next();
        return;
    }
    // Reads the text as typed in the fields. Empty or non-numeric text converts to 0, so with a
    // maximum of 5 an empty start is refused.
    if (!intervalAcceptat(m, DBEdit1->text().trimmed().toInt(), DBEdit3->text().trimmed().toInt())) {
        zv::ui::showMessage(QStringLiteral("Atentie la intervale"));
        DBEdit1->setFocus();
        return;
    }
    next();
}

void TfTranseVechime::JvXPButton1Click()
{
    zv::data::DataSet &v = m_dm.tVechime;
    // The unfinished band is given up first, so the emptiness test below does not count a row that
    // was never saved.
    if (editing(v))
        nav->Renunta();
    // The seniority bonus is required only once bands exist. Returning without done() is what
    // keeps the window open.
    if (m_dm.tParametrii[QStringLiteral("idsporvechime")].isNull() && !v.isEmpty()) {
        zv::ui::showMessage(QStringLiteral("Trebuie sa selectati sporul de vechime!!!"));
        DBLookupComboBox1->setFocus();
        return;
    }
    done(Accepted);
}

void TfTranseVechime::SpeedButton1Click()
{
    zv::data::DataSet &p = m_dm.tParametrii;
    if (!editing(p))
        p.edit();
    // No stability bonus is stored as 0, not null. The row is posted later, in done().
    p[QStringLiteral("idsporfidelitate")].setValue(0);
    m_binder->refreshAll();
}

// Every way of closing ends here. The band is cancelled but the parameter row is posted, and the
// parameters are reopened only after that post.
void TfTranseVechime::done(int result)
{
    reported([this] {
        zv::data::DataSet &v = m_dm.tVechime;
        if (editing(v))
            v.cancel();
        zv::data::DataSet &p = m_dm.tParametrii;
        if (editing(p))
            p.post();
        rules::redeschideParametrii(m_dm);
    });
    LookDialog::done(result);
}

// The base reject() is not called, so a failed check leaves the window open; when the check
// passes, even Esc closes with Accepted.
void TfTranseVechime::reject()
{
    reported([this] { JvXPButton1Click(); });
}

bool TfTranseVechime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg)
        return navGridKey(*nav, key);
    if (watched == DBEdit1 || watched == DBEdit3 || watched == DBEdit4 || watched == DBEdit2) {
        // Esc in a field drops the band being edited. Returning true keeps the key from the
        // dialog, which would otherwise try to close.
        if (key == Qt::Key_Escape) {
            reported([this] { nav->Renunta(); });
            return true;
        }
        // Enter moves on like Tab, except in the last field, where the interval check decides
        // whether the focus advances.
        if (enter) {
            if (watched == DBEdit2)
                reported([this] { DBEdit2Enter(); });
            else
                focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::admin
