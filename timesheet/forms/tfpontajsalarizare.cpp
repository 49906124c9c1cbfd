/*
 * Runs the monthly timesheet window: a grid of employees above, the fields of the chosen pay row
 * below and the medical certificates on the right. Enter on the grid puts the row of `qSalarizare`
 * in edit; the bound fields write into it, and leaving certain fields runs rules that fill others.
 * Confirming posts the row, settles the meal tickets and reopens the data, while cancelling drops
 * the open edit. Several rules need the payroll calculation of the person, for which the row is
 * first posted and then put back in edit. `zileMedicale`, `necorelat` and `confirmatEnter` carry
 * the state between certificates, the hours check and the field rules.
 */
#include "tfpontajsalarizare.h"

#include <deschiderepontaj.h>
#include <certificat.h>
#include <concediu.h>
#include <corelare.h>
#include <pontajdate.h>
#include <realizari.h>
#include <ticheteretinute.h>
#include <totalcm.h>

#include <asteptati.h>
#include <dialogkeys.h>
#include <formhelpers.h>
#include <reported.h>
#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dateedit.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::rtl::Decimal;
using zv::core::ParametriNetBrut;
using zv::core::PersoanaNetBrut;
using zv::core::ModNetBrut;
using zv::core::realizariDinNet;
using zv::core::intreg;
using zv::core::logic;
using zv::core::zecimal;
using zv::core::calculPersoana;
using zv::core::parametriNetBrut;
using zv::core::numarDependenti;
using zv::core::reported;

