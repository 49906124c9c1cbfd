/*
 * Drives the window that builds the health declaration for the open company and keeps its figures.
 * Showing it loads the earlier sum, runs the build through runBuild, opens the annexes and fills
 * the list of houses. The boxes for house sums and payment orders are plain widgets: dataset
 * signals copy the current row into them, and the save handlers parse them and write back.
 * ModificaSume and ModificaOP lock the rest of the window while one row is edited, and m_running
 * holds off edits, closing and a second build while a build runs. Leaving passes through done,
 * which calls FormClose.
 */
#include "tfsanatate.h"

#include <sanatate/fisieresanatate.h>
#include <sanatate/sanatatedb.h>

#include <asteptati.h>
#include <dateedit.h>
#include <reported.h>
#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <datasetmodel.h>
#include <messageboxes.h>
#include <pgconnection.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::declarations {

using zv::core::reported;

namespace {

// Auto-default is off so that Enter in a box does not press a button of the dialog. With tabStop
// false the button still takes focus from a click but is left out of the Tab order.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent, bool tabStop = true)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!tabStop)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

/// A whole number of lei typed in a box; empty counts 0.
std::optional<qlonglong> intreg(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // No value means the text is not a whole number, which callers must keep apart from 0: "12,5",
    // "abc" and a number too large for 64 bits all end here, while " 250 " gives 250.
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// A closed or empty dataset gives an empty text before any field is looked up, so the panels can
// be refreshed from dataset signals at any moment, including while a table is being reopened.
QString text(const zv::data::DataSet &ds, const char *field)
{
    if (!ds.isActive() || ds.isEmpty())
        return {};
    return ds[QString::fromLatin1(field)].asString();
}

} // namespace

TfSanatate::TfSanatate(Tdm &dm, Textra_dm &extra, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_extra(extra)
{
    setObjectName(QStringLiteral("fSanatate"));
    setWindowTitle(QStringLiteral("Declaratie sanatate"));
    // The annex tables get their connection here but are opened later, by rules::deschideAnexe
    // after a successful build.
    tabelaAn1.setConnection(&dm.db);
    tabelaAn2.setConnection(&dm.db);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);

    auto *head = new QHBoxLayout;
    jvt = new QLabel(QStringLiteral("Raportare casa de sanatate"), frame);
    jvt->setObjectName(QStringLiteral("jvt"));
    QFont big = jvt->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    jvt->setFont(big);
    close = button(QStringLiteral("close"), QStringLiteral("X"), frame, false);
    close->setToolTip(QStringLiteral("Inchide"));
    head->addWidget(jvt, 1);
    head->addWidget(close);
    layout->addLayout(head);

    auto *middle = new QHBoxLayout;
    // The houses and their sums.
    Pcas = new QWidget(frame);
    Pcas->setObjectName(QStringLiteral("Pcas"));
    auto *cas = new QVBoxLayout(Pcas);
    cas->setContentsMargins(0, 0, 0, 0);
    JvLabel2 = new QLabel(QStringLiteral(" &Case de asigurari de sanatate folosite: "), Pcas);
    dbg_case = new VextorGrid(Pcas);
    dbg_case->setObjectName(QStringLiteral("dbg_case"));
    dbg_case->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_case->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_case->setDataSource(&dm.sCaseAsigurari);
    dbg_case->dataModel()->setColumns({QStringLiteral("denumire"), QStringLiteral("abreviere")},
                                      {QStringLiteral("Denumire"), QStringLiteral("Abreviere")});
    dbg_case->setColumnWidth(0, 178);
    dbg_case->horizontalHeader()->setStretchLastSection(true);
    JvLabel2->setBuddy(dbg_case);
    b1 = button(QStringLiteral("b1"), QStringLiteral("&Modifica sumele"), Pcas, false);
    cas->addWidget(JvLabel2);
    cas->addWidget(dbg_case, 1);
    cas->addWidget(b1);
    Pcas1 = new QWidget(Pcas);
    Pcas1->setObjectName(QStringLiteral("Pcas1"));
    auto *sums = new QGridLayout(Pcas1);
    sums->setContentsMargins(0, 0, 0, 0);
    DBEdit4 = edit(QStringLiteral("DBEdit4"), Pcas1);
    DBEdit5 = edit(QStringLiteral("DBEdit5"), Pcas1);
    DBEdit6 = edit(QStringLiteral("DBEdit6"), Pcas1);
    DBEdit7 = edit(QStringLiteral("DBEdit7"), Pcas1);
    for (QLineEdit *e : {DBEdit4, DBEdit6}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1)); // the info colour
        e->setPalette(p);
    }
    sums->addWidget(new QLabel(QStringLiteral("Suma datorata angajator"), Pcas1), 0, 0, 1, 2);
    sums->addWidget(new QLabel(QStringLiteral("in perioade anterioare"), Pcas1), 1, 0);
    sums->addWidget(DBEdit4, 1, 1);
    sums->addWidget(new QLabel(QStringLiteral("in luna curenta"), Pcas1), 2, 0);
    sums->addWidget(DBEdit5, 2, 1);
    sums->addWidget(new QLabel(QStringLiteral("Suma virata de angajator"), Pcas1), 3, 0, 1, 2);
    sums->addWidget(new QLabel(QStringLiteral("din perioade anterioare"), Pcas1), 4, 0);
    sums->addWidget(DBEdit6, 4, 1);
    sums->addWidget(new QLabel(QStringLiteral("din luna curenta"), Pcas1), 5, 0);
    sums->addWidget(DBEdit7, 5, 1);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Contributia asiguratilor a fost virata"), Pcas1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    sums->addWidget(DBCheckBox1, 6, 0, 1, 2);
    j2 = button(QStringLiteral("j2"), QStringLiteral("Salveaza !"), Pcas1);
    sums->addWidget(j2, 7, 1);
    cas->addWidget(Pcas1);
    middle->addWidget(Pcas, 1);

    // The payment orders.
    Pop = new QWidget(frame);
    Pop->setObjectName(QStringLiteral("Pop"));
    auto *op = new QVBoxLayout(Pop);
    op->setContentsMargins(0, 0, 0, 0);
    JvLabel3 = new QLabel(QStringLiteral(" &Ordine de plata pentru plata contributiei: "), Pop);
    dbg_ordine = new VextorGrid(Pop);
    dbg_ordine->setObjectName(QStringLiteral("dbg_ordine"));
    dbg_ordine->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_ordine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_ordine->setDataSource(&extra.sop);
    dbg_ordine->dataModel()->setColumns({QStringLiteral("nrop"), QStringLiteral("dataop"), QStringLiteral("valop")},
                                        {QStringLiteral("Numar"), QStringLiteral("Data"), QStringLiteral("Valoare")});
    dbg_ordine->horizontalHeader()->setStretchLastSection(true);
    JvLabel3->setBuddy(dbg_ordine);
    op->addWidget(JvLabel3);
    op->addWidget(dbg_ordine, 1);
    auto *opButtons = new QHBoxLayout;
    j3 = button(QStringLiteral("j3"), QStringLiteral("&Adauga OP"), Pop, false);
    j4 = button(QStringLiteral("j4"), QStringLiteral("Modifica &OP"), Pop, false);
    j5 = button(QStringLiteral("j5"), QStringLiteral("&Sterge OP"), Pop, false);
    for (QPushButton *b : {j3, j4, j5})
        opButtons->addWidget(b);
    op->addLayout(opButtons);
    Pop1 = new QWidget(Pop);
    Pop1->setObjectName(QStringLiteral("Pop1"));
    auto *order = new QGridLayout(Pop1);
    order->setContentsMargins(0, 0, 0, 0);
    DBEdit1 = edit(QStringLiteral("DBEdit1"), Pop1);
    DBEdit2 = edit(QStringLiteral("DBEdit2"), Pop1);
    DBEdit2->setPlaceholderText(QStringLiteral("zz.ll.aaaa"));
    DBEdit3 = edit(QStringLiteral("DBEdit3"), Pop1);
    JvDBComboBox1 = new QComboBox(Pop1);
    JvDBComboBox1->setObjectName(QStringLiteral("JvDBComboBox1"));
    JvDBComboBox1->addItem(QStringLiteral("Contributie sanatate angajator"), QStringLiteral("CU"));
    JvDBComboBox1->addItem(QStringLiteral("Contributie sanatate angajati"), QStringLiteral("CA"));
    JvDBComboBox1->addItem(QStringLiteral("Contributie concedii si indemnizatii"), QStringLiteral("CIM"));
    // The blank entry must stay fourth: arataOrdin falls back to index 3 when the type is missing
    // or unknown, and j6Click stores null when this entry is chosen.
    JvDBComboBox1->addItem(QString(), QString());
    order->addWidget(new QLabel(QStringLiteral("Numarul OP"), Pop1), 0, 0);
    order->addWidget(DBEdit1, 0, 1);
    order->addWidget(new QLabel(QStringLiteral("Data OP"), Pop1), 1, 0);
    order->addWidget(DBEdit2, 1, 1);
    order->addWidget(new QLabel(QStringLiteral("Valoare OP"), Pop1), 2, 0);
    order->addWidget(DBEdit3, 2, 1);
    order->addWidget(new QLabel(QStringLiteral("Contribuie platita"), Pop1), 3, 0);
    order->addWidget(JvDBComboBox1, 3, 1);
    j6 = button(QStringLiteral("j6"), QStringLiteral("Salveaza !"), Pop1);
    order->addWidget(j6, 4, 1);
    op->addWidget(Pop1);
    middle->addWidget(Pop, 1);
    layout->addLayout(middle, 1);

    auto *bottom = new QGridLayout;
    Label10 = new QLabel(QStringLiteral("Declaratia se depune la casa de asigurari"), frame);
    dbl1 = new QComboBox(frame);
    dbl1->setObjectName(QStringLiteral("dbl1"));
    Label10->setBuddy(dbl1);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), frame);
    cb->setObjectName(QStringLiteral("cb"));
    Label9 = new QLabel(QStringLiteral("Suma de recuperat de la FUNASS pentru lunile anterioare"), frame);
    Edit1 = edit(QStringLiteral("Edit1"), frame);
    Edit1->setText(QStringLiteral("0"));
    Label9->setBuddy(Edit1);
    bottom->addWidget(Label10, 0, 0);
    bottom->addWidget(dbl1, 0, 1);
    bottom->addWidget(cb, 0, 2);
    bottom->addWidget(Label9, 1, 0);
    bottom->addWidget(Edit1, 1, 1);
    layout->addLayout(bottom);

    Pbut = new QWidget(frame);
    Pbut->setObjectName(QStringLiteral("Pbut"));
    auto *buttons = new QGridLayout(Pbut);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Each row holds the address of the member pointer, so the loop below both creates the button
    // and fills the member. The buttons do not exist before that loop.
    const struct {
        QPushButton **b;
        const char *name, *caption;
    } bar[] = {{&j7, "j7", "&Listeaza toate      formularele"},
               {&j8, "j8", "Anexa 3&a)"},
               {&j9, "j9", "Anexa 3&b)"},
               {&j10, "j10", "Anexa 3&c)"},
               {&j11, "j11", "Anexa &1 concedii"},
               {&j12, "j12", "Anexa &2 concedii"},
               {&j13, "j13", "&Salveaza declaratii"},
               {&JvXPButton1, "JvXPButton1", "Contract sanatate"},
               {&JvXPButton2, "JvXPButton2", "Anexa1 - contract"},
               {&JvXPButton3, "JvXPButton3", "Anexa2 - contract"},
               {&JvXPButton4, "JvXPButton4", "Salveaza - contract"},
               {&JvXPButton5, "JvXPButton5", "&Internet"}};
    int k = 0;
    for (const auto &b : bar) {
        *b.b = button(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), Pbut);
        (*b.b)->setEnabled(false); // until its action is given
        // Six buttons to a row: k = 7, JvXPButton1, lands in row 1, column 1.
        buttons->addWidget(*b.b, k / 6, k % 6);
        QPushButton *self = *b.b;
        // The action is looked up at the click and not captured, so setActiune may give or replace
        // it after the window is built. The pointer is captured by value because the array it was
        // read through ends with the constructor.
        connect(self, &QPushButton::clicked, this, [this, self] {
            if (const auto it = m_actiuni.constFind(self); it != m_actiuni.constEnd() && *it)
                reported(*it);
        });
        ++k;
    }
    layout->addWidget(Pbut);

    connect(close, &QPushButton::clicked, this, [this] { closeClick(); });
    // clicked, unlike toggled, answers the user alone; ticking the box from code starts no
    // rebuild.
    connect(cb, &QCheckBox::clicked, this, [this] { reported([this] { cbClick(); }); });
    connect(b1, &QPushButton::clicked, this, [this] { reported([this] { b1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { reported([this] { j2Click(); }); });
    connect(j3, &QPushButton::clicked, this, [this] { reported([this] { j3Click(); }); });
    connect(j4, &QPushButton::clicked, this, [this] { reported([this] { j4Click(); }); });
    connect(j5, &QPushButton::clicked, this, [this] { reported([this] { j5Click(); }); });
    connect(j6, &QPushButton::clicked, this, [this] { reported([this] { j6Click(); }); });
    for (QObject *o : std::initializer_list<QObject *>{DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBCheckBox1, DBEdit1, DBEdit2, DBEdit3,
                                                       JvDBComboBox1, cb, dbg_case, dbg_ordine, dbl1, Edit1})
        o->installEventFilter(this);
    // The boxes are not bound to fields, so moving to another house or reloading the table has to
    // refresh them through these signals. The same holds for the orders below.
    for (zv::data::DataSource *s : {&dm.sCaseAsigurari})
        for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
            connect(s, signal, this, [this] { arataCasa(); });
    for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
        connect(&extra.sop, signal, this, [this] { arataOrdin(); });
    Pcas1->setEnabled(false);
    Pop1->setEnabled(false);
    resize(791, 575);
}

// Gives a button its action and enables it. An empty function disables the button again, and
// JvXPButton5 stays disabled here whatever action it receives.
void TfSanatate::setActiune(QPushButton *b, std::function<void()> action)
{
    m_actiuni.insert(b, std::move(action));
    b->setEnabled(b != JvXPButton5 && m_actiuni.value(b));
}

void TfSanatate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    reported([this] { FormShow(); });
}

// Both panels are put in browse mode first, so the window starts unlocked even when no company is
// open. Edit1 must be filled before PregatesteAnexe, which reads the amount for earlier months
// from that box. This is the call that passes true for the first build.
void TfSanatate::FormShow()
{
    ModificaSume(false);
    ModificaOP(false);
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return;
    Edit1->setText(QString::number(zv::declarations::citesteCciAnterior(*c)));
    PregatesteAnexe(cb->isChecked(), true);
    dbg_case->setFocus();
}

// Runs one build at a time with the window disabled, and returns true when it went through. A call
// made while another build runs returns false at once. BuildRefused is shown to the user and also
// gives false; any other exception goes on to the caller. On each way out the window is enabled
// and m_running cleared, since otherwise the window could neither be used nor closed.
bool TfSanatate::runBuild(const std::function<void()> &build)
{
    if (m_running)
        return false;
    m_running = true;
    setEnabled(false);
    bool done = false;
    try {
        // Lives inside the try block, so it has already ended when a handler runs and a refusal
        // message is not shown under it.
        zv::controls::WaitScope wait;
        build();
        done = true;
    } catch (const BuildRefused &e) {
        setEnabled(true);
        m_running = false;
        zv::ui::showMessage(e.message());
        return false;
    } catch (...) {
        setEnabled(true);
        m_running = false;
        throw;
    }
    setEnabled(true);
    m_running = false;
    return done;
}

// Rebuilds the declaration and then reopens what the window shows of it. Without a company, or
// when runBuild gives false, it returns false and leaves the annexes and the list as they were. An
// unreadable amount counts as 0 here, whereas FormClose reports it and does not keep it.
bool TfSanatate::PregatesteAnexe(bool rectificativa, bool primaConstructie)
{
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return false;
    // The amount for earlier months: the box's whole number, else 0.
    bool ok = false;
    const qlonglong typed = Edit1->text().trimmed().toLongLong(&ok);
    m_sumaLuniAnterioare = ok ? typed : 0;
    const bool built = runBuild([&] {
        if (m_dm.tParametrii.isActive())
            m_dm.tParametrii.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
        OptiuniSanatate o;
        o.rectificativa = rectificativa;
        // True when called from FormShow, false from cbClick, so switching the corrective tick
        // rebuilds without asking for the houses to be recalculated.
        o.recalculeazaCase = primaConstructie;
        o.sumaLuniAnterioare = m_sumaLuniAnterioare;
        // Must stay alive until the build below returns, hence a named local and not a temporary.
        const zv::controls::ProgressScope pasi;
        construiesteDeclaratiaSanatate(*c, o, int(m_dm.sortareListe), m_dm.punePlecatiInZero,
                                       zv::controls::progresInFereastra(QStringLiteral("Pasul"), true));
    });
    if (!built)
        return false;
    rules::deschideAnexe(m_dm, m_extra, tabelaAn1, tabelaAn2);
    umpleLista();
    return true;
}

// Refills the list from the houses table while keeping the user's choice. The chosen id is
// remembered before clear, as the index alone could point to another house after the refill.
void TfSanatate::umpleLista()
{
    const QVariant current = dbl1->currentData();
    dbl1->clear();
    zv::data::DataSet &h = m_dm.tCaseAsigurari;
    const int recNo = h.recNo();
    // The loop moves the table's own cursor. With controls disabled the grid does not follow each
    // step, and the saved record number puts the cursor back on the house the user was at before
    // they are enabled again.
    h.disableControls();
    for (h.first(); !h.eof(); h.next())
        dbl1->addItem(h[QStringLiteral("denumire")].asString(), h[QStringLiteral("id")].asLargeInt());
    h.setRecNo(recNo);
    h.enableControls();
    const int i = dbl1->findData(current);
    // A house that is no longer in the table gives -1, and the first entry is chosen instead.
    dbl1->setCurrentIndex(i >= 0 ? i : 0);
}

// Copies the current house into the boxes, overwriting what was typed there. The way back is
// j2Click alone, so after a cancel this call is what brings the stored sums back on screen.
void TfSanatate::arataCasa()
{
    const zv::data::DataSet &h = m_dm.tCaseAsigurari;
    DBEdit4->setText(text(h, "sdta"));
    DBEdit5->setText(text(h, "sdla"));
    DBEdit6->setText(text(h, "svta"));
    DBEdit7->setText(text(h, "svla"));
    DBCheckBox1->setChecked(casaAVirat(text(h, "casigvirat")));
}

void TfSanatate::arataOrdin()
{
    const zv::data::DataSet &o = m_extra.top;
    DBEdit1->setText(text(o, "nrop"));
    // The date is read as a date and formatted here, so 1 March 2011 shows as "01.03.2011"; a
    // closed table, an empty one or an invalid date leaves the box blank.
    const QDate date = o.isActive() && !o.isEmpty() ? o[QStringLiteral("dataop")].asDate() : QDate();
    DBEdit2->setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    DBEdit3->setText(text(o, "valop"));
    // "CA" finds index 1; a type not in the list shows the blank entry.
    const int i = JvDBComboBox1->findData(text(o, "tippl"));
    JvDBComboBox1->setCurrentIndex(i >= 0 ? i : 3);
}

// Switches between browsing houses and editing one house's sums. While editing, the grid is
// disabled so the cursor cannot be moved off the row being edited, and Pop is disabled so no order
// can be edited at the same time.
void TfSanatate::ModificaSume(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dbg_case, dbl1, cb, Edit1, b1, Pop, Pbut})
        w->setEnabled(!on);
    Pcas1->setEnabled(on);
    // Comes after the enabling above, because a disabled widget does not take focus.
    on ? DBEdit5->setFocus() : dbg_case->setFocus();
}

