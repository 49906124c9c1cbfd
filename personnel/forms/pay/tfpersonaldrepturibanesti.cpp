/*
 * Builds the window where an employee's entitlements are edited: fields bound to the pay row of
 * `sqSalarizare`, a page chosen by the salary type, and three lists with their add, change and
 * delete buttons. Allowances and accounts are listed from queries (`qPersoaneSporuri`,
 * `qPersoaneConturi`) but written through the tables `tPersoaneSporuri` and `tConturiLaBanci`, so
 * a change first puts the table on the row matching the list's cursor and then reopens the query.
 * Note shares go out through two callbacks instead. `prepareShow` opens the tables and fills the
 * lists; after that a scroll of the pay row refills them while the window is visible.
 */
#include "tfpersonaldrepturibanesti.h"

#include "tfminim.h"

#include <formhelpers.h>
#include <deschiderepersonal.h>
#include <reported.h>
#include <forms/tfcontbancar.h>
#include <forms/tfprocentspor.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

namespace {

// The fields always shown, in their tab order; the pages' fields come between the seniority and
// the occupational pension.
const QList<FereastraSalarizare::Camp> kCampuri = {
    {"DBEdit1", "Salariul de incadrare", "tarifar", 0, 0},
    {"DBEdit2", "Vechime (ani)", "vechime_aa", 1, 0},
    {"DBEdit3", "(luni)", "vechime_ll", 2, 0},
    {"DBEdit4", "Pensii ocupationale", "pensiiocupationale", 0, 1},
    {"DBEdit5", "Salariul de baza Decembrie 2009", "baza2009", 1, 1},
};

// `fields` and `captions` are paired by position, so both must have the same length and order. The
// captions are set only if the view's model really is a `DataSetModel`.
QTableView *lista(zv::data::DataSource *source, const QStringList &fields, const QStringList &captions, QWidget *parent)
{
    QTableView *view = zv::core::datasetList(source, fields, parent);
    if (auto *model = qobject_cast<zv::data::DataSetModel *>(view->model()))
        model->setColumns(fields, captions);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

// The results are indexes into `pagini`, so they depend on the order in which the constructor adds
// the pages. Type 1 gives 1, type 3 gives 2, and 2 gives 0, as does the 0 that `prepareShow`
// passes when there is no parameters row.
int TfPersonalDrepturiBanesti::paginaTipSalarizare(int tipsalarizare)
{
    return tipsalarizare == 1 ? 1 : tipsalarizare == 3 ? 2 : 0;
}

// The base constructor has to run first: it supplies `panel`, its grid and the fields of
// `kCampuri`, which the body extends with pages, lists and buttons.
TfPersonalDrepturiBanesti::TfPersonalDrepturiBanesti(Tdm &dm, QWidget *parent)
    : FereastraSalarizare(dm, "fPersonalDrepturiBanesti", QStringLiteral("Actualizare drepturi banesti"),
                          QStringLiteral("Drepturi banesti pentru : "), kCampuri, -1, parent)
{
    // The handlers read `arata` when they show a dialog, so a replacement set after construction
    // takes effect at the next click.
    arata = [](QDialog &d) { return d.exec(); };
    // The dialog receives a function and not a value: the salary type is read from the month's
    // parameters whenever it is asked for, and is 0 when they are closed or empty.
    fProcentSpor = new TfProcentSpor(dm, [this] {
        parametriLunii();
        return parametri().isActive() && !parametri().isEmpty() ? parametri()[QStringLiteral("tipsalarizare")].asInteger() : 0;
    }, this);
    fContBancar = new TfContBancar(dm, this);
    fContBancar->resize(420, 260);  // room for the bank list under its edit
    fMinim = new TfMinim([this]() -> qint64 {
        parametriLunii();
        if (!parametri().isActive() || parametri().isEmpty())
            return 0;
        // Rounding to 0 decimals comes before taking the mantissa, so that it holds whole units: a
        // wage of 1050.40 is handed over as 1050.
        return parametri()[QStringLiteral("salminim")].asDecimal().round(0).mantissa();
    }, this);

    // The cast is unchecked: it relies on the base having given `panel` a `QGridLayout`.
    auto *g = static_cast<QGridLayout *>(panel->layout());
    zv::data::DataSource *rows = &m_dm.sqSalarizare;
    QList<QWidget *> ordine;  // the pages' fields in their tab order
    // `coloana` counts pairs of label and edit, not grid columns: pair 2 puts its label in grid
    // column 4 and its edit in column 5. The page is found as the grid's parent, so the grid must
    // have been constructed on its page. The order of the calls is the tab order, since every edit
    // is appended to `ordine`.
    const auto campPagina = [&](QGridLayout *grid, int rand, int coloana, const char *label, const char *column) {
        QWidget *page = grid->parentWidget();
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(column));
        auto *l = new QLabel(QString::fromLatin1(label), page);
        l->setBuddy(edit);
        grid->addWidget(l, rand, 2 * coloana);
        grid->addWidget(edit, rand, 2 * coloana + 1);
        m_binder->bind(edit, rows, QLatin1String(column));
        keys().watch(edit);
        ordine.append(edit);
        return edit;
    };
    // A check box carries its own caption, so it spans both grid columns of its pair; with
    // `coloana` 0 it covers columns 0 and 1. It joins `ordine` like the edits.
    const auto bifa = [&](QGridLayout *grid, int rand, int coloana, const char *label, const char *column) {
        auto *box = new QCheckBox(QString::fromLatin1(label), grid->parentWidget());
        box->setObjectName(QLatin1String(column));
        grid->addWidget(box, rand, 2 * coloana, 1, 2);
        m_binder->bind(box, rows, QLatin1String(column));
        keys().watch(box);
        ordine.append(box);
        return box;
    };
    pagini = new QStackedWidget(panel);
    pagini->setObjectName(QStringLiteral("pagini"));
    auto *page1 = new QWidget(pagini);
    auto *g1 = new QGridLayout(page1);
    tarifarLaMedie = bifa(g1, 0, 0, "Salariul negociat la norma medie", "tarifarlamedie");
    inAcord = bifa(g1, 1, 0, "Salarizat in acord", "inacord");
    bonusDublu = bifa(g1, 2, 0, "bonus dublu", "bonus_dublu");
    campPagina(g1, 0, 1, "Participare la profit", "participarelaprofit");
    campPagina(g1, 1, 1, "Indemnizatie CA", "prima8");
    // The empty row 3 takes the spare height and keeps the fields together at the top of the page.
    g1->setRowStretch(3, 1);
    auto *page2 = new QWidget(pagini);
    auto *g2 = new QGridLayout(page2);
    campPagina(g2, 0, 0, "Vechime invatamant (ani)", "vechima_invatamant_aa");
    campPagina(g2, 0, 1, "(luni)", "vechime_invatamant_ll");
    // The heading spans 6 grid columns, the width of the three label and edit pairs below it.
    g2->addWidget(new QLabel(QStringLiteral("Norma didactica ore/saptamana:"), page2), 1, 0, 1, 6);
    campPagina(g2, 2, 0, " prescolar", "normaprescolar");
    campPagina(g2, 2, 1, "primar", "normaprimar");
    campPagina(g2, 2, 2, "gimnazial", "normagimnazial");
    campPagina(g2, 3, 0, "liceal", "normaliceal");
    campPagina(g2, 3, 1, "prof.", "normaprofesional");
    campPagina(g2, 3, 2, "postlic.", "normapostliceal");
    g2->addWidget(new QLabel(QStringLiteral("Posturi:"), page2), 4, 0, 1, 6);
    campPagina(g2, 5, 0, "Ocupate", "postocupat");
    campPagina(g2, 5, 1, "PLO", "postplora");
    campPagina(g2, 5, 2, "Cumul", "postcumul");
    campPagina(g2, 6, 0, "Vacant", "postvacant");
    campPagina(g2, 7, 0, "Salariul grila", "bazaplora");
    campPagina(g2, 7, 1, "Baza cumul", "bazacumul");
    auto *page3 = new QWidget(pagini);
    auto *g3 = new QGridLayout(page3);
    // Some columns are on both page 2 and page 3, such as this one and `bazaplora`. Each has two
    // edits bound to the same field and bearing the same object name, so a lookup by name has to
    // start from the page.
    campPagina(g3, 0, 0, "Vechime invatamant (ani)", "vechima_invatamant_aa");
    campPagina(g3, 0, 1, "(luni)", "vechime_invatamant_ll");
    campPagina(g3, 1, 0, "Vechime in munca (ani)", "vechime_munca_aa");
    campPagina(g3, 1, 1, "(luni)", "vechime_munca_ll");
    campPagina(g3, 2, 0, "Norma didactica ore/saptamana", "normapostliceal");
    campPagina(g3, 3, 0, "Salariul grila", "bazaplora");
    campPagina(g3, 3, 1, "Valoare cupon de pensie", "valoarecuponpensie");
    g3->setRowStretch(4, 1);
    // The order here fixes the indexes that `paginaTipSalarizare` returns; swapping pages means
    // changing that method too.
    for (QWidget *p : {page1, page2, page3})
        pagini->addWidget(p);
    // Taken before anything is added, so the pages land below the rows the base has laid out, and
    // the lists one row further down at `randPagini + 1`.
    const int randPagini = g->rowCount();
    g->addWidget(pagini, randPagini, 0, 1, g->columnCount());

    JvXPButton1 = new QPushButton(QStringLiteral("Salarii minime"), panel);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    // Push buttons in a `QDialog` are auto-default unless told otherwise, and Enter in a field
    // could then press one of them.
    JvXPButton1->setAutoDefault(false);
    JvXPButton1->installEventFilter(this);
    g->addWidget(JvXPButton1, 0, 6);

    // the three lists of the employee, each with its buttons
    auto *liste = new QHBoxLayout;
    // Puts a list and its buttons into one titled box. The buttons arrive without a parent and get
    // their owner here. They are also collected in `m_butoane`, which `modeChanged` enables and
    // disables and `eventFilter` consults for Escape; `JvXPButton1` is not among them and stays
    // outside both.
    const auto grup = [&](const QString &titlu, QTableView *view, QList<QPushButton *> butoane) {
        auto *box = new QGroupBox(titlu, panel);
        auto *l = new QVBoxLayout(box);
        view->setParent(box);
        l->addWidget(view);
        auto *bl = new QHBoxLayout;
        for (QPushButton *b : butoane) {
            b->setParent(box);
            b->setAutoDefault(false);
            b->installEventFilter(this);
            bl->addWidget(b);
            m_butoane.append(b);
        }
        l->addLayout(bl);
        view->installEventFilter(this);
        liste->addWidget(box, 1);
    };
    // Creates the button without a parent, so it must be handed to `grup` afterwards to be owned
    // and shown in the window.
    const auto buton = [](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QLatin1String(name));
    };
    buton(bs1, "bs1", "&Adauga spor");
    buton(bs2, "bs2", "&Modifica spor");
    buton(bs3, "bs3", "&Sterge spor");
    buton(bn1, "bn1", "&Adauga defalcare nota");
    buton(bn2, "bn2", "&Modifica");
    buton(bn3, "bn3", "&Sterge");
    buton(bc1, "bc1", "Adauga &cont");
    buton(bc2, "bc2", "Modifica con&t");
    buton(bc3, "bc3", "Ster&ge cont");
    DBGrid1 = lista(&m_dm.sqPersoaneSporuri, {QStringLiteral("denumire"), QStringLiteral("procent"), QStringLiteral("suma"), QStringLiteral("datamodificarii")},
                    {QStringLiteral("Denumire spor"), QStringLiteral("procent"), QStringLiteral("suma"), QStringLiteral("Data modificarii/acordarii")}, panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid3 = lista(&m_dm.sqPersoaneNote, {QStringLiteral("denumire"), QStringLiteral("procent")},
                    {QStringLiteral("Denumire nota"), QStringLiteral("Procent")}, panel);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid2 = lista(&m_dm.sPersoaneConturi, {QStringLiteral("denumire"), QStringLiteral("simbol")},
                    {QStringLiteral("Banca"), QStringLiteral("simbol")}, panel);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    grup(QStringLiteral("Sporuri"), DBGrid1, {bs1, bs2, bs3});
    grup(QStringLiteral("Nota contabila"), DBGrid3, {bn1, bn2, bn3});
    grup(QStringLiteral("Conturi bancare"), DBGrid2, {bc1, bc2, bc3});
    // `columnCount()` is asked again here because `JvXPButton1` in column 6 may have widened the
    // grid since the pages were added; the lists span that column as well.
    g->addLayout(liste, randPagini + 1, 0, 1, g->columnCount());

    // the tab order of the Enter key: the fields always shown around the pages, then the buttons
    QList<QWidget *> lant{this->camp("DBEdit1"), this->camp("DBEdit2"), this->camp("DBEdit3")};
    // The fields of all three pages are in the chain. The stack hides the pages not in front, and
    // Qt passes over hidden widgets when it moves the focus.
    lant << ordine << this->camp("DBEdit4") << this->camp("DBEdit5") << b2 << b3;
    for (int i = 1; i < lant.size(); ++i)
        setTabOrder(lant[i - 1], lant[i]);

    // Takes the handler as a member pointer and runs it inside `zv::core::reported`. Code that
    // calls a click method directly, as `eventFilter` does, has to add that wrapper itself.
    const auto on = [this](QPushButton *b, void (TfPersonalDrepturiBanesti::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { zv::core::reported([this, handler] { (this->*handler)(); }); });
    };
    on(bs1, &TfPersonalDrepturiBanesti::bs1Click);
    on(bs2, &TfPersonalDrepturiBanesti::bs2Click);
    on(bs3, &TfPersonalDrepturiBanesti::bs3Click);
    on(bn1, &TfPersonalDrepturiBanesti::bn1Click);
    on(bn2, &TfPersonalDrepturiBanesti::bn2Click);
    on(bn3, &TfPersonalDrepturiBanesti::bn3Click);
    on(bc1, &TfPersonalDrepturiBanesti::bc1Click);
    on(bc2, &TfPersonalDrepturiBanesti::bc2Click);
    on(bc3, &TfPersonalDrepturiBanesti::bc3Click);
    on(JvXPButton1, &TfPersonalDrepturiBanesti::JvXPButton1Click);
    // the lists follow the employee in front
    connect(&m_dm.sqSalarizare, &zv::data::DataSource::scrolled, this, [this] {
        // While the window is hidden the queries are not reopened on each scroll; `prepareShow`
        // loads the lists before the window appears.
        if (isVisible())
            zv::core::reported([this] {
                ReincarcaSporuriNote();
                ReincarcaConturi();
            });
    });
    resize(1000, 720);
}

// An invalid `QVariant` means that no employee is in front. The code that adds rows or looks them
// up tests for it with `isValid()`.
QVariant TfPersonalDrepturiBanesti::idpers() const
{
    return q().isActive() && !q().isEmpty() ? q()[QStringLiteral("idpers")].value() : QVariant();
}

// The test is made with `locate`, so on success it also moves the cursor of `table` to the row
// found. A closed table counts as having no rows.
bool TfPersonalDrepturiBanesti::areRanduri(DataSet &table) const
{
    const QVariant id = idpers();
    return id.isValid() && table.isActive()
           && table.locate(QStringLiteral("idpers;luna;anul"), {id, m_dm.luna, m_dm.anul});
}

// The allowances are opened for the employee and the working month, the note split for the
// employee alone.
void TfPersonalDrepturiBanesti::ReincarcaSporuriNote()
{
    rules::deschideRandurilePersoanei(m_dm.qPersoaneSporuri, {idpers(), m_dm.luna, m_dm.anul});
    rules::deschideNotelePersoanei(m_dm.qPersoaneNote, idpers());
}

void TfPersonalDrepturiBanesti::ReincarcaConturi()
{
    rules::deschideRandurilePersoanei(m_dm.qPersoaneConturi, {idpers(), m_dm.luna, m_dm.anul});
}

// The base prepares the pay row first, since the lists opened at the end depend on the employee in
// front. The page is chosen on every show because the salary type comes from the month's
// parameters.
void TfPersonalDrepturiBanesti::prepareShow()
{
    FereastraSalarizare::prepareShow();
    fProcentSpor->pentruRetineri = false;
    parametriLunii();
    const int tip = parametri().isActive() && !parametri().isEmpty() ? parametri()[QStringLiteral("tipsalarizare")].asInteger() : 0;
    pagini->setCurrentIndex(paginaTipSalarizare(tip));
    bonusDublu->setVisible(m_dm.tolvina);
    // The casts give the tables one common type, which the braced list needs. Tables already open
    // are left as they are.
    for (DataSet *t : {static_cast<DataSet *>(&m_dm.tPersoaneSporuri), static_cast<DataSet *>(&m_dm.tConturiLaBanci),
                       static_cast<DataSet *>(&m_dm.tSporuri), static_cast<DataSet *>(&m_dm.tBanci)})
        rules::deschide(*t, rules::Deschidere::DacaEInchis);
    ReincarcaSporuriNote();
    ReincarcaConturi();
}

// Entering edit mode enables all nine list buttons. When it was entered with Enter on the grid,
// `eventFilter` then disables the change and delete buttons of lists without rows.
void TfPersonalDrepturiBanesti::modeChanged(bool editing)
{
    FereastraSalarizare::modeChanged(editing);
    for (QPushButton *b : m_butoane)
        b->setEnabled(editing);
}

// Target of Escape in the lists and on their buttons: it leaves edit mode and keeps the window
// open.
void TfPersonalDrepturiBanesti::listeInBrowsare()
{
    // the pay row's pending changes are neither stored nor cancelled
    ModEditare(false);
}

// --- allowances and accounts: rows of the employee in the working month ----------------------

bool TfPersonalDrepturiBanesti::randNou(DataSet &t, QDialog &dialog, const std::function<bool()> &pastreaza)
{
    if (!idpers().isValid())
        return false;
    // The keys are filled in before the dialog opens, so the row already belongs to the employee
    // and the month while the user works on it.
    t.append();
    t[QStringLiteral("idpers")].setValue(idpers());
    t[QStringLiteral("luna")].setValue(m_dm.luna);
    t[QStringLiteral("anul")].setValue(m_dm.anul);
    // `pastreaza` is asked only after OK, when the dialog has filled the row; its refusal drops
    // the new row just as Cancel does.
    if (arata(dialog) == 1 && (!pastreaza || pastreaza()))
        t.post();
    else
        t.cancel();
    t.refresh();
    // True says that an employee was in front, not that a row was stored: a cancelled dialog also
    // ends here.
    return true;
}

// The caller must already have put `t` on the right row, as `gasesteSporul` and `gasesteContul`
// do; `edit` works on whatever row is current.
void TfPersonalDrepturiBanesti::modificaRand(DataSet &t, QDialog &dialog)
{
    t.edit();
    if (arata(dialog) == 1)
        t.post();
    else
        t.cancel();
    t.refresh();
}

// The row is looked up only after the user agrees, and nothing is removed if it is not found. The
// result is worked out in every case, so after a refusal it still tells whether rows exist.
bool TfPersonalDrepturiBanesti::stergeRand(DataSet &t, const QString &intrebare, const std::function<bool()> &gaseste)
{
    if (zv::core::atentieStergere(intrebare) && gaseste()) {
        t.remove();
        t.refresh();
    }
    return areRanduri(t);
}

// The key is taken whole from the listed row, month and year included, so the table lands on the
// row the user sees. An empty or closed list gives false and leaves the table's cursor alone.
bool TfPersonalDrepturiBanesti::gasesteSporul()
{
    DataSet &listed = m_dm.qPersoaneSporuri;
    return listed.isActive() && !listed.isEmpty()
           && m_dm.tPersoaneSporuri.locate(QStringLiteral("idpers;idspor;luna;anul"),
                                           {listed[QStringLiteral("idpers")].value(), listed[QStringLiteral("idspor")].value(),
                                            listed[QStringLiteral("luna")].value(), listed[QStringLiteral("anul")].value()});
}

bool TfPersonalDrepturiBanesti::gasesteContul()
{
    // the account under the cursor by its key: two accounts at one bank are two rows
    DataSet &listed = m_dm.qPersoaneConturi;
    return listed.isActive() && !listed.isEmpty()
           && m_dm.tConturiLaBanci.locate(QStringLiteral("id"), listed[QStringLiteral("id")].value());
}

void TfPersonalDrepturiBanesti::bs1Click()
{
    // The dialog is shared by adding and changing, so both flags must be set before each use;
    // `bs2Click` sets `cuAlegere` to false.
    fProcentSpor->pentruRetineri = false;
    fProcentSpor->cuAlegere = true;
    DataSet &t = m_dm.tPersoaneSporuri;
    // kept only when an allowance type was chosen
    if (!randNou(t, *fProcentSpor, [&t] { return t[QStringLiteral("idspor")].asLargeInt() != 0; }))
        return;
    ReincarcaSporuriNote();
    bs2->setEnabled(true);
    bs3->setEnabled(true);
}

void TfPersonalDrepturiBanesti::bs2Click()
{
    fProcentSpor->pentruRetineri = false;
    fProcentSpor->cuAlegere = false;
    if (gasesteSporul())
        modificaRand(m_dm.tPersoaneSporuri, *fProcentSpor);
    // The list is reopened even if the row was not found, so it shows what is stored now.
    ReincarcaSporuriNote();
}

void TfPersonalDrepturiBanesti::bs3Click()
{
    // `are` comes from the table and covers the whole month: deleting one of two allowances leaves
    // the buttons enabled, deleting the last one disables them.
    const bool are = stergeRand(m_dm.tPersoaneSporuri, QStringLiteral("Doriti stergerea sporului?"), [this] { return gasesteSporul(); });
    ReincarcaSporuriNote();
    bs2->setEnabled(are);
    bs3->setEnabled(are);
}

// --- note split ------------------------------------------------------------------------------

void TfPersonalDrepturiBanesti::bn1Click()
{
    if (!idpers().isValid() || !repartizeazaNota)
        return;
    // `id` stays 0 and `procent` stays 100, the defaults that describe a new share; only the
    // employee is filled in.
    CotaNotaSalariat c;
    c.idpers = idpers().toLongLong();
    if (repartizeazaNota(c))
        ReincarcaSporuriNote();
}

void TfPersonalDrepturiBanesti::bn2Click()
{
    DataSet &listed = m_dm.qPersoaneNote;
    if (!repartizeazaNota || !listed.isActive() || listed.isEmpty())
        return;
    // The share is copied out of the list row, so the callback works on its own values and the
    // list changes only through the reload after a save.
    CotaNotaSalariat c;
    c.id = listed[QStringLiteral("id")].asLargeInt();
    c.idpers = listed[QStringLiteral("idpers")].asLargeInt();
    c.idnota = listed[QStringLiteral("idnota")].asLargeInt();
    c.procent = listed[QStringLiteral("procent")].asDecimal();
    if (repartizeazaNota(c))
        ReincarcaSporuriNote();
}

void TfPersonalDrepturiBanesti::bn3Click()
{
    DataSet &listed = m_dm.qPersoaneNote;
    if (!zv::core::atentieStergere(QStringLiteral("Stergeti?")) || !listed.isActive()
        || listed.isEmpty() || !stergeCotaNota)
        return;
    stergeCotaNota(listed[QStringLiteral("id")].asLargeInt());
    ReincarcaSporuriNote();
}

// --- bank accounts ---------------------------------------------------------------------------

void TfPersonalDrepturiBanesti::bc1Click()
{
    // No `pastreaza` is given, so OK alone is enough to post a new account.
    if (!randNou(m_dm.tConturiLaBanci, *fContBancar))
        return;
    ReincarcaConturi();
    bc2->setEnabled(true);
    bc3->setEnabled(true);
}

void TfPersonalDrepturiBanesti::bc2Click()
{
    if (gasesteContul())
        modificaRand(m_dm.tConturiLaBanci, *fContBancar);
    ReincarcaConturi();
}

void TfPersonalDrepturiBanesti::bc3Click()
{
    const bool are = stergeRand(m_dm.tConturiLaBanci, QStringLiteral("Doriti stergerea contului?"), [this] { return gasesteContul(); });
    ReincarcaConturi();
    bc2->setEnabled(are);
    bc3->setEnabled(are);
}

void TfPersonalDrepturiBanesti::JvXPButton1Click() { arata(*fMinim); }

// Only key presses are handled here, and branches that do not consume the key pass it to the base.
// The order matters for Enter on `dbg`, where the base has to act before the buttons are adjusted.
bool TfPersonalDrepturiBanesti::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return FereastraSalarizare::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg && enter) {
        // editing the row under the cursor; the changes of the lists only where he has rows
        const bool handled = FereastraSalarizare::eventFilter(watched, event);
        // Checked after the base has seen the key, because that call may have started editing and
        // so enabled every list button. An employee with allowances but no accounts ends up with
        // `bs2` and `bs3` enabled and `bc2` and `bc3` disabled.
        if (editing())
            zv::core::reported([this] {
                const bool sporuri = areRanduri(m_dm.tPersoaneSporuri);
                bs2->setEnabled(sporuri);
                bs3->setEnabled(sporuri);
                const bool conturi = areRanduri(m_dm.tConturiLaBanci);
                bc2->setEnabled(conturi);
                bc3->setEnabled(conturi);
            });
        return handled;
    }
    if (watched == JvXPButton1 && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == DBGrid1 || watched == DBGrid2) {
        const bool sporuri = watched == DBGrid1;
        // Both branches are cast to `DataSet &` so that the conditional has one type and refers to
        // the dataset itself.
        DataSet &listed = sporuri ? static_cast<DataSet &>(m_dm.qPersoaneSporuri) : static_cast<DataSet &>(m_dm.qPersoaneConturi);
        switch (key) {
        case Qt::Key_Insert: zv::core::reported([this, sporuri] { sporuri ? bs1Click() : bc1Click(); }); return true;
        case Qt::Key_Delete: zv::core::reported([this, sporuri] { sporuri ? bs3Click() : bc3Click(); }); return true;
        case Qt::Key_Escape: zv::core::reported([this] { listeInBrowsare(); }); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            zv::core::reported([this, sporuri, &listed] {
                // Enter also walks through the window: with an empty list, or when the question is
                // not answered Yes, it goes from the allowances to the accounts, and from the
                // accounts it presses `b2`. The question is skipped when there is no row to
                // change.
                const bool randuri = listed.isActive() && !listed.isEmpty();
                const QString intrebare = sporuri ? QStringLiteral("Doriti modificarea sporului?") : QStringLiteral("Doriti modificarea contului?");
                if (randuri && zv::core::atentie(intrebare, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes)
                    sporuri ? bs2Click() : bc2Click();
                else if (sporuri)
                    DBGrid2->setFocus();
                else
                    b2->click();
            });
            return true;
        default: return FereastraSalarizare::eventFilter(watched, event);
        }
    }
    // For a watched object that is not a push button the cast gives null, which `m_butoane` never
    // holds, so the test fails as it should.
    if (key == Qt::Key_Escape && (watched == DBGrid3 || m_butoane.contains(qobject_cast<QPushButton *>(watched)))) {
        zv::core::reported([this] { listeInBrowsare(); });
        return true;
    }
    return FereastraSalarizare::eventFilter(watched, event);
}

// Runs however the dialog is closed, by accepting or rejecting. The base finishes first; then the
// accounts table is opened again if it was open.
void TfPersonalDrepturiBanesti::done(int result)
{
    FereastraSalarizare::done(result);
    zv::core::reported([this] {
        rules::deschide(m_dm.tConturiLaBanci, rules::Deschidere::DinNouDacaEDeschis);
    });
}

} // namespace zv::personnel
