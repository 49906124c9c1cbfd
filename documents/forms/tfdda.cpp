/*
 * Runs the screen that keeps the persons paid under these contracts and their amounts for the
 * company's month, and fills the pay sheet and the payslips. Two datasets carry the data: `tdda`
 * holds the persons, `tsdda` their month rows, joined by `idpers`. The buttons and keys put a
 * dataset in insert or edit, `stare` enables the matching panel, and the confirm or cancel slots
 * post or cancel and return to the list. `pozitioneazaLuna` brings `tsdda` to the current person's
 * row, so it has to run after the person cursor has moved. The section filter is set before the
 * dialog opens and cleared after it closes.
 */
#include "tfdda.h"

#include <dateedit.h>
#include <define.h>

#include <contracte.h>
#include <qrcontracte.h>

#include <formhelpers.h>
#include <inifile.h>
#include <listitem.h>
#include <lookup.h>
#include <reported.h>
#include <atentie.h>

#include <databinder.h>
#include <dataset.h>
#include <pgconnection.h>
#include <zanboautocompletitionedit.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::documents {

using zv::data::DataSetState;

namespace {

// True for a changed row and for a newly appended one alike. The slots test it before posting or
// cancelling, as the dataset may already be back in browse.
bool editing(const zv::data::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

// The datasets are found by name in the data module and kept as references, so the module must
// outlive this dialog. Widgets are created in the order the user walks through them, because
// `next` follows Qt's focus chain, which starts out in creation order.
Tfdda::Tfdda(QObject &dataModule, DdaServices services, QWidget *parent)
    : LookDialog(parent), m_dm(dataModule), m_s(std::move(services)),
      m_dda(zv::core::dataSet(dataModule, QStringLiteral("tdda"))),
      m_sdda(zv::core::dataSet(dataModule, QStringLiteral("tsdda"))), m_binder(new zv::data::DataBinder(this)),
      m_stat(std::make_unique<TqrStat_dda>()), m_flut(std::make_unique<TqrFlut_dda>())
{
    setObjectName(QStringLiteral("fdda"));
    setWindowTitle(QStringLiteral("Conventii Cod Civil si Drepturi de Autor"));
    setFixedSize(865, 576);
    zv::data::DataSource *sdda = &zv::core::dataSource(dataModule, QStringLiteral("sdda"));
    zv::data::DataSource *ssdda = &zv::core::dataSource(dataModule, QStringLiteral("ssdda"));

    auto *layout = new QGridLayout(this);
    Panel2 = new QWidget(this);
    auto *lista = new QVBoxLayout(Panel2);
    lista->setContentsMargins(0, 0, 0, 0);
    dbg = zv::core::datasetList(sdda, {QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")}, Panel2);
    dbg->setObjectName(QStringLiteral("dbg"));
    lista->addWidget(dbg);
    // the list's buttons in two rows: their captions whole on the clerk's screen
    auto *bara = new QGridLayout;
    // Serves both layouts. In a grid the item count gives the next free cell, four to a row: the
    // fifth button sees n = 4 and lands in row 1, column 0. In any other layout the button is
    // simply appended.
    auto button = [this](QWidget *parent, QLayout *l, const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        if (auto *grid = qobject_cast<QGridLayout *>(l)) {
            const int n = grid->count();
            grid->addWidget(b, n / 4, n % 4);
        } else {
            l->addWidget(b);
        }
        return b;
    };
    b1 = button(Panel2, bara, "b1", "Adauga persoana (Ins)");
    b2 = button(Panel2, bara, "b2", "Modifica date persoana");
    b3 = button(Panel2, bara, "b3", "Sterge persoana (Del)");
    b4 = button(Panel2, bara, "b4", "Modifica zile si sume (Enter)");
    JvXPButton1 = button(Panel2, bara, "JvXPButton1", "&Listeaza stat");
    JvXPButton3 = button(Panel2, bara, "JvXPButton3", "&Listeaza fluturas");
    JvXPButton2 = button(Panel2, bara, "JvXPButton2", "Inchide");
    lista->addLayout(bara);
    layout->addWidget(Panel2, 0, 0, 1, 2);

    Panel1 = new QWidget(this);
    auto *p = new QFormLayout(Panel1);
    // Ties a line edit to a field of the person row through the shared binder. `suma` below does
    // the same for the month row, so the two panels write to different datasets.
    auto edit = [this, sdda](const char *name, const char *field) {
        auto *e = new QLineEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        m_binder->bind(e, sdda, QString::fromLatin1(field));
        return e;
    };
    DBEdit1 = edit("DBEdit1", "nume");
    DBEdit2 = edit("DBEdit2", "prenume");
    DBEdit3 = edit("DBEdit3", "cnp");
    p->addRow(QStringLiteral("Nume"), DBEdit1);
    p->addRow(QStringLiteral("Prenume"), DBEdit2);
    p->addRow(QStringLiteral("CNP"), DBEdit3);
    JvDBComboBox3 = new QComboBox(Panel1);
    // The field stores the number beside the caption, not the text. `b1Click` starts a new row
    // with 1, so that value must stay in this list; the same holds for deduction 0 and tax 16
    // further down.
    zv::core::bindValueCombo(JvDBComboBox3, sdda, QStringLiteral("tip"),
                             {{QStringLiteral("Conventii cod civil"), 1},
                              {QStringLiteral("Venituri din Drepturi de autor"), 2},
                              {QStringLiteral("Venituri din act. de expertiza contabila si tehnica, judiciara si extrajudiciara"), 3},
                              {QStringLiteral("Venituri in regim de retinere la sursa din act. agricole"), 4},
                              {QStringLiteral("Venituri din asociere cu o persoana juridica"), 5},
                              {QStringLiteral("Venituri din asocierile fara personalitate juridica"), 6}});
    p->addRow(QStringLiteral("Tip venit"), JvDBComboBox3);
    // the contract's start: the program's date field, typed as clerks write dates
    DBEdit6 = new zv::controls::DateEdit(Panel1);
    DBEdit6->setObjectName(QStringLiteral("DBEdit6"));
    DBEdit6->bind(sdda, QStringLiteral("dataangajarii"));
    p->addRow(QStringLiteral("Data angajarii"), DBEdit6);
    auto flag = [this, sdda](const char *name, const char *caption, const char *field) {
        auto *c = new QCheckBox(QString::fromLatin1(caption), Panel1);
        c->setObjectName(QString::fromLatin1(name));
        m_binder->bind(c, sdda, QString::fromLatin1(field));
        return c;
    };
    DBCheckBox1 = flag("DBCheckBox1", "Plateste somaj", "platestesomaj");
    DBCheckBox2 = flag("DBCheckBox2", "Plateste cas", "platestepensie");
    DBCheckBox3 = flag("DBCheckBox3", "Plateste sanatate plafonta la", "platestesanatate");
    p->addRow(DBCheckBox1);
    p->addRow(DBCheckBox2);
    JvDBComboBox2 = new QComboBox(Panel1);
    zv::core::bindValueCombo(JvDBComboBox2, sdda, QStringLiteral("plafon_sanatate"),
                             {{QStringLiteral("neplafonata"), 0}, {QStringLiteral("salariul minim"), 1},
                              {QStringLiteral("o treime din salariul minim"), 2}});
    p->addRow(DBCheckBox3, JvDBComboBox2);
    deducere = new QComboBox(Panel1);
    deducere->setObjectName(QStringLiteral("DBRadioGroup1"));
    zv::core::bindValueCombo(deducere, sdda, QStringLiteral("deducere"),
                             {{QStringLiteral("fara deducere"), 0}, {QStringLiteral("deducere 20%"), 20},
                              {QStringLiteral("deducere 25%"), 25}});
    p->addRow(QStringLiteral("Deducere"), deducere);
    impozit = new QComboBox(Panel1);
    impozit->setObjectName(QStringLiteral("DBRadioGroup2"));
    zv::core::bindValueCombo(impozit, sdda, QStringLiteral("procentimpozit"),
                             {{QStringLiteral("fara imp."), 0}, {QStringLiteral("2%"), 2}, {QStringLiteral("3%"), 3},
                              {QStringLiteral("10%"), 10}, {QStringLiteral("16%"), 16}});
    p->addRow(QStringLiteral("Impozit"), impozit);
    DBEdit7 = edit("DBEdit7", "cont");
    p->addRow(QStringLiteral("Cont"), DBEdit7);
    auto lookup = [this, sdda, &dataModule](const char *name, const char *field, const char *list) {
        auto *l = new TZANBOAutoCompletitionEdit(Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->SetDataSource(sdda);
        l->SetDataField(QString::fromLatin1(field));
        l->SetKeyField(QStringLiteral("id"));
        l->SetListSource(&zv::core::dataSource(dataModule, QString::fromLatin1(list)));
        l->SetListField(QStringLiteral("denumire"));
        return l;
    };
    banca = lookup("ZANBOAutoCompletitionEdit1", "idbanca", "sBanci");
    // The lambda reads `banca` through `this` when it runs, by which time the member has been
    // assigned. The fund editor below works the same way with its own service.
    banca->OnNotInListSource = [this](QObject *) { zv::core::offerMissingEntry(banca, m_s.selecteazaBanca); };
    casa = lookup("ZANBOAutoCompletitionEdit3", "idcasaasigurari", "sCaseAsigurari");
    casa->OnNotInListSource = [this](QObject *) { zv::core::offerMissingEntry(casa, m_s.selecteazaCasa); };
    p->addRow(QStringLiteral("Banca"), banca);
    p->addRow(QStringLiteral("Casa asig:"), casa);
    JvDBComboBox1 = new QComboBox(Panel1);
    JvDBComboBox1->setObjectName(QStringLiteral("JvDBComboBox1"));
    new zv::core::LookupCombo(JvDBComboBox1, sdda, QStringLiteral("idsectie"), QStringLiteral("id"), QStringLiteral("denumire"));
    p->addRow(QStringLiteral("Sectia"), JvDBComboBox1);
    auto *pb = new QHBoxLayout;
    c1 = button(Panel1, pb, "c1", "&De acord");
    c2 = button(Panel1, pb, "c2", "A&nuleaza");
    p->addRow(pb);
    layout->addWidget(Panel1, 1, 0);

    Panel3 = new QWidget(this);
    auto *s = new QFormLayout(Panel3);
    auto suma = [this, ssdda](const char *name, const char *field) {
        auto *e = new QLineEdit(Panel3);
        e->setObjectName(QString::fromLatin1(name));
        m_binder->bind(e, ssdda, QString::fromLatin1(field));
        return e;
    };
    DBEdit4 = suma("DBEdit4", "zile");
    DBEdit5 = suma("DBEdit5", "venit");
    s->addRow(QStringLiteral("Zile"), DBEdit4);
    lSuma = new QLabel(QStringLiteral("Suma"), Panel3);
    s->addRow(lSuma, DBEdit5);
    // Not bound to a field: the typed net is never stored itself. It is the input from which
    // `Edit1Enter` works out `venit`, and it goes back to 0 whenever the screen is shown or a
    // month row is opened.
    Edit1 = new QLineEdit(QStringLiteral("0"), Panel3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lNet = new QLabel(QStringLiteral("Suma neta"), Panel3);
    s->addRow(lNet, Edit1);
    DBEdit8 = suma("DBEdit8", "suma_card");
    s->addRow(QStringLiteral("Suma pe card"), DBEdit8);
    auto *sb = new QHBoxLayout;
    s1 = button(Panel3, sb, "s1", "&De acord");
    s2 = button(Panel3, sb, "s2", "A&nuleaza");
    s->addRow(sb);
    layout->addWidget(Panel3, 1, 1, Qt::AlignTop);

    // These two lists steer `eventFilter`: membership decides whether Esc cancels the person or
    // the amounts, and where Enter moves the focus. A new input has to be added to the list of its
    // panel to get this handling.
    m_persoana = {DBEdit1, DBEdit2, DBEdit3, JvDBComboBox3, DBEdit6, DBCheckBox1, DBCheckBox2, DBCheckBox3, JvDBComboBox2,
                  deducere, impozit, DBEdit7, banca, casa, JvDBComboBox1, c1};
    m_sume = {DBEdit4, DBEdit5, Edit1, DBEdit8, s1, s2};
    for (QWidget *w : m_persoana + m_sume)
        w->installEventFilter(this);
    dbg->installEventFilter(this);
    // The list's buttons share the filter but belong to neither list, so Esc on them reaches the
    // last branch of `eventFilter` and closes the window.
    for (QPushButton *b : {b1, b2, b3, b4, JvXPButton1, JvXPButton3, JvXPButton2})
        b->installEventFilter(this);

    // Takes a button and a member function and runs the slot inside `reported`, the same wrapper
    // `eventFilter` puts around the key handlers. Slots may therefore throw, as `c1Click` does
    // when an insert fails.
    const auto on = [this](QPushButton *b, void (Tfdda::*slot)()) {
        connect(b, &QPushButton::clicked, this, [this, slot] { zv::core::reported([this, slot] { (this->*slot)(); }); });
    };
    on(b1, &Tfdda::b1Click);
    on(b2, &Tfdda::b2Click);
    on(b3, &Tfdda::b3Click);
    on(b4, &Tfdda::b4Click);
    on(c1, &Tfdda::c1Click);
    on(c2, &Tfdda::c2Click);
    on(s1, &Tfdda::s1Click);
    on(s2, &Tfdda::s2Click);
    on(JvXPButton1, &Tfdda::JvXPButton1Click);
    on(JvXPButton3, &Tfdda::JvXPButton3Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the two report classes are complete. In the header they are just forward
// declared, and `unique_ptr` can't delete an incomplete type.
Tfdda::~Tfdda() = default;

int Tfdda::exec()
{
    // The service is a `std::function` that may be left empty, and calling an empty one throws.
    // The same test guards the other services here; a missing company is treated as none chosen.
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (c && SectiiConventiiFolosite(*c)) {
        const std::optional<qlonglong> s = m_s.alegeSectia ? m_s.alegeSectia() : std::nullopt;
        if (!s) {
            // Forgets the section of an earlier opening, so `idSectieConventii` doesn't report a
            // stale one after the user gives up.
            m_sectie.reset();
            return 0;
        }
        return execPeSectia(s);
    }
    return execPeSectia(std::nullopt);
}

// The filter goes on before the dialog runs, because `showEvent` already moves to the first
// person. Section 7, for example, gives the filter "idsectie = 7". `m_sectie` keeps its value
// after closing, though the filter is gone by then.
int Tfdda::execPeSectia(std::optional<qlonglong> sectie)
{
    m_sectie = sectie;
    if (sectie) {
        m_dda.setFilter(QStringLiteral("idsectie = %1").arg(*sectie));
        m_dda.setFiltered(true);
    } else {
        m_dda.setFilter(QString());
        m_dda.setFiltered(false);
    }
    // The qualified call matters: a plain `exec()` would enter this class's override and ask for
    // the section again.
    const int r = LookDialog::exec();
    m_dda.setFilter(QString());
    m_dda.setFiltered(false);
    return r;
}

void Tfdda::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    const QString dir = m_s.programFolder.isEmpty() ? QDir::currentPath() : m_s.programFolder;
    // Read at each showing, so a changed setting takes effect the next time the screen opens. "1"
    // and "true" in any letter case turn net entry on; a missing key counts as "0".
    const QString v = IniFile(QDir(dir).filePath(QStringLiteral("app.ini")))
                          .readString(QStringLiteral("Configurari"), QStringLiteral("culegSumeNete"), QStringLiteral("0"));
    m_net = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // With net entry on, the gross amount can't be typed, since `Edit1Enter` computes it. With it
    // off, the net field is hidden and `next` passes over it.
    DBEdit5->setEnabled(!m_net);
    lSuma->setEnabled(!m_net);
    lNet->setVisible(m_net);
    Edit1->setVisible(m_net);
    Edit1->setText(QStringLiteral("0"));
    zv::core::reported([this] {
        // The sections are opened first, then the cursor goes to the first person, and last the
        // month row is sought for that person. No month row is created just by opening the screen.
        rules::deschideSectiileConventiilor(m_dm);
        m_dda.first();
        pozitioneazaLuna(false);
    });
    stare(Stare::Lista);
    if (m_s.banner)
        m_s.banner(windowTitle());
}

// Keeps at most one panel enabled, so the list can't be moved while a row is being edited. The
// amounts panel is hidden during an insert, when the new person has no month row yet. Focus is set
// last because a disabled widget can't take it.
void Tfdda::stare(Stare s)
{
    Panel2->setEnabled(s == Stare::Lista);
    Panel1->setEnabled(s == Stare::Adauga || s == Stare::Modifica);
    Panel3->setEnabled(s == Stare::Sume);
    Panel3->setVisible(s != Stare::Adauga);
    if (s == Stare::Lista)
        dbg->setFocus();
    else if (s == Stare::Sume)
        DBEdit4->setFocus();
    else
        DBEdit1->setFocus();
}

// Returns true when `tsdda` stands on the row for the current person, month and year. It refuses
// while the person row is in edit or insert. `b4Click` is the caller that passes true; the others
// merely reposition and accept that no row is found.
bool Tfdda::pozitioneazaLuna(bool creeaza)
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c || m_dda.isEmpty() || editing(m_dda))
        return false;
    rules::deschideSumeleConventiilor(m_sdda);
    const QVariant id = m_dda[QStringLiteral("id")].value();
    if (m_sdda.locate(QStringLiteral("luna;anul;idpers"), {c->luna(), c->anul(), id}))
        return true;
    if (!creeaza)
        return false;
    // The month row of a person who has none (the month opened before the person came): made
    // for this person only.
    m_sdda.append();
    // The three values that `locate` searches by are filled in, so the next call finds this row
    // instead of adding a second one. It starts with one day and zero amounts.
    m_sdda[QStringLiteral("idpers")].setValue(id);
    m_sdda[QStringLiteral("luna")].setValue(c->luna());
    m_sdda[QStringLiteral("anul")].setValue(c->anul());
    m_sdda[QStringLiteral("zile")].setValue(1);
    m_sdda[QStringLiteral("venit")].setValue(0);
    m_sdda[QStringLiteral("suma_card")].setValue(0);
    m_sdda.post();
    return true;
}

// Appends a row and leaves it in insert until `c1Click` writes it or `c2Click` drops it. The
// defaults are set before the panel opens, so the user can still change them.
void Tfdda::b1Click()
{
    m_dda.append();
    m_dda[QStringLiteral("tip")].setValue(1);
    // the contributions a civil-law contract owes in the company's month
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (c) {
        const QMap<QString, bool> bife = zv::documents::bifeConventieNoua(*c, 1);
        for (auto it = bife.cbegin(); it != bife.cend(); ++it)
            m_dda[it.key()].setValue(it.value());
    }
    m_dda[QStringLiteral("procentimpozit")].setValue(16);
    m_dda[QStringLiteral("deducere")].setValue(0);
    // Gives the new person the section the list is filtered on, so the row fits the filter once it
    // is saved.
    if (m_sectie)
        m_dda[QStringLiteral("idsectie")].setValue(*m_sectie);
    // Tells `c1Click` to insert the person together with a month row instead of posting a plain
    // change.
    m_adauga = true;
    stare(Stare::Adauga);
}

void Tfdda::b2Click()
{
    if (m_dda.isEmpty())
        return;
    m_dda.edit();
    m_adauga = false;
    stare(Stare::Modifica);
}

// The second question is asked only if the first is accepted, and the deletion needs both. Focus
// returns to the list whatever the answer.
void Tfdda::b3Click()
{
    if (!m_dda.isEmpty() && zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii curente?")) &&
        zv::core::atentieStergere(QStringLiteral("SIGUR ?")))
        m_dda.remove();  // its month rows go with it (the cascade of sdda)
    dbg->setFocus();
}

// The checks come before anything is written, and each early return leaves the panel open with the
// row still in edit or insert. After that the path splits on `m_adauga`: a change is posted
// directly, an insert goes through `adaugaPersoanaConventie`.
void Tfdda::c1Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c)
        return;
    if (!DBEdit6->commit())  // the hire date as typed; a bad one is told and keeps the focus
        return;
    // An empty result means the account is accepted; otherwise the text is the message to show,
    // and the focus goes back to the account field.
    if (const QString error = IbanError(DBEdit7->text(), QStringLiteral("Cont")); !error.isEmpty()) {
        zv::ui::showMessage(error);
        DBEdit7->setFocus();
        return;
    }
    // Takes the text straight from the editors and stores it in capitals, so "Popescu" becomes
    // "POPESCU". The account is included; `cnp` is left as typed.
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit7})
        if (editing(m_dda))
            m_dda[e == DBEdit1 ? QStringLiteral("nume") : e == DBEdit2 ? QStringLiteral("prenume") : QStringLiteral("cont")]
                .setValue(e->text().toUpper());
    if (!m_adauga) {
        m_dda.post();  // a refusal keeps the panel open, the row in edit
        stare(Stare::Lista);
        pozitioneazaLuna(false);
        return;
    }
    // The person and the month row, with the key the insert returned, in one transaction.
    qlonglong id = 0;
    // If the insert fails with the row still open, the panel stays up with what was typed, and
    // `m_adauga` remains true so that a second confirmation takes the insert path again. The
    // exception is passed on in both cases.
    try {
        id = rules::adaugaPersoanaConventie(*c, m_dda, m_sdda);
    } catch (...) {
        if (m_dda.state() == DataSetState::Browse)
            stare(Stare::Lista);  // the person was written and undone: both were read again
        throw;
    }
    // Both datasets are read again, then the cursor goes to the new person by the returned key, or
    // to the first one if that key isn't in the list. The month row is sought afterwards, as it
    // depends on the current person.
    m_adauga = false;
    m_dda.refresh();
    m_sdda.refresh();
    if (!m_dda.locate(QStringLiteral("id"), id))
        m_dda.first();
    pozitioneazaLuna(false);
    stare(Stare::Lista);
}

// Undoes a new row and a changed one alike. Dropping a new row can leave another person current,
// so the month row is sought again.
void Tfdda::c2Click()
{
    if (editing(m_dda))
        m_dda.cancel();
    m_adauga = false;
    stare(Stare::Lista);
    pozitioneazaLuna(false);
}

// Creates the month row if it is missing, then opens it for editing. A row created here is already
// posted, so cancelling the amounts afterwards leaves it in place with its starting values.
void Tfdda::b4Click()
{
    if (m_dda.isEmpty() || !pozitioneazaLuna(true))
        return;
    m_sdda.edit();
    stare(Stare::Sume);
    Edit1->setText(QStringLiteral("0"));
}

// If the post throws, `stare` isn't reached and the amounts panel stays open with the row in edit.
void Tfdda::s1Click()
{
    if (editing(m_sdda))
        m_sdda.post();
    stare(Stare::Lista);
}

void Tfdda::s2Click()
{
    if (editing(m_sdda))
        m_sdda.cancel();
    stare(Stare::Lista);
}

// Called by `eventFilter` on Enter. Text that isn't a number keeps the focus here. Otherwise the
// person's contract conditions are read and `BrutDinNet` looks for the gross; if the conditions or
// the gross can't be had, a message is shown and `venit` keeps its value. In both of these later
// cases the focus moves on to the card amount.
void Tfdda::Edit1Enter()
{
    const std::optional<zv::rtl::Decimal> net = CitesteNet(Edit1->text());
    if (!net) {
        zv::ui::showMessage(MesajValoareNumerica());
        Edit1->setFocus();
        return;
    }
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    const std::optional<ConditiiContract> k =
        c && !m_dda.isEmpty() ? CitesteConditii(*c, m_dda[QStringLiteral("id")].asLargeInt()) : std::nullopt;
    const std::optional<zv::rtl::Decimal> brut = k ? BrutDinNet(*net, *k) : std::nullopt;
    if (!brut) {
        zv::ui::showMessage(MesajNetNeatins(*net));
    } else {
        // Setting a field needs the row in edit, so it is opened if it isn't already.
        if (!editing(m_sdda))
            m_sdda.edit();
        m_sdda[QStringLiteral("venit")].setValue(*brut);
    }
    DBEdit8->setFocus();
}

QString Tfdda::luna() const
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    // The empty first entry lets the month number serve as the index: month 3 gives "Martie",
    // followed by " - " and the year. The clamp keeps the index on a real name, turning 0 into 1
    // and 13 into 12.
    static const char *const nume[] = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie",
                                       "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    return c ? QString::fromLatin1(nume[std::clamp(c->luna(), 1, 12)]) + QStringLiteral(" - ") + QString::number(c->anul())
             : QString();
}