namespace {

// The two background colours tell the modes apart; `modeChanged` switches between them.
const QColor kBrowsing = zv::widgets::windowsColor(13750737);  // D1D1D1
const QColor kEditing = zv::widgets::windowsColor(12771552);   // C2E0E0

// Sets both roles because plain widgets and labels draw their background from Window while text
// boxes use Base. A plain child widget does not fill its background by itself, hence the
// auto-fill.
void paint(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

zv::ui::Answer ask(const QString &text, zv::ui::Buttons buttons)
{
    return zv::core::atentie(text, buttons);
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TfPontajSalarizare::TfPontajSalarizare(Tdm &dm, Textra_dm &extra, QWidget *parent)
    : FereastraPontaj(parent), m_dm(dm), m_extra(extra), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fPontajSalarizare"));
    setWindowTitle(QStringLiteral("Pontaj"));
    // Gives an empty text when the query has no rows; otherwise surname and first name of the
    // current row.
    employeeName = [this] {
        return q().isEmpty() ? QString() : q()[QStringLiteral("nume")].asString() + QLatin1Char(' ')
                                               + q()[QStringLiteral("prenume")].asString();
    };
    // The flag is cleared before the edit is dropped: when the focus then leaves `DBEdit1`,
    // `minutePauza` finds no confirmed Enter and does not write into the row being abandoned.
    escape = [this] {
        confirmatEnter = false;
        jx2Click();
    };
    buildControls();
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
}

DataSet &TfPontajSalarizare::q() const
{
    return m_dm.qSalarizare;
}

DataSet &TfPontajSalarizare::parametri() const
{
    return m_dm.tParametrii;
}

// Creates a text box, binds it to a column when one is given and records it under its name.
// `edit(name)` and the key loop at the end of `buildControls` find boxes through that record, so a
// name must not be used twice. A null column makes a free box, as with `Edit1` and `Edit3`.
QLineEdit *TfPontajSalarizare::addEdit(QWidget *parent, const char *name, const char *field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(48); // a day count or an amount reads whole
    if (field)
        m_binder->bind(e, &m_dm.sqSalarizare, QLatin1String(field));
    edits.insert(QLatin1String(name), e);
    return e;
}

// Builds all controls once. The order matters: fields are created in the order in which Enter
// should walk them, and the tab order, key handlers and filters set at the end need every field to
// exist already.
void TfPontajSalarizare::buildControls()
{
    resize(1260, 760);
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sqSalarizare);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp"),
                                  QStringLiteral("marca")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP"),
                                  QStringLiteral("Marca")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    // The fields need more than a 1280-pixel screen's width: they scroll sideways within the window.
    auto *fieldsArea = new QScrollArea(this);
    fieldsArea->setObjectName(QStringLiteral("fieldsArea"));
    fieldsArea->setFrameShape(QFrame::NoFrame);
    fieldsArea->setWidgetResizable(true);
    fieldsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(fieldsArea, 3);
    // Created without a parent because `setWidget` below hands it to the scroll area, which then
    // owns it.
    panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel"));
    paint(panel, kBrowsing);
    fieldsArea->setWidget(panel);
    // Enter walks the fields: the one that takes the focus is scrolled into sight.
    connect(qApp, &QApplication::focusChanged, fieldsArea, [fieldsArea](QWidget *, QWidget *now) {
        // The signal comes for every focus change in the application, so anything outside this
        // panel is ignored. With the scroll area as context the connection ends when the area is
        // destroyed.
        if (now && fieldsArea->widget() && fieldsArea->widget()->isAncestorOf(now))
            fieldsArea->ensureWidgetVisible(now);
    });
    auto *columns = new QHBoxLayout(panel);
    auto *fieldsBox = new QWidget(panel);
    auto *g = new QGridLayout(fieldsBox);
    g->setContentsMargins(2, 2, 2, 2);
    g->setVerticalSpacing(1);
    columns->addWidget(fieldsBox, 3);

    // The fields in their tab order: creation order is the order Enter walks them.
    struct F {
        // `field` is the column of the pay row and `name` the key under which the box is found
        // later.
        const char *name, *field, *caption;
    };
    int row = 0, col = 0;
    const auto place = [&](QWidget *caption, QWidget *w) {
        g->addWidget(caption, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
        if (++row == 14) {
            row = 0;
            ++col;
        }
    };
    // Returns the caption so that callers can keep it when its text or visibility changes later,
    // as with `Label73` and `procent_l`.
    const auto field = [&](const F &f) {
        // long captions take two lines, so that every field keeps a readable width
        auto *l = new QLabel(QString::fromLatin1(f.caption), fieldsBox);
        l->setWordWrap(true);
        QLineEdit *e = addEdit(fieldsBox, f.name, f.field);
        l->setBuddy(e);
        place(l, e);
        return l;
    };
    Label73 = field({"DBEdit61", "normalunii", "Ore norma"});
    Label73->setObjectName(QStringLiteral("Label73"));
    for (const F &f : {F{"DBEdit1", "orelucrate", "Ore lucrate"}, F{"DBEdit6", "orenoapte", "ore noapte"},
                       F{"DBEdit45", "sumanoapte", "suma ore noapte"}, F{"DBEdit2", "oreinvoire", "Ore invoire neretribuite"},
                       F{"DBEdit51", "ore_invoire_retribuite", "Ore invoire retribuite"},
                       F{"DBEdit52", "zlp", "Zile libere platite (ZLP)"}, F{"DBEdit19", "zilecfs", "Zile CFS"},
                       F{"DBEdit3", "orenemotivate", "Ore nemotivate"}, F{"DBEdit22", "oresup1", "Ore suplimentare1"}})
        field(f);
    // the box's caption in the captions' column, on two lines, so that the fields keep their width
    auto *osla = new QCheckBox(fieldsBox);
    osla->setObjectName(QStringLiteral("DBCheckBox2"));
    m_binder->bind(osla, &m_dm.sqSalarizare, QStringLiteral("oslalunaanterioara"));
    auto *oslaCaption = new QLabel(QStringLiteral("ore sup. calc. la salariul lunii anterioare"), fieldsBox);
    oslaCaption->setWordWrap(true);
    oslaCaption->setBuddy(osla);
    osla->setAccessibleName(oslaCaption->text());
    place(oslaCaption, osla);
    for (const F &f : {F{"DBEdit23", "oresup2", "Ore suplimentare2"}, F{"DBEdit25", "sumaoresuplimentare", "Suma ore suplimentare"},
                       F{"DBEdit24", "oresd", "Ore Smb/Duminica"}, F{"DBEdit26", "sumaoresd", "Suma ore Smb/Duminica"},
                       F{"DBEdit21", "zilenel", "Zile nelucrate in unitate (venit/plecat in luna)"},
                       F{"DBEdit5", "ziledelegatie", "Zile delegatie"}})
        field(f);
    {
        Label19 = new QLabel(QStringLiteral("diferente diurna"), fieldsBox);
        Label19->setObjectName(QStringLiteral("Label19"));
        // Two boxes share this one cell. `prepareShow` leaves one of them visible: `DBEdit17c` for
        // salary type 7, `DBEdit17` for the others.
        auto *both = new QWidget(fieldsBox);
        auto *h = new QHBoxLayout(both);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(addEdit(both, "DBEdit17", "diferentediurna"));
        h->addWidget(addEdit(both, "DBEdit17c", "sumacumul"));
        place(Label19, both);
    }
    // The holiday's first and last day: the program's date field, typed as clerks write dates.
    for (const F &f : {F{"DBEdit4", "startco", "De la (concediu odihna)"}, F{"DBEdit27", "sfarsitco", "pana la"}}) {
        auto *l = new QLabel(QString::fromLatin1(f.caption), fieldsBox);
        l->setWordWrap(true);
        // The date fields are kept in `dates`, not in `edits`, so they take no part in the text
        // boxes' key rules; the hours check is refreshed by their own signal instead.
        auto *d = new zv::controls::DateEdit(fieldsBox);
        d->setObjectName(QLatin1String(f.name));
        d->bind(&m_dm.sqSalarizare, QLatin1String(f.field));
        connect(d, &zv::controls::DateEdit::dateEdited, this, [this] { actualizeazaCorelare(); });
        l->setBuddy(d->lineEdit());
        place(l, d);
        dates.insert(QLatin1String(f.name), d);
    }
    for (const F &f : {F{"DBEdit20", "zileco", "Zile CO in luna"}, F{"DBEdit8", "sumaco", "Suma bruta"},
                       F{"DBEdit9", "avansco", "avans CO total"}, F{"DBEdit11", "ziuaacordariiavansco", "ziua acordarii avans CO"},
                       F{"DBEdit33", "zileconeefectuat", "Zile CO neefectuat"}, F{"DBEdit54", "surplus_co", "Diferente CO"}})
        field(f);
    procent_l = field({"procent_d", "procrealizari", "Procent realizari"});
    procent_l->setObjectName(QStringLiteral("procent_l"));
    field({"DBEdit10", "sumaacord", "Realizari brute"});
    // This box and `Edit3` are not bound to the row: they take a wanted net figure, from which
    // `cautaRealizari` works out the gross amount for `sumaacord`.
    Edit1 = addEdit(fieldsBox, "Edit1", nullptr);
    place(new QLabel(QStringLiteral("Realizari nete"), fieldsBox), Edit1);
    Edit3 = addEdit(fieldsBox, "Edit3", nullptr);
    place(new QLabel(QStringLiteral("Adaos net"), fieldsBox), Edit3);
    for (const F &f : {F{"DBEdit13", "diferente", "Diferente"}, F{"DBEdit14", "ajutordeces", "Ajutor deces (CAS)"},
                       F{"DBEdit15", "ajutorunitate", "Alte ajutoare (unitate)"}, F{"DBEdit38", "orel329", "Ore libere L329/2009"},
                       F{"DBEdit30", "penalizari_suma", "Penalizari suma"}, F{"DBEdit31", "penalizari_procent", "penalizari procent"}})
        field(f);
    {
        auto *base = new QComboBox(fieldsBox);
        base->setObjectName(QStringLiteral("JvDBComboBox1"));
        base->addItems({QStringLiteral("salariul de incadrare"), QStringLiteral("salariul brut")});
        base->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        base->setMinimumContentsLength(12);
        place(new QLabel(QStringLiteral("calculat la"), fieldsBox), base);
        // Shows a yes/no column as two choices: true is the second entry, false or null the first.
        // It runs whenever the row or the dataset changes, so the combo follows the current
        // employee.
        const auto show = [this, base] {
            const zv::data::Field *f = q().isActive() ? q().findField(QStringLiteral("penalizarilabaza")) : nullptr;
            const QSignalBlocker block(base);
            base->setCurrentIndex(f && !f->isNull() && f->asBoolean() ? 1 : 0);
        };
        connect(&m_dm.sqSalarizare, &zv::data::DataSource::scrolled, base, show);
        connect(&m_dm.sqSalarizare, &zv::data::DataSource::dataSetChanged, base, show);
        // `activated` comes only from a choice made by the user, so showing another employee's
        // value never writes back. A row still in browse is put in edit before the value is set.
        connect(base, &QComboBox::activated, this, [this](int i) {
            reported([this, i] {
                if (q().state() == zv::data::DataSetState::Browse)
                    q().edit();
                q()[QStringLiteral("penalizarilabaza")].setValue(i == 1);
            });
        });
        keys().watch(base);
    }
    for (const F &f : {F{"DBEdit39", "ore_penalizate", "pentru (ore)"}, F{"DBEdit46", "majorare_15", "Majorare(%)"},
                       F{"DBEdit47", "suma_majorare_15", "Majorare suma"}})
        field(f);

    // The page of the salary type.
    auto *Panel2 = new QWidget(fieldsBox);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    pc1 = new QStackedWidget(Panel2);
    pc1->setObjectName(QStringLiteral("pc1"));
    p2->addWidget(pc1);
    // Stands to the right of the columns filled by `place` and spans their 14 lines; `prepareShow`
    // picks the page inside it.
    g->addWidget(Panel2, 0, 8, 14, 2);
    const auto page = [this](const char *name) {
        auto *w = new QWidget(pc1);
        w->setObjectName(QLatin1String(name));
        new QGridLayout(w);
        pc1->addWidget(w);
        return w;
    };
    // Adds a caption and a box below the last used line of the page. The buddy link is more than a
    // shortcut: `prepareShow` finds a box's caption through it when it hides the pair.
    const auto pageField = [this](QWidget *pageWidget, const F &f) {
        auto *pg = static_cast<QGridLayout *>(pageWidget->layout());
        auto *l = new QLabel(QString::fromLatin1(f.caption), pageWidget);
        QLineEdit *e = addEdit(pageWidget, f.name, f.field);
        l->setBuddy(e);
        const int r = pg->rowCount();
        pg->addWidget(l, r, 0);
        pg->addWidget(e, r, 1);
        return l;
    };
    TabSheet1 = page("TabSheet1");
    {
        auto *pg = static_cast<QGridLayout *>(TabSheet1->layout());
        auto *l = new QLabel(QStringLiteral("Ore lucrate regie"), TabSheet1);
        auto *both = new QWidget(TabSheet1);
        auto *h = new QHBoxLayout(both);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(addEdit(both, "DBEdit55", "orelucrate_regie"));
        // A read-only view of the worked hours beside the editable `DBEdit55`; `prepareShow` shows
        // one or the other depending on `tolvina`.
        QLineEdit *own = addEdit(both, "DBEdit55o", "orelucrate");
        own->setReadOnly(true);
        h->addWidget(own);
        pg->addWidget(l, 0, 0);
        pg->addWidget(both, 0, 1);
    }
    pageField(TabSheet1, {"DBEdit18", "orestopproductie", "Ore stop productie"});
    {
        auto *b = new QCheckBox(QStringLiteral("cu suspendare contract"), TabSheet1);
        b->setObjectName(QStringLiteral("DBCheckBox1"));
        m_binder->bind(b, &m_dm.sqSalarizare, QStringLiteral("cususpendare"));
        static_cast<QGridLayout *>(TabSheet1->layout())->addWidget(b, 2, 1);
    }
    for (const F &f : {F{"DBEdit48", "min_acord", "Minute acord"}, F{"DBEdit49", "min_regie", "Min.acord div"},
                       F{"DBEdit53", "min_pauza", "Minute pauza"}, F{"DBEdit56", "randament", "Randament"},
                       F{"DBEdit57", "bonus", "Bonus"}, F{"DBEdit58", "zile_st", "Zile som.tehnic"},
                       F{"DBEdit59", "suma_st", "Suma som.tehnic"}})
        pageField(TabSheet1, f);
    // Linked to the next box at saving: `jx1Click` sets `imp_st` whenever `cs_st` is ticked.
    DBCheckBox3 = new QCheckBox(QStringLiteral("platesc contributii sociale"), TabSheet1);
    DBCheckBox3->setObjectName(QStringLiteral("DBCheckBox3"));
    m_binder->bind(DBCheckBox3, &m_dm.sqSalarizare, QStringLiteral("cs_st"));
    DBCheckBox4 = new QCheckBox(QStringLiteral("platesc impozit pe venit"), TabSheet1);
    DBCheckBox4->setObjectName(QStringLiteral("DBCheckBox4"));
    m_binder->bind(DBCheckBox4, &m_dm.sqSalarizare, QStringLiteral("imp_st"));
    {
        auto *pg = static_cast<QGridLayout *>(TabSheet1->layout());
        const int r = pg->rowCount();
        pg->addWidget(DBCheckBox3, r, 1);
        pg->addWidget(DBCheckBox4, r + 1, 1);
    }
    for (const F &f : {F{"DBEdit42", "sumagarda1", "Min.normate"}, F{"DBEdit43", "val_min_acord", "V.acord"},
                       F{"DBEdit60", "scutireog6", "Scutire OUG6/2011"}})
        pageField(TabSheet1, f);
    TabSheet2 = page("TabSheet2");
    for (const F &f : {F{"DBEdit12", "oreplora", "Ore plata cu ora"}, F{"DBEdit28", "sumaplora", "Suma plata cu ora"},
                       F{"DBEdit29", "orecumul", "Ore cumul"}, F{"DBEdit32", "sumacumul", "Suma ore cumul"},
                       F{"DBEdit41", "venitaltaunitate", "Venit la alta unitate (pt.impozitare)"}})
        pageField(TabSheet2, f);
    TabSheet3 = page("TabSheet3");
    // `sumagarda1` is also bound to `DBEdit42` on the first page under another caption, so both
    // boxes show and change the same column of the row.
    for (const F &f : {F{"DBEdit34", "oregarda1", "Ore 1 (in timpul saptamanii)"}, F{"DBEdit35", "sumagarda1", "suma"},
                       F{"DBEdit36", "oregarda2", "Ore 2 (in zilele libere)"}, F{"DBEdit37", "sumagarda2", "suma"}})
        pageField(TabSheet3, f);
    TabSheet4 = page("TabSheet4");
    pageField(TabSheet4, {"DBEdit44", "sumacercetare", "Suma cercetare"});

    // The certificates, the summary and the sick-leave fields on the right.
    auto *right = new QWidget(panel);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(2, 2, 2, 2);
    columns->addWidget(right, 1);
    rl->addWidget(new QLabel(QStringLiteral("Certificate concedii medicale"), right));
    grid = new VextorGrid(right);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataSource(&m_dm.sConcediiMedicale);
    grid->dataModel()->setColumns({QStringLiteral("numar"), QStringLiteral("serie")},
                                  {QStringLiteral("Numar"), QStringLiteral("Serie")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    rl->addWidget(grid, 1);
    rl->addWidget(new QLabel(QStringLiteral("Zile concedii medicale"), right));
    htmlLite1 = new QTextBrowser(right);
    htmlLite1->setObjectName(QStringLiteral("htmlLite1"));
    rl->addWidget(htmlLite1, 1);
    auto *sick = new QGridLayout();
    rl->addLayout(sick);
    for (const F &f : {F{"DBEdit16", "zilecmneplatit", "Zile concediu medical neplatit"},
                       F{"DBEdit7", "zilecmfarasomaj", "Zile medical fara ajutor somaj"},
                       F{"DBEdit40", "sumacmfarasomaj", "Suma medical fara ajutor somaj"},
                       F{"DBEdit50", "zile_crestere_copil", "Zile crestere copil"}}) {
        const int r = sick->rowCount();
        auto *caption = new QLabel(QString::fromLatin1(f.caption), right);
        caption->setWordWrap(true);
        sick->addWidget(caption, r, 0);
        sick->addWidget(addEdit(right, f.name, f.field), r, 1);
    }
    auto *buttons = new QGridLayout();
    rl->addLayout(buttons);
    const auto button = [&](QPushButton *&b, const char *name, const char *caption, int r, int c) {
        b = new QPushButton(QString::fromLatin1(caption), right);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b, r, c);
    };
    button(jx1, "jx1", "&De acord (F12)", 0, 0);
    button(jx2, "jx2", "A&nuleaza (Esc)", 0, 1);
    button(b1, "b1", "&Adauga certificat", 1, 0);
    button(b2, "b2", "&Modifica certificat", 1, 1);
    button(b3, "b3", "&Sterge certificat", 2, 0);
    button(JvXPButton1, "JvXPButton1", "Ore sporuri", 2, 1);
    // Takes neither input nor focus; `modeChanged` only paints it in the colour of the mode.
    Edit2 = new QLineEdit(right);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEnabled(false);
    Edit2->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(Edit2, 3, 0);
    button(JvXPButton2, "JvXPButton2", "Esalonare CO", 3, 1);
    b1->setEnabled(false);
    b2->setEnabled(false);
    b3->setEnabled(false);
    setConfirmButton(jx1);

    // The warning heads the right-hand column, over no field; hidden, it takes no room.
    Panel1 = new QLabel(QStringLiteral("Pontaj necorelat!"), right);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    paint(Panel1, Qt::red);
    Panel1->setFixedHeight(28);
    rl->insertWidget(0, Panel1);
    Panel1->hide();

    // The tab order is the creation order; Enter walks it.
    QWidget *previous = nullptr;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // Captions, containers and controls that refuse the focus are left out, so the chain links
        // only places where the user can stop. Each remaining control is tied to the one before
        // it; the first is merely remembered.
        if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel *>(w) || w == Panel2 || w == pc1)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // Keys of the fields: the common handler unless a field has its own.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        QLineEdit *e = it.value();
        const QString name = it.key();
        if (name == u"Edit1" || name == u"Edit3")
            keys().watch(e, [this, name] {
                reported([this, name] { cautaRealizari(name == u"Edit1" ? ModNetBrut::RealizariNete : ModNetBrut::AdaosNet); });
                return true;
            });
        else if (name == u"DBEdit40")
            keys().watch(e, [this] {
                // Enter in this box confirms the whole row, exactly as `jx1` does.
                reported([this] { jx1Click(); });
                return true;
            });
        else if (name == u"DBEdit58")
            keys().watch(e, [this] {
                // The amount for `zile_st` is worked out on Enter here, not on leaving the field,
                // so passing through with the mouse leaves `suma_st` as it is.
                actualizeazaCorelare();
                confirmatEnter = true;
                reported([this] { somajTehnic(); });
                return false;
            });
        else
            keys().watch(e, [this] {
                // Runs before the focus moves. The flag therefore already stands when the box
                // loses the focus, and `minutePauza` can tell a confirmed value from a field that
                // was merely left. It stays set until the escape hook or `prepareShow` clears it.
                actualizeazaCorelare();
                confirmatEnter = true;
                return false;
            });
    }
    for (zv::controls::DateEdit *d : std::as_const(dates))
        keys().watch(d);
    for (QCheckBox *b : panel->findChildren<QCheckBox *>())
        keys().watch(b, [this] {
            actualizeazaCorelare();
            confirmatEnter = true;
            return false;
        });
    for (QPushButton *b : {b1, b2, b3, JvXPButton1, JvXPButton2, jx1, jx2})
        keys().watch(b, [b] {
            // Without this Enter would only walk past a button; here it presses it.
            b->click();
            return true;
        });
    // The field rules that run when a field is left, once its text is in the row.
    for (const char *name : {"DBEdit1", "DBEdit55", "DBEdit20", "DBEdit8", "procent_d", "DBEdit56"})
        edit(name)->installEventFilter(this);

    connect(jx1, &QPushButton::clicked, this, [this] { reported([this] { jx1Click(); }); });
    connect(jx2, &QPushButton::clicked, this, [this] { reported([this] { jx2Click(); }); });
    connect(b1, &QPushButton::clicked, this, [this] { reported([this] { b1Click(); }); });
    connect(b2, &QPushButton::clicked, this, [this] { reported([this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { reported([this] { b3Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        reported([this] {
            if (oreSporuri)
                oreSporuri();
            // The hook may leave the row in browse, while the window is still in its editing mode,
            // so the edit is opened again.
            if (q().state() == zv::data::DataSetState::Browse)
                q().edit();
        });
    });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { esalonare(); }); });
}

// Returns 0 when the parameters are closed or empty, the same value as salary type 0, so the
// window then shows the first page.
int TfPontajSalarizare::tipSalarizare() const
{
    return parametri().isActive() && !parametri().isEmpty() ? int(intreg(parametri(), "tipsalarizare")) : 0;
}

// Hides or shows caption and box together. This also changes the hours check: `corelat` passes on
// the row's own norm only while `DBEdit61` is visible.
void TfPontajSalarizare::showNormHours(bool visible)
{
    Label73->setVisible(visible);
    edit("DBEdit61")->setVisible(visible);
}

// Prepares the window for the month and its salary type before it is seen. Texts and visibility
// that one type changes are first put back to their usual state, then the type's own settings are
// applied.
void TfPontajSalarizare::prepareShow()
{
    // the month's parameters first, so that the page follows this month's salary type
    if (parametri().isActive())
        parametri().locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    // Cleared first because `TotalConcediiMedicale` returns early when there is no row and would
    // otherwise leave the days of an earlier employee.
    zileMedicale = 0;
    Label19->setText(QStringLiteral("Diferente diurna"));
    edit("DBEdit17")->show();
    edit("DBEdit17c")->hide();
    const bool tolvina = m_dm.tolvina;
    // Types 0 and 6 share the first page, and types 1, 2 and 3 have one page each. Type 7 changes
    // only the shared cell, and any other type keeps the page that is current.
    switch (tipSalarizare()) {
    case 0:
    case 6:
        pc1->setCurrentWidget(TabSheet1);
        for (const char *name : {"DBEdit48", "DBEdit49", "DBEdit53"})
            edit(name)->setVisible(tolvina);
        // The captions of the three minute boxes were not kept when created, so they are found by
        // their buddy and hidden together with the boxes.
        for (QLabel *l : TabSheet1->findChildren<QLabel *>())
            if (QWidget *buddy = l->buddy())
                if (buddy == edit("DBEdit48") || buddy == edit("DBEdit49") || buddy == edit("DBEdit53"))
                    l->setVisible(tolvina);
        break;
    case 1:
        pc1->setCurrentWidget(TabSheet2);
        break;
    case 2:
        procent_l->setText(QStringLiteral("Precent prime"));
        pc1->setCurrentWidget(TabSheet3);
        break;
    case 3:
        pc1->setCurrentWidget(TabSheet4);
        break;
    case 7:
        Label19->setText(QStringLiteral("Contrib. buget"));
        edit("DBEdit17")->hide();
        edit("DBEdit17c")->show();
        break;
    default:
        break;
    }
    // Salary type 4 takes no realisations, so the gross amount and both net search boxes are
    // locked for it.
    const bool realizari = tipSalarizare() != 4;
    edit("DBEdit10")->setEnabled(realizari);
    Edit1->setEnabled(realizari);
    Edit3->setEnabled(realizari);
    // Fills the summary and the medical days, which the hours check reads when editing starts.
    TotalConcediiMedicale();
    showNormHours(q().isActive() && !q().isEmpty() && logic(q(), "norma_inegala"));
    edit("DBEdit55")->setVisible(tolvina);
    edit("DBEdit55o")->setVisible(!tolvina);
    confirmatEnter = false;
}

// The section's name is looked up defensively: with the table closed, empty or lacking the column
// the caption ends after the colon.
QString TfPontajSalarizare::browsingCaption() const
{
    const zv::data::Field *name =
        m_dm.tSectii.isActive() && !m_dm.tSectii.isEmpty() ? m_dm.tSectii.findField(QStringLiteral("denumire")) : nullptr;
    return QStringLiteral("Pontaj personal din sectia : ") + (name ? name->asString() : QString());
}

QString TfPontajSalarizare::editingCaption() const
{
    return QStringLiteral("Pontaj lichidare pentru : ");
}

// Switches the whole window between browsing and editing: the grid and the panel are never enabled
// together, so the employee cannot change while a row is open. The grid is enabled before it gets
// the focus back at the end.
void TfPontajSalarizare::modeChanged(bool editing)
{
    // 0 means no search in these two boxes, so a net figure typed for one employee cannot run for
    // the next.
    Edit1->setText(QStringLiteral("0"));
    Edit3->setText(QStringLiteral("0"));
    panel->setEnabled(editing);
    paint(panel, editing ? kEditing : kBrowsing);
    paint(Edit2, editing ? kEditing : kBrowsing);
    dbg->setEnabled(!editing);
    jx1->setVisible(editing);
    jx2->setVisible(editing);
    b1->setEnabled(editing);
    b2->setEnabled(editing);
    b3->setEnabled(editing);
    if (editing) {
        // The check at opening uses its own mode of the rule. Its result must survive the focus
        // set below, which is why `eventFilter` looks at the reason of the focus before checking
        // again.
        necorelat = corelat(true);
        Panel1->setVisible(m_dm.atentionare && necorelat);
        Panel1->raise();
        // Starts at the individual norm when it is shown, otherwise at the worked hours.
        // `isVisibleTo` tells whether the box itself was hidden, even if the window is not on
        // screen yet.
        QLineEdit *first = edit("DBEdit61")->isVisibleTo(this) ? edit("DBEdit61") : edit("DBEdit1");
        first->setFocus();
    } else {
        necorelat = false;
        Panel1->hide();
        dbg->setFocus();
    }
}

// Copies the hours and days of the row into `OrePontaj` and lets the rule compare them with the
// month. True means that they do not match, and without a row there is nothing to report.
// `laDeschidere` separates the check at opening from those made while typing.
bool TfPontajSalarizare::corelat(bool laDeschidere) const
{
    if (!q().isActive() || q().isEmpty())
        return false;
    const DataSet &r = q();
    OrePontaj p;
    p.orelucrate = zecimal(r, "orelucrate");
    p.oreinvoire = zecimal(r, "oreinvoire");
    p.ore_invoire_retribuite = zecimal(r, "ore_invoire_retribuite");
    p.orenemotivate = zecimal(r, "orenemotivate");
    p.orestopproductie = zecimal(r, "orestopproductie");
    p.orel329 = zecimal(r, "orel329");
    p.zilecfs = zecimal(r, "zilecfs");
    p.zlp = zecimal(r, "zlp");
    p.zileco = zecimal(r, "zileco");
    p.zilenel = zecimal(r, "zilenel");
    p.zile_crestere_copil = zecimal(r, "zile_crestere_copil");
    p.zile_st = zecimal(r, "zile_st");
    p.zilecmneplatit = zecimal(r, "zilecmneplatit");
    // These days come from the certificates, not from a column of the row, so they are as fresh as
    // the last `TotalConcediiMedicale`.
    p.zileMedicale = Decimal(static_cast<long long>(zileMedicale));
    // An empty value tells the rule that the employee has no norm of their own; this is not the
    // same as a norm of 0.
    std::optional<Decimal> norma;
    if (edit("DBEdit61")->isVisibleTo(this))
        norma = zecimal(r, "normalunii");
    const int zile = parametri().isActive() && !parametri().isEmpty() ? int(intreg(parametri(), "zilelucratoare")) : 0;
    // The qualified name reaches the free function; plain `necorelat` would be the member flag
    // here.
    return zv::timesheet::necorelat(p, zile, zecimal(r, "orepezi"), norma, laDeschidere);
}

// The check used while typing. It passes the result on unchanged, so true means a mismatch and
// goes straight into `necorelat`.
bool TfPontajSalarizare::Corelat() const
{
    return corelat(false);
}

// Renews the flag and brings the warning in line with it, touching the label only when its state
// has to change. With `atentionare` off the flag is still kept up to date, but the warning does
// not appear.
void TfPontajSalarizare::actualizeazaCorelare()
{
    necorelat = Corelat();
    if (m_dm.atentionare && necorelat && Panel1->isHidden()) {
        Panel1->show();
        Panel1->raise();
    } else if (!necorelat && !Panel1->isHidden())
        Panel1->hide();
}

// Besides answering, it moves `tConcediiMedicale` to a certificate of the current employee and
// month. The change and delete buttons rely on this position, since they work on the table's
// current row.
bool TfPontajSalarizare::certificateLocated() const
{
    DataSet &c = m_dm.tConcediiMedicale;
    return c.isActive() && !q().isEmpty()
           && c.locate(QStringLiteral("idpers;luna;anul"), {q()[QStringLiteral("idpers")].value(), m_dm.luna, m_dm.anul});
}

// Reads all certificates of the employee in the month, shows their summary and keeps their number
// of days for the hours check. Called on opening and after each certificate added, changed or
// removed.
void TfPontajSalarizare::TotalConcediiMedicale()
{
    if (!q().isActive() || q().isEmpty())
        return;
    const QVariant idpers = q()[QStringLiteral("idpers")].value();
    DataSet &qc = m_dm.qConcediiMedicale;
    rules::deschideConcediiLuna(m_dm, idpers);
    QList<CertificatLuna> list;
    for (qc.first(); !qc.eof(); qc.next()) {
        CertificatLuna c;
        c.dela = qc[QStringLiteral("dela")].asDate();
        c.panala = qc[QStringLiteral("panala")].asDate();
        c.zilecmu = intreg(qc, "zilecmu");
        c.zilecma = intreg(qc, "zilecma");
        c.zilecmr = intreg(qc, "zilecmr");
        c.zilecmru = intreg(qc, "zilecmru");
        c.sumacmu = intreg(qc, "sumacmu");
        c.sumacma = intreg(qc, "sumacma");
        c.sumacmr = intreg(qc, "sumacmr");
        c.sumacmru = intreg(qc, "sumacmru");
        list.append(c);
    }
    // The loop ends past the last row; the query is put back on its first one.
    qc.first();
    // Overlapping periods are only reported. The totals below are still computed from all
    // certificates, so the user decides what to correct.
    if (perioadeSuprapuse(list))
        zv::ui::showMessage(mesajSuprapunere());
    const TotalConcedii t = totalConcedii(list);
    htmlLite1->setHtml(t.rezumat());
    zileMedicale = t.zileMedicale();
    // the certificates' days count in the norm: the warning follows them at once
    if (editing())
        actualizeazaCorelare();
}

// Works out the meal tickets from the stored row, the month's parameters and the person's payroll
// calculation. It applies only with `tolvina` on, and `jx1Click` calls it after posting.
void TfPontajSalarizare::CalculTichete()
{
    if (!m_dm.tolvina || !q().isActive() || q().isEmpty())
        return;
    DataSet &r = q();
    Tichete t;
    t.numartichete = intreg(r, "numartichete");
    t.tichete_retinute = intreg(r, "tichete_retinute");
    t.nrtichete_avans = intreg(r, "nrtichete_avans");
    t.orelucrate = zecimal(r, "orelucrate");
    t.orepezi = zecimal(r, "orepezi");
    t.zileco = intreg(r, "zileco");
    t.zlp = intreg(r, "zlp");
    t.oreinvoire = intreg(r, "oreinvoire");
    t.salminim = intreg(parametri(), "salminim");
    t.zilelucratoare = int(intreg(parametri(), "zilelucratoare"));
    t.tichetbrut = zecimal(parametri(), "tichetbrut");
    DataSet &c = m_extra.qCalculPersoana;
    rules::deschideCalculPersoana(m_extra, r[QStringLiteral("idpers")].value());
    // Without a calculation there is no gross amount to work from, so the query is closed and the
    // row's tickets stay as they were.
    if (c.isEmpty()) {
        c.close();
        return;
    }
    // The gross amount without the five `suma_cm` amounts and the compensated tickets. A `salbrut`
    // of 5000 with `suma_cmu` 300, `suma_cma` 200, `suma_tichete_compensate` 100 and the rest 0
    // gives 4400.
    t.brutRealizat = intreg(c, "salbrut") - intreg(c, "suma_cmu") - intreg(c, "suma_cmru") - intreg(c, "suma_cma")
                     - intreg(c, "suma_cmr") - intreg(c, "suma_cml") - intreg(c, "suma_tichete_compensate");
    c.close();
    // No result means that the tickets do not change; the row is then neither edited nor posted
    // again.
    const std::optional<TicheteRetinute> result = calculTichete(t);
    if (!result)
        return;
    if (r.state() == zv::data::DataSetState::Browse)
        r.edit();
    r[QStringLiteral("numartichete")].setValue(result->numartichete);
    r[QStringLiteral("tichete_retinute")].setValue(result->tichete_retinute);
    r[QStringLiteral("suma_tichete_compensate")].setValue(result->suma_tichete_compensate);
    r[QStringLiteral("suma_compensare_n")].setValue(result->suma_compensare_n);
    r.post();
}

// Stores the row in a fixed order: post the fields, settle the tickets, reopen the timesheet on
// the same row and only then return to browsing. If a step fails with an exception, the later ones
// do not run and the window stays in editing.
void TfPontajSalarizare::jx1Click()
{
    DataSet &r = q();
    if (r.state() == zv::data::DataSetState::Browse)
        r.edit();
    // Whoever pays the social contributions here also pays the tax, so the second mark follows the
    // first even when the user left it empty.
    if (logic(r, "cs_st"))
        r[QStringLiteral("imp_st")].setValue(true);
    r.post();
    // Taken before the data is reopened, since the reopened query needs it to return to the same
    // employee.
    const QVariant id = r[QStringLiteral("id")].value();
    CalculTichete();
    rules::redeschidePontaj(m_dm, id);
    Edit1->setText(QStringLiteral("0"));
    Edit3->setText(QStringLiteral("0"));
    SchimbaMod(false);
}

// Drops what was entered since the last post. Steps that post on the way, such as adding a
// certificate or reading the payroll calculation, have already stored what was typed before them.
void TfPontajSalarizare::jx2Click()
{
    if (q().isActive())
        q().cancel();
    SchimbaMod(false);
}

// The pay row is posted and reopened first, so the hours typed so far are stored before the
// certificate dialog. The certificate is then appended, prefilled and handed to the dialog, which
// works on the current row of the table.
void TfPontajSalarizare::b1Click()
{
    DataSet &r = q();
    if (r.state() != zv::data::DataSetState::Browse)
        r.post();
    r.edit();
    DataSet &c = m_dm.tConcediiMedicale;
    c.append();
    // the working month's dates, never the machine's
    newCertificateDefaults(c, r[QStringLiteral("idpers")].asLargeInt(), m_dm.luna, m_dm.anul);
    // With no dialog attached the result counts as a cancel, so no half-filled certificate is
    // stored.
    const int result = concediuMedical ? concediuMedical() : zv::widgets::LookDialog::mrCancel;
    // OK alone is not enough: the series needs at least two characters after trimming. "AB" is
    // stored, while "A" or blanks cancel the new certificate.
    if (result == zv::widgets::LookDialog::mrOk && c[QStringLiteral("serie")].asString().trimmed().size() > 1) {
        c.post();
        // The certificate list is reopened first, then the totals are read again, which also
        // refreshes the warning while editing.
        rules::redeschideConcediiMedicale(m_dm);
        TotalConcediiMedicale();
    } else {
        c.cancel();
    }
    b2->setEnabled(true);
    b3->setEnabled(true);
    grid->setFocus();
}

// Changes the certificate on which the table stands. With the table closed or empty only the focus
// returns to the list; a cancelled dialog leaves the stored certificate as it was.
void TfPontajSalarizare::b2Click()
{
    DataSet &c = m_dm.tConcediiMedicale;
    if (!c.isActive() || c.isEmpty()) {
        grid->setFocus();
        return;
    }
    c.edit();
    const int result = concediuMedical ? concediuMedical() : zv::widgets::LookDialog::mrCancel;
    if (result == zv::widgets::LookDialog::mrOk) {
        c.post();
        rules::redeschideConcediiMedicale(m_dm);
        TotalConcediiMedicale();
    } else {
        c.cancel();
    }
    grid->setFocus();
}

// Deletes after two questions; `&&` stops at the first refusal, so the second is asked only after
// a yes. An empty table asks nothing.
void TfPontajSalarizare::b3Click()
{
    DataSet &c = m_dm.tConcediiMedicale;
    if (c.isActive() && !c.isEmpty()
        && zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii curente?"))
        && zv::core::atentieStergere(QStringLiteral("SIGUR ?"))) {
        c.remove();
        rules::redeschideConcediiMedicale(m_dm);
        TotalConcediiMedicale();
        // Looks for another certificate of the same employee and month: if one is left, the table
        // now stands on it and both buttons stay on, otherwise they go off.
        const bool any = certificateLocated();
        b2->setEnabled(any);
        b3->setEnabled(any);
    }
    grid->setFocus();
}

// Lends the person's payroll calculation to `use`. The row is posted before the query opens, so
// the calculation can see the values just typed. The callback runs at once, and only when the
// calculation belongs to this employee; afterwards the query is closed, so callers must copy out
// what they need.
bool TfPontajSalarizare::cuCalculPersoana(const std::function<void(DataSet &)> &use)
{
    DataSet &r = q();
    if (r.state() != zv::data::DataSetState::Browse)
        r.post();
    DataSet &c = m_extra.qCalculPersoana;
    rules::deschideCalculPersoana(m_extra, r[QStringLiteral("idpers")].value());
    const bool found = !c.isEmpty() && intreg(c, "idpers") == intreg(r, "idpers");
    // Reopened before the callback, which may write into the row, and also when nothing was found.
    // Callers can count on an open edit after this method.
    r.edit();
    if (found)
        use(c);
    c.close();
    return found;
}

// Finds the gross realisations that lead to the net figure typed and puts them in `sumaacord`.
// `Edit1` holds the net realisations and `Edit3` the net addition; `mod` picks the box and is
// passed on to the search.
void TfPontajSalarizare::cautaRealizari(ModNetBrut mod)
{
    QLineEdit *input = mod == ModNetBrut::RealizariNete ? Edit1 : Edit3;
    bool ok = false;
    // Only whole numbers are accepted. An invalid text shows the error and keeps the focus in the
    // box, whereas 0 skips the search and goes on to the next field.
    const qint64 n = input->text().trimmed().toLongLong(&ok);
    if (!ok) {
        zv::ui::showError(QStringLiteral("Valoare eronata !!!"));
        return;
    }
    // The key handler of these boxes reports Enter as done, so the step to the next field has to
    // be made here.
    const auto moveOn = [input] { input->nextInFocusChain()->setFocus(Qt::TabFocusReason); };
    if (n == 0) {
        moveOn();
        return;
    }
    DataSet &r = q();
    if (r.state() != zv::data::DataSetState::Browse)
        r.post();
    // Built inside a function called on the spot, so the finished set can be constant: first the
    // month's parameters, then the values that depend on the company and its settings.
    const ParametriNetBrut p = [this] {
        ParametriNetBrut x = parametriNetBrut(parametri(), zv::core::tabelDeducere(m_dm.company().value(), m_dm.anul));
        x.plafonCas = zv::core::plafonCasLuna(m_dm.company().value(), m_dm.anul, m_dm.luna);
        x.netBrutFaraConcedii = m_dm.netBrutFaraConcedii;
        x.tolvina = m_dm.tolvina;
        return x;
    }();
    PersoanaNetBrut pers;
    pers.debit_impozit = intreg(r, "debit_impozit");
    pers.arefunctiedebaza = logic(r, "arefunctiedebaza");
    pers.platestesomaj = logic(r, "platestesomaj");
    DataSet &c = m_extra.qCalculPersoana;
    rules::deschideCalculPersoana(m_extra, r[QStringLiteral("idpers")].value());
    if (mod == ModNetBrut::RealizariNete && !c.isEmpty() && intreg(c, "salnet") > n) {
        r.edit();
        zv::ui::showMessage(QStringLiteral("Salariul net este mai mic decat valoarea specificata !"));
    }
    std::optional<qint64> result;
    {
        // The waiting state lasts as long as this block, so it ends before the row is changed,
        // even if the search throws.
        zv::controls::WaitScope wait;
        if (!c.isEmpty() && intreg(c, "idpers") == intreg(r, "idpers")) {
            if (const std::optional<zv::core::Company> company = m_dm.company())
                pers.dependenti = numarDependenti(*company, intreg(r, "idpers"));
            // The search calls the last argument while it works; processing the waiting events
            // there keeps the window drawn.
            result = realizariDinNet(mod, n, calculPersoana(c), p, pers, m_dm.adaosNegativ,
                                     [] { QApplication::processEvents(); });
        }
    }
    c.close();
    if (r.state() == zv::data::DataSetState::Browse)
        r.edit();
    // If the search finds no amount, or there was no calculation for this employee, the previous
    // `sumaacord` is kept.
    if (result)
        r[QStringLiteral("sumaacord")].setValue(*result);
    moveOn();
}

// --- field rules ---------------------------------------------------------------------------------

void TfPontajSalarizare::procentIesire()
{
    DataSet &r = q();
    const int zile = int(intreg(parametri(), "zilelucratoare"));
    const Decimal procent = zecimal(r, "procrealizari");
    // Type 2 uses this percentage for bonuses, as its caption says, so it does not touch the
    // realisations. Without a positive percentage or without working days there is nothing to
    // compute, and an amount entered by hand stays.
    if (tipSalarizare() == 2 || procent <= Decimal(0) || zile == 0)
        return;
    if (const std::optional<Decimal> s =
            sumaAcord(zecimal(r, "orelucrate"), zecimal(r, "tarifar"), procent, zecimal(r, "orepezi"), zile)) {
        if (r.state() == zv::data::DataSetState::Browse)
            r.edit();
        r[QStringLiteral("sumaacord")].setValue(*s);
    }
}

// Fills the pause minutes of employees paid by the piece, only with `tolvina` on. Leaving
// `DBEdit55` always runs it; leaving `DBEdit1` does so only after a confirmed Enter, so that just
// passing through the first field changes nothing.
void TfPontajSalarizare::minutePauza(bool laOreRegie)
{
    DataSet &r = q();
    if (!m_dm.tolvina || !logic(r, "inacord") || (!laOreRegie && !confirmatEnter))
        return;
    // The two fields use different rules with the same arguments, so only the function is chosen
    // here and the call below is shared.
    const auto rule = laOreRegie ? minPauzaOreRegie : minPauzaOreLucrate;
    if (const std::optional<Decimal> m = rule(zecimal(r, "orelucrate"), zecimal(r, "orelucrate_regie"), zecimal(r, "orepezi"))) {
        if (r.state() == zv::data::DataSetState::Browse)
            r.edit();
        r[QStringLiteral("min_pauza")].setValue(*m);
    }
}

// Computes the bonus from the efficiency when its field is left. All inputs are gathered in one
// structure first; the base salary alone comes from the payroll calculation.
void TfPontajSalarizare::randamentIesire()
{
    DataSet &r = q();
    Randament x;
    x.luna = m_dm.luna;
    x.anul = m_dm.anul;
    x.min_regie = zecimal(r, "min_regie");
    x.min_pauza = zecimal(r, "min_pauza");
    x.min_acord = zecimal(r, "min_acord");
    x.randament = zecimal(r, "randament");
    // The employee's own record has priority for the hours per day; the pay row serves when
    // `tPersonal` has no current row.
    x.orepezi = m_dm.tPersonal.isActive() && !m_dm.tPersonal.isEmpty() ? zecimal(m_dm.tPersonal, "orepezi")
                                                                        : zecimal(r, "orepezi");
    x.valoare_minut_acord = zecimal(parametri(), "valoare_minut_acord");
    x.prag_randament = zecimal(parametri(), "prag_randament");
    x.zilelucratoare = int(intreg(parametri(), "zilelucratoare"));
    x.bonus_dublu = logic(r, "bonus_dublu");
    x.categoria1 = intreg(r, "normaprescolar") == 1;
    // Stops before `cuCalculPersoana`, so a month without working days or an employee without
    // daily hours causes no post and no calculation.
    if (x.zilelucratoare == 0 || x.orepezi.isZero())
        return;
    cuCalculPersoana([&x](DataSet &c) { x.salbaza = Decimal(static_cast<long long>(intreg(c, "salbaza"))); });
    if (const std::optional<Decimal> b = bonusRandament(zv::core::CifreLege::citeste(m_dm.company().value()), x)) {
        if (r.state() == zv::data::DataSetState::Browse)
            r.edit();
        r[QStringLiteral("bonus")].setValue(*b);
    }
}

// Computes `suma_st` from the days, the rate and the month's working days. When the rule gives no
// value, the amount already in the row is kept.
void TfPontajSalarizare::somajTehnic()
{
    DataSet &r = q();
    if (const std::optional<Decimal> s =
            sumaSomajTehnic(zecimal(r, "zile_st"), intreg(r, "tarifar"), int(intreg(parametri(), "zilelucratoare")))) {
        if (r.state() == zv::data::DataSetState::Browse)
            r.edit();
        r[QStringLiteral("suma_st")].setValue(*s);
    }
}

// Runs when the leave days are left and asks the same rule twice, with different switches. The
// first pass may take the leave amounts from the calculation, the second may take the advance; the
// days and the amount are read again in between because the first pass can change them.
void TfPontajSalarizare::zileCoIesire()
{
    DataSet &r = q();
    const PreluareConcediu first = preluareConcediu(intreg(r, "zileco"), intreg(r, "sumaco"), m_dm.tolvina,
                                                    tipSalarizare(), m_dm.luna, false);
    if (first.sumaDinCalcul)
        cuCalculPersoana([&r](DataSet &c) {
            r[QStringLiteral("sumaco")].setValue(intreg(c, "sumaco"));
            r[QStringLiteral("surplus_co")].setValue(intreg(c, "surplus_co"));
        });
    const PreluareConcediu second = preluareConcediu(intreg(r, "zileco"), intreg(r, "sumaco"), false, tipSalarizare(),
                                                     m_dm.luna, logic(parametri(), "trec_co_pe_avans"));
    // The advance is filled only while the leave amount is still 0, so an amount entered by hand
    // or set by the first pass is not followed by an automatic advance.
    if (second.avansDinNet && intreg(r, "sumaco") == 0)
        cuCalculPersoana([&r](DataSet &c) {
            // The net salary may serve as advance only when the whole gross comes from leave. With
            // `salbrut` and `sumaco` both 1800 and `salnet` 1050, `avansco` becomes 1050; with
            // `salbrut` 4000 it is left alone.
            if (intreg(c, "salbrut") == intreg(c, "sumaco"))
                r[QStringLiteral("avansco")].setValue(intreg(c, "salnet"));
        });
}

// Offers to compute the holiday bonus when the gross leave amount is left. It needs the company's
// parameter and the user's consent; without either the row is untouched.
void TfPontajSalarizare::sumaCoIesire()
{
    if (!logic(parametri(), "vacantaautomat"))
        return;
    if (ask(QStringLiteral("Doriti calcul automat al primei de vacanta!"), zv::ui::Ok | zv::ui::Cancel) != zv::ui::Answer::Ok)
        return;
    DataSet &r = q();
    const int zile = int(intreg(parametri(), "zilelucratoare"));
    // With no working days no daily share exists, so no bonus is written; the row is just stored
    // and put back in edit, the state in which the usual path also ends.
    if (zile == 0) {
        if (r.state() != zv::data::DataSetState::Browse)
            r.post();
        r.edit();
        return;
    }
    // Starts from 0, and this is what gets written when the calculation is missing or the rule
    // gives no bonus. The write below needs no test of the state, because `cuCalculPersoana`
    // leaves the row in edit.
    Decimal prima(0);
    cuCalculPersoana([&](DataSet &c) {
        prima = primaVacanta(zecimal(c, "salbaza"), zecimal(r, "zileco"), zile).value_or(Decimal(0));
    });
    r[QStringLiteral("primavacanta")].setValue(prima);
}

// Derives the value of one leave day from the calculation and the row's days, then passes it to
// the dialog that carries leave into the next month. When no daily value results, the dialog does
// not open.
void TfPontajSalarizare::esalonare()
{
    DataSet &r = q();
    qint64 valoareZi = 0;
    bool due = false;
    cuCalculPersoana([&](DataSet &c) {
        if (const std::optional<qint64> v = valoareZiConcediu(intreg(c, "sumaco"), intreg(r, "zileco"))) {
            valoareZi = *v;
            due = true;
        }
    });
    if (!due)
        return;
    if (esalonareCo)
        esalonareCo(valoareZi);
    // The dialog works on pay data too and may leave this row in browse, so editing is resumed
    // before the user goes on typing.
    if (r.state() == zv::data::DataSetState::Browse)
        r.edit();
}

// --- events ----------------------------------------------------------------------------------------

bool TfPontajSalarizare::eventFilter(QObject *watched, QEvent *event)
{
    // The rules run only in editing mode, when the user leaves a field. The event is not
    // swallowed: it goes on to the base class, so the box still handles losing the focus.
    if (event->type() == QEvent::FocusOut && editing()) {
        if (watched == edit("DBEdit1"))
            reported([this] { minutePauza(false); });
        else if (watched == edit("DBEdit55"))
            reported([this] { minutePauza(true); });
        else if (watched == edit("DBEdit20"))
            reported([this] { zileCoIesire(); });
        else if (watched == edit("DBEdit8"))
            reported([this] { sumaCoIesire(); });
        else if (watched == edit("procent_d"))
            reported([this] { procentIesire(); });
        else if (watched == edit("DBEdit56"))
            reported([this] { randamentIesire(); });
    } else if (event->type() == QEvent::FocusIn && watched == edit("DBEdit1") && editing()) {
        // the user moving into the field; the focus the mode switch puts there (and the dialog's
        // own focus event while it is being shown) keeps the opening check's result
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (isActiveWindow() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                 || reason == Qt::MouseFocusReason))
            actualizeazaCorelare();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg) {
            if (isEnter(key)) {
                reported([this] {
                    if (!q().isActive() || q().isEmpty())
                        return;
                    // The edit opens before the mode changes, since the opening check and the
                    // fields work on the row. The certificate buttons come last: `modeChanged`
                    // enables them for everyone, and here they go off for an employee without
                    // certificates.
                    q().edit();
                    SchimbaMod(true);
                    const bool any = certificateLocated();
                    b2->setEnabled(any);
                    b3->setEnabled(any);
                });
                return true;
            }
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (watched == grid) {
            if (key == Qt::Key_Insert) {
                reported([this] { b1Click(); });
                return true;
            }
            if (isEnter(key)) {
                reported([this] {
                    // With no certificates Enter on the list confirms the whole row. Otherwise it
                    // offers to change the current certificate, and after a no it moves on like in
                    // any other field.
                    if (m_dm.qConcediiMedicale.isEmpty())
                        jx1Click();
                    else if (ask(QStringLiteral("Doriti modificarea certificatului?"), zv::ui::Yes | zv::ui::No)
                             == zv::ui::Answer::Yes)
                        b2Click();
                    else
                        grid->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                });
                return true;
            }
            if (key == Qt::Key_Delete) {
                reported([this] { b3Click(); });
                return true;
            }
            if (key == Qt::Key_Escape) {
                reported([this] { SchimbaMod(false); });
                return true;
            }
        }
    }
    return FereastraPontaj::eventFilter(watched, event);
}

// Every way of closing the dialog passes through here. An edit still open is cancelled first, then
// the pay data is reopened for the opener, and the base class closes the window last.
void TfPontajSalarizare::done(int result)
{
    reported([this] {
        // a row left in edit by closing the window is not saved behind the user's back
        if (q().isActive() && q().state() != zv::data::DataSetState::Browse)
            q().cancel();
        rules::redeschideSalarizare(m_dm);
    });
    FereastraPontaj::done(result);
}

} // namespace zv::timesheet