// The counterpart of ModificaSume for orders: it locks Pcas, so the two edits exclude each other.
// When Pop is enabled again by ModificaSume, Pop1 stays locked, since Qt keeps a child disabled
// that was disabled by itself.
void TfSanatate::ModificaOP(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dbg_ordine, dbl1, cb, Edit1, j3, j4, j5, Pcas, Pbut})
        w->setEnabled(!on);
    Pop1->setEnabled(on);
    on ? DBEdit1->setFocus() : dbg_ordine->setFocus();
}

// Puts the house row in edit before unlocking the boxes; j2Click saves nothing unless the row is
// in that state. With no house, or during a build, the click does nothing.
void TfSanatate::b1Click()
{
    zv::data::DataSet &h = m_dm.tCaseAsigurari;
    if (m_running || !h.isActive() || h.isEmpty())
        return;
    h.edit();
    arataCasa();
    ModificaSume(true);
}

void TfSanatate::j2Click()
{
    zv::data::DataSet &h = m_dm.tCaseAsigurari;
    if (h.state() != zv::data::DataSetState::Edit)
        return;
    const struct {
        QLineEdit *e;
        const char *caption;
    } boxes[] = {{DBEdit4, "Suma datorata in perioade anterioare"},
                 {DBEdit5, "Suma datorata in luna curenta"},
                 {DBEdit6, "Suma virata din perioade anterioare"},
                 {DBEdit7, "Suma virata din luna curenta"}};
    // All four boxes are checked before anything is saved. The first bad one is named and gets the
    // focus, and the row stays in edit so the user can correct it; an empty box passes and is
    // saved as 0.
    for (const auto &b : boxes)
        if (!intreg(b.e)) {
            zv::ui::showMessage(QStringLiteral("%1 trebuie sa fie un numar intreg de lei, nu '%2'.")
                                    .arg(QString::fromLatin1(b.caption), b.e->text()));
            b.e->setFocus();
            return;
        }
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return;
    // Read now, while the cursor is still on this house, because the table is reopened before the
    // message that needs it.
    const QString abreviere = h[QStringLiteral("abreviere")].asString();
    // Dereferencing is sound because the loop above has returned for any box without a value.
    const rules::SumeCasa sume{*intreg(DBEdit4), *intreg(DBEdit5), *intreg(DBEdit6), *intreg(DBEdit7), DBCheckBox1->isChecked()};
    bool found = false;
    try {
        found = rules::salveazaSumeleCasei(*c, h, sume);
    } catch (...) {
        ModificaSume(false);  // nothing was saved: the fund is out of edit, as the table holds it
        throw;
    }
    rules::redeschideCaseAsigurari(m_dm, m_extra);
    ModificaSume(false);
    if (!found)
        zv::ui::showMessage(QStringLiteral("Sumele casei %1 au fost salvate; casa nu are rand in anexa 3 c) a declaratiei construite.")
                                .arg(abreviere));
}