// Gives an empty name when `tMonitor` is closed or has no rows, so the reports can still be
// filled.
QString Tfdda::numefirma() const
{
    zv::data::DataSet &m = zv::core::dataSet(m_dm, QStringLiteral("tMonitor"));
    return m.isActive() && !m.isEmpty() ? m[QStringLiteral("numefirma")].asString() : QString();
}

// Fills the sheet with the rows of the chosen section, or of all sections when none is set, then
// hands it to the display service. The report object is kept between listings and filled anew each
// time.
void Tfdda::JvXPButton1Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c)
        return;
    QString sectie;
    if (m_sectie)
        sectie = DenumireSectieConventii(*c, *m_sectie);
    // Without an ordering service the flag is false, which asks for the rows by name.
    m_stat->umple(RanduriStatDda(*c, m_sectie, m_s.ordineServer && m_s.ordineServer()), numefirma(), luna(), sectie);
    const BlocSemnaturi semn = CitesteSemnaturiTextStat(*c, m_s.textStat ? m_s.textStat() : QString(), 90);
    // `semn` is captured by value because the function is stored in the report, which outlives
    // this call.
    m_stat->semnaturi = [semn](zv::report::Report &r) {
        r.label(QStringLiteral("certifica"))->setCaption(semn.certifica);
        r.label(QStringLiteral("QRLabel12"))->setCaption(semn.linia1);
        r.label(QStringLiteral("QRLabel13"))->setCaption(semn.linia2);
        r.label(QStringLiteral("QRLabel14"))->setCaption(semn.linia3);
    };
    if (m_s.arata)
        m_s.arata(*m_stat);
}