void TfSanatate::j3Click()
{
    zv::data::DataSet &o = m_extra.top;
    if (m_running)
        return;
    // append needs an open dataset, so the orders are opened first. An empty table is no obstacle
    // here, unlike in j4Click, as the new order may be the first.
    rules::deschideOrdine(m_extra);
    o.append();
    arataOrdin();
    ModificaOP(true);
}

void TfSanatate::j4Click()
{
    zv::data::DataSet &o = m_extra.top;
    if (m_running || !o.isActive() || o.isEmpty())
        return;
    o.edit();
    arataOrdin();
    ModificaOP(true);
}

void TfSanatate::j5Click()
{
    zv::data::DataSet &o = m_extra.top;
    if (m_running || !o.isActive() || o.isEmpty())
        return;
    // Both questions must be answered with Ok, and Cancel is the default, so pressing Enter twice
    // deletes nothing. Any other answer leaves the order untouched.
    for (const char *question : {"Doriti stergerea inregistrarii curente?", "SIGUR ?"}) {
        zv::ui::Message m;
        m.type = zv::ui::MsgType::Confirmation;
        m.title = QStringLiteral("ATENTIE!");
        m.text = QString::fromLatin1(question);
        m.buttons = zv::ui::Ok | zv::ui::Cancel;
        m.defaultButton = zv::ui::Cancel;
        if (zv::ui::messageBoxes().show(m) != zv::ui::Answer::Ok)
            return;
    }
    o.remove();
}