// Follows the same steps as the pay sheet from the same rows, but passes no section name and puts
// the closing lines in labels named differently.
void Tfdda::JvXPButton3Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c)
        return;
    m_flut->umple(RanduriStatDda(*c, m_sectie, m_s.ordineServer && m_s.ordineServer()), numefirma(), luna());
    const BlocSemnaturi semn = CitesteSemnaturiTextStat(*c, m_s.textStat ? m_s.textStat() : QString(), 90);
    m_flut->semnaturi = [semn](zv::report::Report &r) {
        r.label(QStringLiteral("certifica"))->setCaption(semn.certifica);
        r.label(QStringLiteral("S1"))->setCaption(semn.linia1);
        r.label(QStringLiteral("S2"))->setCaption(semn.linia2);
        r.label(QStringLiteral("S3"))->setCaption(semn.linia3);
    };
    if (m_s.arata)
        m_s.arata(*m_flut);
}

// Walks the focus chain past hidden, disabled and unfocusable widgets, and stops if it comes round
// to `from`. With net entry on, Enter in the days field skips the disabled gross amount and lands
// on the net one. The tab reason makes a line edit select its text, so typing replaces it.
void Tfdda::next(QWidget *from)
{
    QWidget *n = from->nextInFocusChain();
    while (n && n != from && (!n->isVisible() || !n->isEnabled() || n->focusPolicy() == Qt::NoFocus))
        n = n->nextInFocusChain();
    if (n)
        n->setFocus(Qt::TabFocusReason);
}

// The branches are tried in order: list, net field, person panel, amounts panel, then buttons. A
// key marked as handled stops here; anything else goes to the base class.
bool Tfdda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool handled = false;
    zv::core::reported([&] {
        if (watched == dbg) {
            handled = true;
            if (key == Qt::Key_Insert)
                b1Click();
            else if (key == Qt::Key_Delete)
                b3Click();
            else if (enter)
                b4Click();
            else if (key == Qt::Key_Escape)
                reject();
            else
                handled = false;
            return;
        }
        // Must come before the `m_sume` test: the net field is in that list too, and there Enter
        // would move on without computing the gross.
        if (watched == Edit1 && (enter || key == Qt::Key_Escape)) {
            handled = true;
            enter ? Edit1Enter() : s2Click();
            return;
        }
        auto *w = qobject_cast<QWidget *>(watched);
        // The deduction and tax combos are left out, so their keys fall through to the base class.
        // Enter on the confirm button is likewise not taken here, so it isn't turned into a move
        // to the next field.
        if (m_persoana.contains(w) && w != deducere && w != impozit) {
            if (key == Qt::Key_Escape) {
                handled = true;
                c2Click();
            } else if (enter && w != c1) {
                handled = true;
                next(w);
            }
            return;
        }
        if (m_sume.contains(w)) {
            if (key == Qt::Key_Escape) {
                handled = true;
                s2Click();
            } else if (enter && w != s1 && w != s2) {
                handled = true;
                next(w);
            }
            return;
        }
        if (key == Qt::Key_Escape && qobject_cast<QPushButton *>(w)) {
            handled = true;
            reject();
        }
    });
    return handled || LookDialog::eventFilter(watched, event);
}

} // namespace zv::documents