// Checks the boxes, writes them into the order and posts it. It acts just on a row that j3Click
// has appended or j4Click has put in edit. An empty number or value counts as 0, and an empty date
// is allowed and stored as null.
void TfSanatate::j6Click()
{
    zv::data::DataSet &o = m_extra.top;
    if (o.state() != zv::data::DataSetState::Edit && o.state() != zv::data::DataSetState::Insert)
        return;
    const std::optional<qlonglong> nr = intreg(DBEdit1), valoare = intreg(DBEdit3);
    const QString dateText = DBEdit2->text().trimmed();
    // typed as clerks write dates (1.3.2011, 01032011, 010311, 1/3/2011)
    const zv::controls::DateText typed = zv::controls::parseDateText(dateText);
    const QDate date = typed.valid ? typed.date : QDate();
    QString problem;
    // Doubles as the sign that something is wrong: the first failing check sets it, in the order
    // number, date, value, and a single message is shown.
    QLineEdit *where = nullptr;
    if (!nr) {
        problem = QStringLiteral("Numarul OP trebuie sa fie un numar intreg, nu '%1'.").arg(DBEdit1->text());
        where = DBEdit1;
    } else if (!dateText.isEmpty() && !date.isValid()) {
        problem = QStringLiteral("Data OP '%1' nu este o data de forma zz.ll.aaaa.").arg(dateText);
        where = DBEdit2;
    } else if (!valoare) {
        problem = QStringLiteral("Valoarea OP trebuie sa fie un numar intreg de lei, nu '%1'.").arg(DBEdit3->text());
        where = DBEdit3;
    }
    if (where) {
        zv::ui::showMessage(problem);
        where->setFocus();
        return;
    }
    // The row is written once all checks have passed, so a refused save leaves its fields as they
    // were. For instance number "15", an empty date and value "300" store 15, null and 300.
    o[QStringLiteral("nrop")].setValue(*nr);
    o[QStringLiteral("dataop")].setValue(date.isValid() ? QVariant(date) : QVariant());
    o[QStringLiteral("valop")].setValue(*valoare);
    const QString tip = JvDBComboBox1->currentData().toString();
    o[QStringLiteral("tippl")].setValue(tip.isEmpty() ? QVariant() : QVariant(tip));
    // If post throws, the panel is not locked again, so the typed order stays open for another try
    // or for Escape.
    o.post();
    ModificaOP(false);
}

// Ignored during a build, so the window cannot go away while runBuild is still working for it.
void TfSanatate::closeClick()
{
    if (!m_running)
        reject();
}

void TfSanatate::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject directly, passing by the m_running check in
    // closeClick.
    if (event->key() == Qt::Key_Escape) {
        closeClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfSanatate::cbClick() { PregatesteAnexe(cb->isChecked(), false); }

// Keeps "nothing typed" apart from "not a number": an empty box gives 0, "1200" gives 1200 and
// "12.5" gives no value, which Edit1Exit and FormClose each handle in their own way.
std::optional<qint64> TfSanatate::sumaTastata() const
{
    const QString t = Edit1->text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Runs when Edit1 loses the focus. A text that is not a whole number is reported and replaced by
// 0, so a later rebuild reads the same amount the user sees.
void TfSanatate::Edit1Exit()
{
    if (!sumaTastata()) {
        zv::ui::showMessage(QStringLiteral("Introduceti doar valori intregi !!!"));
        Edit1->setText(QStringLiteral("0"));
    }
}

// Closes the declaration for the open company. A bad amount does not stop the closing: the user is
// told, and the empty optional is passed on in place of a number.
void TfSanatate::FormClose()
{
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return;
    const std::optional<qint64> suma = sumaTastata();
    if (!suma)
        zv::ui::showMessage(QStringLiteral("Suma de recuperat pentru lunile anterioare ('%1') nu este un numar intreg: nu a fost "
                                           "pastrata.")
                                .arg(Edit1->text()));
    // Closed and stripped of their table names first, so neither annex is still open when
    // inchideDeclaratiaSanatate runs.
    for (zv::data::Table *t : {&tabelaAn1, &tabelaAn2}) {
        t->close();
        t->setTableName(QString());
    }
    inchideDeclaratiaSanatate(*c, suma);
}

// accept and reject both end in done, which makes it the one place for the closing work. It has to
// run before QDialog::done hides the window, as the visibility test is what keeps a second call
// from closing the declaration again.
void TfSanatate::done(int result)
{
    if (isVisible())
        reported([this] { FormClose(); });
    QDialog::done(result);
}

// Gives the keyboard its shortcuts per control. Returning true swallows the key, so the control
// and keyPressEvent do not handle it a second time; returning false lets it through.
bool TfSanatate::eventFilter(QObject *watched, QEvent *event)
{
    // Returns through the base class so that Edit1 still receives its focus event and can finish
    // its own handling.
    if (event->type() == QEvent::FocusOut && watched == Edit1) {
        reported([this] { Edit1Exit(); });
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool escape = key == Qt::Key_Escape;
    if (watched == dbg_case) {
        if (enter)
            reported([this] { b1Click(); });
        else if (escape)
            closeClick();
        // Keys other than these two go on to the grid, so arrows still move between houses.
        return enter || escape;
    }
    if (watched == dbg_ordine) {
        if (key == Qt::Key_Insert)
            reported([this] { j3Click(); });
        else if (enter)
            reported([this] { j4Click(); });
        else if (key == Qt::Key_Delete)
            reported([this] { j5Click(); });
        else if (escape)
            closeClick();
        return key == Qt::Key_Insert || enter || key == Qt::Key_Delete || escape;
    }
    if (watched == dbl1) {
        if (enter)
            j7->setFocus();
        else if (escape)
            closeClick();
        return enter || escape;
    }
    const bool sum = watched == DBEdit4 || watched == DBEdit5 || watched == DBEdit6 || watched == DBEdit7 || watched == DBCheckBox1;
    // cb belongs to this group, so Escape on it refreshes and locks the order panel and does not
    // close the window.
    const bool order = watched == DBEdit1 || watched == DBEdit2 || watched == DBEdit3 || watched == JvDBComboBox1 || watched == cb;
    if ((sum || order || watched == Edit1) && enter) {
        // Enter moves on like Tab. In the last box it does not save either; the user reaches the
        // save button and presses it.
        focusNextChild();
        return true;
    }
    // The edit is cancelled before the boxes are refilled, so they show the stored sums and not
    // the abandoned ones; unlocking comes last. The window itself stays open.
    if (sum && escape) {
        reported([this] {
            if (m_dm.tCaseAsigurari.state() == zv::data::DataSetState::Edit)
                m_dm.tCaseAsigurari.cancel();
            arataCasa();
            ModificaSume(false);
        });
        return true;
    }
    if (order && escape) {
        reported([this] {
            zv::data::DataSet &o = m_extra.top;
            // Insert counts too: Escape on an order just added by j3Click drops the new row, and
            // the panel then shows whatever order is current.
            if (o.state() == zv::data::DataSetState::Edit || o.state() == zv::data::DataSetState::Insert)
                o.cancel();
            arataOrdin();
            ModificaOP(false);
        });
        return true;
    }
    // Escape in Edit1 is not caught above; the line edit leaves it unhandled, so it climbs to
    // keyPressEvent and closes the window.
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::declarations
