/*
 * Builds and drives the employee form: a grid to pick an employee, a panel of fields bound to his
 * `tPersonal` record, and the list of his dependants. The record bar `nav` steers it through
 * callbacks: startEdit opens the panel and narrows the lists, saveProblem can refuse a save,
 * endEdit returns to browsing. Rules that depend on a value read and write the record rather than
 * the controls, some on leaving a field, others at each change through applyGates. The pay type
 * decides which function list and which page are used, so prepareFunctionList has to run before
 * the form is shown, as showEmployeesOfSection does.
 */
#include "tfpersonal.h"

#include <stdexcept>

#include <dialogkeys.h>
#include <formhelpers.h>
#include <reported.h>
#include "tfcoasigurati.h"

#include <employeerecord.h>
#include <deschiderepersonal.h>
#include <lookup.h>
#include <employees.h>
#include <menus.h>

#include <databinder.h>
#include <dateedit.h>
#include <datasetmodel.h>
#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>
#include <pgconnection.h>
#include <unav.h>
#include <vextorgrid.h>
#include <zanboautocompletitionedit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;
using zv::data::DataSetState;
using zv::data::DataSource;

namespace {

const QString kCaption = QStringLiteral("Actualizare personal");

/// Letters typed into the name fields become capitals; a control character (typed or pasted),
/// which no declaration or bank file may hold, is refused.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // A validator may rewrite its input, which is how capitals appear while typing. Invalid makes
    // QLineEdit undo the whole change: pasting ION, a tab and POP leaves the field as it was
    // instead of dropping only the tab.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return Invalid;
        input = input.toUpper();
        return Acceptable;
    }
};

// Null counts as not editing, so a caller that has passed this test may use the dataset without a
// check of its own.
bool editing(const DataSet *d)
{
    return d && (d->state() == DataSetState::Edit || d->state() == DataSetState::Insert);
}

} // namespace

TfPersonal::TfPersonal(QObject &dataModule, QObject *extraModule, TfPersonalServices services, QWidget *parent)
    : LookDialog(parent), m_dm(dataModule), m_extra(extraModule), m_services(std::move(services)),
      m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fPersonal"));
    setWindowTitle(kCaption);
    // The widgets must exist before bindFields hands them to the binders. The handlers set there
    // mention `nav`, which is created later; they read it only when they run.
    buildLayout();
    bindFields();

    // The record bar lies on the form, on top.
    nav = new TNav(this, nullptr, ds("tPersonal"), Qt::AlignTop, 50);
    // startEdit and endEdit are a pair: what the first enables, disables or narrows, the second
    // puts back, so a change to one needs its counterpart in the other.
    nav->OnInainte = [this](QObject *) { startEdit(); };
    nav->OnDupaSalvare = [this](QObject *) { endEdit(); };
    // Every check of a field runs again at save; a refused save keeps the edit and its typing.
    nav->OnInainteDeAcord = [this](QObject *) {
        // An exception is what tells the bar not to go on, and its text, in UTF-8, carries the
        // message for the user.
        const QString problem = saveProblem();
        if (!problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
    };
    // A new row has its own defaults: the gated fields follow them.
    nav->OnDupaEditare = [this](QObject *) { applyGates(); };

    // eventFilter tells these widgets apart by their pointers: the grid and the dependants' list
    // for their own keys, DBEdit3 and JvDBComboBox3 for the rules applied on leaving them, the
    // buttons for Esc.
    dbg->installEventFilter(this);
    DBLookupListBox1->installEventFilter(this);
    DBEdit3->installEventFilter(this);
    JvDBComboBox3->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{JvXPButton1, b1, b2, b3})
        w->installEventFilter(this);
    // The wheel turning over the record's fields scrolls them: a list changes its value only once
    // it has the focus (a click or Tab gives it).
    for (QComboBox *c : findChildren<QComboBox *>()) {
        // A combo box accepts focus from the wheel by default; StrongFocus leaves that way out.
        // With the default, the wheel would first give the list the focus and then change its
        // value.
        c->setFocusPolicy(Qt::StrongFocus);
        // JvDBComboBox3 already has this filter. Installing the same filter again does not make it
        // run twice, because Qt keeps a single entry for it.
        c->installEventFilter(this);
    }

    connect(b1, &QPushButton::clicked, this, &TfPersonal::BitBtn1Click);
    connect(b2, &QPushButton::clicked, this, &TfPersonal::BitBtn2Click);
    connect(b3, &QPushButton::clicked, this, &TfPersonal::BitBtn3Click);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfPersonal::JvXPButton1Click);
}

TfPersonal::~TfPersonal() = default;

// The main data module is searched first, then the optional extra one, so a name found in both
// means the main module's dataset. Null comes back when neither has it, which is why the callers
// test the result.
DataSet *TfPersonal::ds(const char *name) const
{
    if (auto *d = zv::core::optionalDataSet(m_dm, QString::fromLatin1(name)))
        return d;
    return m_extra ? zv::core::optionalDataSet(*m_extra, QString::fromLatin1(name)) : nullptr;
}

DataSource *TfPersonal::src(const char *name) const
{
    if (auto *s = zv::core::optionalDataSource(m_dm, QString::fromLatin1(name)))
        return s;
    return m_extra ? zv::core::optionalDataSource(*m_extra, QString::fromLatin1(name)) : nullptr;
}

// Only caps the size asked for at opening, width and height each on its own; a smaller hint passes
// unchanged.
QSize TfPersonal::sizeHint() const { return LookDialog::sizeHint().boundedTo(kLargestOpening); }

// Creates the widgets but loads no record values. The fields live in `panel`, which is switched on
// and off as a whole, while the grid and the dependants stand outside it and are enabled
// separately.
void TfPersonal::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4);  // room for the record bar on top

    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(src("sPersonal"));
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // At least eight employees in view.
    dbg->setMinimumHeight(dbg->horizontalHeader()->sizeHint().height() + 8 * dbg->verticalHeader()->defaultSectionSize() + 4);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *grid = new QGridLayout(panel);
    QFormLayout *columns[3];
    for (int i = 0; i < 3; ++i) {
        columns[i] = new QFormLayout;
        grid->addLayout(columns[i], 0, i);
    }
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        // A long item widens its list, not the form.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
        return c;
    };
    auto check = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), panel);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };

    // Identity and job (first column). Creation order is the order Enter walks the fields.
    QFormLayout *c0 = columns[0];
    DBEdit1 = edit("DBEdit1");
    DBEdit4 = edit("DBEdit4");
    DBEdit2 = edit("DBEdit2");
    // DBEdit3 is left out: the CNP has checks of its own. Each validator is a child of its field
    // and is deleted with it.
    for (QLineEdit *e : {DBEdit1, DBEdit4, DBEdit2})
        e->setValidator(new UpperCase(e));
    DBEdit3 = edit("DBEdit3");
    c0->addRow(QStringLiteral("Nume"), DBEdit1);
    c0->addRow(QStringLiteral("Initiala"), DBEdit4);
    c0->addRow(QStringLiteral("Prenume"), DBEdit2);
    c0->addRow(QStringLiteral("C.N.P."), DBEdit3);
    DBEdit6 = edit("DBEdit6");
    JvXPButton1 = new QPushButton(QStringLiteral("&Cauta Cor"), panel);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setAutoDefault(false);
    auto *corRow = new QHBoxLayout;
    corRow->addWidget(DBEdit6);
    corRow->addWidget(JvXPButton1);
    c0->addRow(QStringLiteral("Cod Cor"), corRow);
    ZANBOAutoCompletitionEdit1 = new TZANBOAutoCompletitionEdit(panel);
    ZANBOAutoCompletitionEdit1->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit1"));
    DBEdit9 = edit("DBEdit9");
    auto *functionRow = new QHBoxLayout;
    functionRow->addWidget(ZANBOAutoCompletitionEdit1);
    functionRow->addWidget(DBEdit9);
    c0->addRow(QStringLiteral("Functie"), functionRow);
    DBEdit5 = edit("DBEdit5");
    Label10 = new QLabel(QStringLiteral("cu functie de conducere"), panel);
    Label10->setObjectName(QStringLiteral("Label10"));
    c0->addRow(Label10, DBEdit5);
    DBEdit7 = edit("DBEdit7");
    c0->addRow(QStringLiteral("din data"), DBEdit7);
    DBEdit16 = edit("DBEdit16");
    c0->addRow(QStringLiteral("Marca"), DBEdit16);
    DBEdit18 = edit("DBEdit18");
    c0->addRow(QStringLiteral("Ordine"), DBEdit18);
    dblCompartimente = combo("dblCompartimente");
    c0->addRow(QStringLiteral("Compartiment"), dblCompartimente);
    dblFormatii = combo("dblFormatii");
    c0->addRow(QStringLiteral("Formatie"), dblFormatii);
    DBLookupComboBox1 = combo("DBLookupComboBox1");
    c0->addRow(QStringLiteral("Centru de cost"), DBLookupComboBox1);

    // Work conditions, contract and contributions (second column).
    QFormLayout *c1 = columns[1];
    JvDBComboBox1 = combo("JvDBComboBox1");
    c1->addRow(QStringLiteral("Grupa munca"), JvDBComboBox1);
    JvDBComboBox2 = combo("JvDBComboBox2");
    // Stays off until applyGates finds a row whose `grupamunca` calls for it; `tv` waits in the
    // same way for `arefunctiedebaza`.
    JvDBComboBox2->setEnabled(false);
    c1->addRow(QStringLiteral("Indicator cond.speciale"), JvDBComboBox2);
    ZANBOAutoCompletitionEdit3 = new TZANBOAutoCompletitionEdit(panel);
    ZANBOAutoCompletitionEdit3->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit3"));
    c1->addRow(QStringLiteral("Casa asig:"), ZANBOAutoCompletitionEdit3);
    JvDBComboBox5 = combo("JvDBComboBox5");
    JvDBComboBox5->setToolTip(QStringLiteral("OUG 13/2010"));
    auto *tascaLabel = new QLabel(QStringLiteral("TASCA\nOrdin 598/2010"), panel);
    c1->addRow(tascaLabel, JvDBComboBox5);
    DBCheckBox4 = check("DBCheckBox4", "are functia de baza in aceasta unitate");
    c1->addRow(DBCheckBox4);
    tv = combo("tv");
    tv->setEnabled(false);
    c1->addRow(QStringLiteral("Tip venit"), tv);
    DBCheckBox11 = check("DBCheckBox11", "se depune fisa fiscala");
    c1->addRow(DBCheckBox11);
    JvDBComboBox3 = combo("JvDBComboBox3");
    c1->addRow(QStringLiteral("Tip contract"), JvDBComboBox3);
    JvDBComboBox6 = combo("JvDBComboBox6");
    c1->addRow(QStringLiteral("Tip asigurat"), JvDBComboBox6);
    DBCheckBox1 = check("DBCheckBox1", "plateste somaj");
    DBCheckBox2 = check("DBCheckBox2", "plateste cas");
    DBCheckBox3 = check("DBCheckBox3", "plateste sanatate");
    DBCheckBox7 = check("DBCheckBox7", "plateste impozit");
    DBCheckBox12 = check("DBCheckBox12", "plateste Fond Garantare");
    DBCheckBox16 = check("DBCheckBox16", "plateste FAMBP");
    DBCheckBox15 = check("DBCheckBox15", "plateste CCI");
    for (QCheckBox *b : {DBCheckBox1, DBCheckBox2, DBCheckBox3, DBCheckBox7, DBCheckBox12, DBCheckBox16, DBCheckBox15})
        c1->addRow(b);

    // Employment (third column).
    QFormLayout *c2 = columns[2];
    DBCheckBox6 = check("DBCheckBox6", "e pensionar");
    DBCheckBox5 = check("DBCheckBox5", "functionar public");
    DBCheckBox10 = check("DBCheckBox10", "personal extern unitatii");
    DBCheckBox9 = check("DBCheckBox9", "angajat pe perioada determinata");
    DBCheckBox13 = check("DBCheckBox13", "norma zilnica inegala");
    for (QCheckBox *b : {DBCheckBox6, DBCheckBox5, DBCheckBox10, DBCheckBox9, DBCheckBox13})
        c2->addRow(b);
    DBEdit19 = edit("DBEdit19");
    c2->addRow(QStringLiteral("Ore normate / zi"), DBEdit19);
    JvDBComboBox4 = combo("JvDBComboBox4");
    c2->addRow(QStringLiteral("Durata zilei de lucru"), JvDBComboBox4);
    bonus1 = new QLabel(QStringLiteral("Tip bonus"), panel);
    bonus1->setObjectName(QStringLiteral("bonus1"));
    bonus2 = combo("bonus2");
    bonus2->setToolTip(QStringLiteral("OUG 13/2010"));
    c2->addRow(bonus1, bonus2);
    JvDBDateTimePicker1 = new zv::controls::DateEdit(panel);
    JvDBDateTimePicker1->setObjectName(QStringLiteral("JvDBDateTimePicker1"));
    c2->addRow(QStringLiteral("Data angajarii"), JvDBDateTimePicker1);
    DBEdit8 = new zv::controls::DateEdit(panel);
    DBEdit8->setObjectName(QStringLiteral("DBEdit8"));
    c2->addRow(QStringLiteral("Data plecarii"), DBEdit8);
    DBEdit23 = edit("DBEdit23");
    c2->addRow(QStringLiteral("venit de la"), DBEdit23);
    DBEdit24 = edit("DBEdit24");
    c2->addRow(QStringLiteral("plecat la"), DBEdit24);

    // One page at a time, no visible tabs.
    pc1 = new QStackedWidget(panel);
    // showEvent chooses the page from the pay type: TabSheet3 for type 2, TabSheet2 for any other.
    pc1->setObjectName(QStringLiteral("pc1"));
    TabSheet2 = new QWidget(pc1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *page2 = new QFormLayout(TabSheet2);
    jdbc2 = new QComboBox(TabSheet2);
    jdbc2->setObjectName(QStringLiteral("jdbc2"));
    page2->addRow(QStringLiteral("Tip salariat"), jdbc2);
    TabSheet3 = new QWidget(pc1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *page3 = new QFormLayout(TabSheet3);
    DBCheckBox8 = new QCheckBox(QStringLiteral("Integrare"), TabSheet3);
    DBCheckBox8->setObjectName(QStringLiteral("DBCheckBox8"));
    page3->addRow(DBCheckBox8);
    pc1->addWidget(TabSheet2);
    pc1->addWidget(TabSheet3);
    c2->addRow(pc1);

    grid->addWidget(new QLabel(QStringLiteral("Persoane in intretinere"), panel), 1, 0);
    // The fields scroll when the screen is lower than they need, never off the window.
    auto *fields = new QScrollArea(this);
    fields->setObjectName(QStringLiteral("fields"));
    fields->setFrameShape(QFrame::NoFrame);
    fields->setWidgetResizable(true);
    fields->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fields->setWidget(panel);
    // The area asks for at most 300 pixels: a panel that needs 700 may shrink to 300 and scroll,
    // one that needs 240 keeps its 240.
    fields->setMinimumHeight(std::min(panel->sizeHint().height(), 300));
    // Only the height scrolls: the window is never narrower than the fields.
    fields->setMinimumWidth(panel->minimumSizeHint().width() + fields->verticalScrollBar()->sizeHint().width());
    // Spare height is shared two to one between the fields and the grid.
    layout->addWidget(fields, 2);

    // The dependants, with their buttons beside the panel (enabled on their own).
    auto *dependants = new QWidget(this);
    auto *depLayout = new QHBoxLayout(dependants);
    depLayout->setContentsMargins(0, 0, 0, 0);
    auto *list = zv::core::datasetList(src("sCoasigurati"), {QStringLiteral("nume"), QStringLiteral("prenume")}, dependants);
    list->setObjectName(QStringLiteral("DBLookupListBox1"));
    list->horizontalHeader()->hide();
    list->setMaximumHeight(96);
    depLayout->addWidget(list, 1);
    auto *buttons = new QVBoxLayout;
    b1 = new QPushButton(QStringLiteral("&Adauga"), dependants);
    b2 = new QPushButton(QStringLiteral("&Modifica"), dependants);
    b3 = new QPushButton(QStringLiteral("&Sterge"), dependants);
    for (QPushButton *b : {b1, b2, b3}) {
        b->setAutoDefault(false);
        // startEdit turns all three on and endEdit turns them off; in between,
        // enableDependantButtons keeps b2 and b3 on only when there is a dependant to change or
        // remove.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    b1->setObjectName(QStringLiteral("b1"));
    b2->setObjectName(QStringLiteral("b2"));
    b3->setObjectName(QStringLiteral("b3"));
    depLayout->addLayout(buttons);
    layout->addWidget(dependants);
    DBLookupListBox1 = list;
    panel->setEnabled(false);
}

// Connects the widgets to `sPersonal` and sets the key handling. Without that source it returns at
// once, so the gates, Enter and Esc are not wired either.
void TfPersonal::bindFields()
{
    DataSource *p = src("sPersonal");
    if (!p)
        return;
    const std::pair<QLineEdit *, const char *> edits[] = {
        {DBEdit1, "nume"}, {DBEdit4, "initiala"}, {DBEdit2, "prenume"}, {DBEdit3, "cnp"}, {DBEdit6, "cor"},
        {DBEdit9, "functia"}, {DBEdit5, "functieconducere"}, {DBEdit7, "datafunctieconducere"}, {DBEdit16, "marca"},
        {DBEdit18, "ordine"}, {DBEdit19, "orepezi"}, {DBEdit23, "venitdela"},
        {DBEdit24, "plecatla"}};
    for (const auto &[e, field] : edits)
        m_binder->bind(e, p, QString::fromLatin1(field));
    const std::pair<QCheckBox *, const char *> checks[] = {
        {DBCheckBox4, "arefunctiedebaza"}, {DBCheckBox11, "sedepuneff"}, {DBCheckBox1, "platestesomaj"},
        {DBCheckBox2, "platestecas"}, {DBCheckBox3, "platestecass"}, {DBCheckBox7, "platesteimpozit"},
        {DBCheckBox12, "plateste_garantare"}, {DBCheckBox16, "plateste_fambp"}, {DBCheckBox15, "plateste_cci"},
        {DBCheckBox6, "pensionar"}, {DBCheckBox5, "efunctionarpublic"}, {DBCheckBox10, "angajatextern"},
        {DBCheckBox9, "angajatperioadadeterminata"}, {DBCheckBox13, "norma_inegala"}, {DBCheckBox8, "integrare"}};
    for (const auto &[b, field] : checks)
        m_binder->bind(b, p, QString::fromLatin1(field));

    zv::core::bindValueCombo(JvDBComboBox1, p, QStringLiteral("grupamunca"), workConditionItems());
    zv::core::bindValueCombo(JvDBComboBox2, p, QStringLiteral("indcs"), specialConditionItems());
    zv::core::bindValueCombo(JvDBComboBox5, p, QStringLiteral("tasca"), tascaItems());
    zv::core::bindValueCombo(tv, p, QStringLiteral("tipvenitff2"), incomeKindItems());
    zv::core::bindValueCombo(JvDBComboBox4, p, QStringLiteral("orenormale"), {{QStringLiteral("6"), 6}, {QStringLiteral("7"), 7}, {QStringLiteral("8"), 8}});
    zv::core::bindValueCombo(bonus2, p, QStringLiteral("normaprescolar"), {{QStringLiteral("Bonus-1"), 1}, {QStringLiteral("Bonus-2"), 2}});
    zv::core::bindValueCombo(JvDBComboBox3, p, QStringLiteral("tip_contract"), contractTypeItems());
    zv::core::bindValueCombo(JvDBComboBox6, p, QStringLiteral("tip_asigurat"), insuredTypeItems());
    // Bound without items, because the staff categories depend on the pay type; showEvent fills
    // the list at each showing.
    zv::core::bindValueCombo(jdbc2, p, QStringLiteral("tipcadru"), {});

    m_departments = new zv::core::LookupCombo(dblCompartimente, p, QStringLiteral("idcompartiment"), QStringLiteral("id"),
                                    QStringLiteral("denumire"));
    m_teams = new zv::core::LookupCombo(dblFormatii, p, QStringLiteral("idformatie"), QStringLiteral("id"), QStringLiteral("denumire"));
    m_costCentres = new zv::core::LookupCombo(DBLookupComboBox1, p, QStringLiteral("id_centru_cost"), QStringLiteral("id"),
                                    QStringLiteral("denumire"));
    // These are the lists used while browsing, when any employee's department and team must be
    // found. During an edit the first two are replaced by lists narrowed to the section and the
    // department; the cost centres stay the same.
    m_departments->setList(src("sCompartimente"));
    m_teams->setList(src("sFormatii"));
    m_costCentres->setList(src("sCentreCost"));
    // A newly chosen department changes which teams may be offered.
    connect(m_departments, &zv::core::LookupCombo::chosen, this, &TfPersonal::departmentChosen);

    ZANBOAutoCompletitionEdit1->SetDataSource(p);
    ZANBOAutoCompletitionEdit1->SetDataField(QStringLiteral("id_functie"));
    ZANBOAutoCompletitionEdit1->SetKeyField(QStringLiteral("id"));
    ZANBOAutoCompletitionEdit1->SetListSource(src("sFunctii"));
    ZANBOAutoCompletitionEdit1->SetListField(QStringLiteral("denumire"));
    ZANBOAutoCompletitionEdit1->OnNotInListSource = [this](QObject *) { functionNotInList(); };
    ZANBOAutoCompletitionEdit1->OnExit = [this](QObject *) { functionLeft(); };
    ZANBOAutoCompletitionEdit3->SetDataSource(p);
    ZANBOAutoCompletitionEdit3->SetDataField(QStringLiteral("idcasaasigurari"));
    ZANBOAutoCompletitionEdit3->SetKeyField(QStringLiteral("id"));
    ZANBOAutoCompletitionEdit3->SetListSource(src("sCaseAsigurari"));
    ZANBOAutoCompletitionEdit3->SetListField(QStringLiteral("denumire"));
    ZANBOAutoCompletitionEdit3->OnNotInListSource = [this](QObject *) { healthFundNotInList(); };
    // These two edits are not among the fields given to FieldKeys below, so Esc has to be wired
    // for them here.
    for (TZANBOAutoCompletitionEdit *e : {ZANBOAutoCompletitionEdit1, ZANBOAutoCompletitionEdit3})
        e->OnKeyDown = [this](QKeyEvent *event) {
            if (event->key() == Qt::Key_Escape)
                renuntaLaEsc();
        };
    ZANBOAutoCompletitionEdit1->SetFocusControl = DBEdit5;
    ZANBOAutoCompletitionEdit3->SetFocusControl = JvDBComboBox5;

    // The hire and leaving dates: typed as clerks write them, empty is no date.
    JvDBDateTimePicker1->bind(p, QStringLiteral("dataangajarii"));
    DBEdit8->bind(p, QStringLiteral("dataplecarii"));

    // The bound controls re-enable themselves on every change: the rules come after them.
    for (auto signal : {&DataSource::scrolled, &DataSource::dataSetChanged, &DataSource::stateChanged})
        connect(p, signal, this, &TfPersonal::applyGates);
    // Qt calls slots in the order they were connected, so these connects have to stay below the
    // binding calls. Moved above them, a bound control could switch a gated field on again after
    // applyGates had switched it off.
    connect(p, &DataSource::recordChanged, this, &TfPersonal::applyGates);
    connect(m_binder, &zv::data::DataBinder::failed, this, [this](const QString &message) { warn(message); });

    // Enter moves on, Esc gives up the edit; the CNP field has its own Enter.
    auto *keys = new zv::core::FieldKeys(this, [this] { renuntaLaEsc(); });
    // Enter on the last field saves, as "De acord" does.
    keys->setOnLastEnter([this] { nav->DeAcord(); });
    // A field missing from this list does not get the common Enter and Esc handling, so a new
    // field has to be added here as well as to its binding.
    for (QWidget *w : std::initializer_list<QWidget *>{
             DBEdit1, DBEdit4, DBEdit2, DBEdit6, DBEdit9, DBEdit5, DBEdit7, DBEdit16, DBEdit18, dblCompartimente, dblFormatii,
             DBLookupComboBox1, JvDBComboBox1, JvDBComboBox2, JvDBComboBox5, DBCheckBox4, tv, DBCheckBox11, JvDBComboBox3,
             JvDBComboBox6, DBCheckBox1, DBCheckBox2, DBCheckBox3, DBCheckBox7, DBCheckBox12, DBCheckBox16, DBCheckBox15,
             DBCheckBox6, DBCheckBox5, DBCheckBox10, DBCheckBox9, DBCheckBox13, DBEdit19, JvDBComboBox4, bonus2,
             JvDBDateTimePicker1, DBEdit8, DBEdit23, DBEdit24, jdbc2, DBCheckBox8})
        keys->watch(w);
    keys->watch(DBEdit3, [this] {
        cnpEntered();
        return false;
    });
}

// Returns 0 when the parameters cannot be read. None of the types tested in this form (1, 2 and 3)
// is 0, so the form then works with the plain function list and the staff category page.
int TfPersonal::tipSalarizare() const
{
    DataSet *par = ds("tParametrii");
    if (!par || !par->isActive() || par->isEmpty() || !par->findField(QStringLiteral("tipsalarizare")))
        return 0;
    return (*par)[QStringLiteral("tipsalarizare")].asInteger();
}

// For pay types 1 and 2 the functions come from `qManevra2`, opened for the company and shown by
// its `varchar` column. For other types, or when the company or the query is missing, the plain
// list is used. functionLeft makes the same choice by type, so the two have to change together.
void TfPersonal::prepareFunctionList()
{
    // The list field is cleared before the source changes and set again last, so the old column
    // name is never paired with the new source. restoreFunctionList keeps the same order.
    ZANBOAutoCompletitionEdit1->SetListField(QString());
    const int type = tipSalarizare();
    const std::optional<Company> company = m_services.company ? m_services.company() : std::nullopt;
    auto *list = qobject_cast<zv::data::Query *>(ds("qManevra2"));
    if ((type == 1 || type == 2) && company && list) {
        rules::deschideFunctiileCompuse(*list, *company);
        ZANBOAutoCompletitionEdit1->SetListSource(src("sqManera2"));
        ZANBOAutoCompletitionEdit1->SetListField(QStringLiteral("varchar"));
    } else {
        restoreFunctionList();
    }
}

void TfPersonal::restoreFunctionList()
{
    ZANBOAutoCompletitionEdit1->SetListField(QString());
    ZANBOAutoCompletitionEdit1->SetListSource(src("sFunctii"));
    ZANBOAutoCompletitionEdit1->SetListField(QStringLiteral("denumire"));
}

// Informs without stopping anything; a check that must block a save belongs in saveProblem
// instead.
void TfPersonal::warn(const QString &text) const
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Warning;
    m.text = text;
    zv::ui::messageBoxes().show(m);
}

// Sets the form up anew at each showing, because the pay type, the section and the variant may
// differ from the last time while the widgets are the same ones.
void TfPersonal::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    if (m_services.banner)
        m_services.banner(windowTitle());
    DataSet *p = ds("tPersonal");
    DataSet *s = ds("tSectii");
    // Kept in a member because it depends on the section and not on the employee: applyGates runs
    // far more often and only combines it with the presence of a row.
    m_leftForEnabled = s && s->isActive() && !s->isEmpty() && leftForEnabled((*s)[QStringLiteral("tip")].asInteger());

    const int type = tipSalarizare();
    if (type == 2) {
        pc1->setCurrentWidget(TabSheet3);
    } else {
        // The two function fields share one row of the form: type 3 shows the plain text field,
        // the other types in this branch the one with the list. Both are set each time, since an
        // earlier showing may have left them the other way round.
        DBEdit9->hide();
        ZANBOAutoCompletitionEdit1->show();
        if (type == 3) {
            DBEdit9->show();
            ZANBOAutoCompletitionEdit1->hide();
        }
        // clear() and addItem() move the current index. Unblocked, those signals could be taken
        // for a choice by the user and reach the record through the binding.
        const QSignalBlocker block(jdbc2);
        jdbc2->clear();
        for (const ListItem &item : staffCategoryItems(type))
            jdbc2->addItem(item.caption, item.value);
        pc1->setCurrentWidget(TabSheet2);
    }
    nav->ActualizeazaButoane();

    // Opened from the actions menu, the form sends the bar the same command as Enter in the grid.
    // Otherwise it starts by browsing, on the first employee.
    if (m_services.actionsMenuShown && m_services.actionsMenuShown()) {
        nav->Apasa(2);
        filterDependants();
        enableDependantButtons();
    } else {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
        if (p && p->isActive())
            p->first();
        filterDependants();
    }

    DataSet *dep = ds("tCompartimente");
    DataSet *team = ds("tFormatii");
    dblCompartimente->setEnabled(dep && dep->isActive() && !dep->isEmpty());
    dblFormatii->setEnabled(team && team->isActive() && !team->isEmpty());
    // When the command above has started an edit, startEdit has already put in the narrowed lists;
    // setting the full ones here would offer departments of other sections.
    if (!m_editing) {
        m_departments->setList(src("sCompartimente"));
        m_teams->setList(src("sFormatii"));
    }

    const bool variant = m_services.tolvina && m_services.tolvina();
    // Only the caption differs: DBEdit5 stays bound to `functieconducere` in both cases. The bonus
    // list, bound to `normaprescolar`, is hidden outside the variant but keeps its binding.
    Label10->setText(variant ? QStringLiteral("Functie in unitate") : QStringLiteral("cu functie de conducere"));
    bonus1->setVisible(variant);
    bonus2->setVisible(variant);
    applyGates();
    // the staff category list was refilled: show the row's value in it
    if (p && p->isActive() && !p->isEmpty())
        jdbc2->setCurrentIndex(jdbc2->findData((*p)[QStringLiteral("tipcadru")].asInteger()));
}

// The dialog result is set first and the datasets are tidied up afterwards, so trouble with the
// database cannot keep the form open.
void TfPersonal::done(int result)
{
    LookDialog::done(result);
    // The lists are read again; a failure (the server gone) is shown and the form still closes.
    zv::core::reported([this] {
        for (const char *name : {"tCoasigurati"})
            if (DataSet *d = ds(name)) {
                // The filter was set by filterDependants for one employee. It is removed here so
                // that the next user of `tCoasigurati` does not see that employee's dependants
                // only.
                d->setFiltered(false);
                d->setFilter(QString());
                rules::deschide(*d, rules::Deschidere::DinNouDacaEDeschis);
            }
        for (const char *name : {"tSalarizare", "tBazaCm", "tPersonal"})
            if (DataSet *d = ds(name))
                rules::deschide(*d, rules::Deschidere::DinNouDacaEDeschis);
        const int type = tipSalarizare();
        // The same types for which prepareFunctionList opens the query.
        if (type == 1 || type == 2)
            if (DataSet *q = ds("qManevra2"))
                q->close();
    });
    // Stands outside the reported block, so it is reset even after a failure there. Left true, the
    // flag would make the next showEvent skip putting back the full lists.
    m_editing = false;
}

// Switches the three fields whose use depends on other data: DBEdit24 on the section,
// JvDBComboBox2 on `grupamunca`, `tv` on `arefunctiedebaza`. Without a current row all three are
// off. Only the enabled state changes; the value in a field switched off stays in the record.
void TfPersonal::applyGates()
{
    DataSet *p = ds("tPersonal");
    const bool row = p && p->isActive() && !p->isEmpty();
    DBEdit24->setEnabled(row && m_leftForEnabled);
    JvDBComboBox2->setEnabled(row && specialConditionsEnabled((*p)[QStringLiteral("grupamunca")].asInteger()));
    tv->setEnabled(row && incomeKindEnabled((*p)[QStringLiteral("arefunctiedebaza")].asBoolean()));
}

void TfPersonal::filterDependants()
{
    DataSet *p = ds("tPersonal");
    DataSet *c = ds("tCoasigurati");
    if (!p || !c || !p->isActive())
        return;
    const QString id = p->isEmpty() ? QString() : (*p)[QStringLiteral("id")].asString();
    // An employee with id 57 gives the filter idpers = '57'.
    c->setFilter(QStringLiteral("idpers = '%1'").arg(id));
    c->setFiltered(true);
}

// locate does two jobs here: it tells whether the employee has a dependant and moves the list to
// the first one found. A new employee without an id counts as having none. Adding does not depend
// on this, so b1 is left alone.
void TfPersonal::enableDependantButtons()
{
    DataSet *p = ds("tPersonal");
    DataSet *c = ds("tCoasigurati");
    const bool found = p && c && c->isActive() && !p->isEmpty() && !(*p)[QStringLiteral("id")].isNull()
        && c->locate(QStringLiteral("idpers"), (*p)[QStringLiteral("id")].value());
    b2->setEnabled(found);
    b3->setEnabled(found);
}

void TfPersonal::startEdit()
{
    // departmentChosen does nothing while this flag is false, and showEvent reads it to leave the
    // narrowed lists in place.
    m_editing = true;
    panel->setEnabled(true);
    for (QPushButton *b : {b1, b2, b3})
        b->setEnabled(true);
    // With the grid off, no click or arrow key can move the table away from the record being
    // edited.
    dbg->setEnabled(false);
    applyGates();
    // Only the section's departments and the department's teams can be chosen.
    DataSet *s = ds("tSectii");
    if (auto *q = qobject_cast<zv::data::Query *>(ds("qCompartimente"))) {
        // Without a current section the query receives an invalid value instead of an id.
        rules::deschideCompartimenteleSectiei(*q, s && s->isActive() && !s->isEmpty() ? (*s)[QStringLiteral("id")].value() : QVariant());
        m_departments->setList(src("sqCompartimente"));
    }
    // Comes after the departments were opened, because reopenTeams takes the department from the
    // current row of that query.
    reopenTeams();
    m_teams->setList(src("sqFormati"));
    DBEdit1->setFocus();
}

// The department is the current row of `qCompartimente`, not the one stored in the employee's
// record; a caller has to open or position that query first. With no department an invalid value
// is passed.
void TfPersonal::reopenTeams()
{
    auto *q = qobject_cast<zv::data::Query *>(ds("qFormatii"));
    DataSet *dep = ds("qCompartimente");
    if (!q)
        return;
    rules::deschideFormatiileCompartimentului(*q, dep && dep->isActive() && !dep->isEmpty() ? (*dep)[QStringLiteral("id")].value()
                                                                                        : QVariant());
}

void TfPersonal::departmentChosen()
{
    // The department now chosen becomes the current one, and its teams are offered.
    DataSet *p = ds("tPersonal");
    DataSet *dep = ds("qCompartimente");
    // Outside an edit the narrowed queries are not in use: endEdit closes them, so there is
    // nothing to position.
    if (!m_editing || !p || !dep || !dep->isActive())
        return;
    // The choice is read from the record's `idcompartiment`, and the query is moved to it because
    // reopenTeams looks only at the query.
    dep->locate(QStringLiteral("id"), (*p)[QStringLiteral("idcompartiment")].value());
    reopenTeams();
}

void TfPersonal::endEdit()
{
    m_editing = false;
    // The full lists go back into the combos before the narrowed queries are closed, so no combo
    // is left attached to a closed query.
    m_departments->setList(src("sCompartimente"));
    m_teams->setList(src("sFormatii"));
    for (const char *name : {"qCompartimente", "qFormatii"})
        if (DataSet *q = ds(name))
            q->close();
    panel->setEnabled(false);
    for (QPushButton *b : {b1, b2, b3})
        b->setEnabled(false);
    dbg->setEnabled(true);
    dbg->setFocus();
    setWindowTitle(kCaption);
}

// Tells a real departure from a field by the reason of the focus change. Opening the drop-down of
// JvDBComboBox3, for example, sends FocusOut with the popup reason, and contractTypeLeft must not
// run for that.
bool TfPersonal::leaving(QEvent *event) const
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // A message box or a drop-down list taking the focus for a moment is not leaving the field.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Runs on Enter in the CNP field and only warns, so the user may go on and correct the code later;
// saveProblem is where a wrong one stops the save.
void TfPersonal::cnpEntered()
{
    if (m_services.isValidCnp && !m_services.isValidCnp(DBEdit3->text()))
        warn(QStringLiteral("CNP eronat !!!"));
}

// Returns the first problem found, or an empty text when the save may go on. A record that is
// neither edited nor inserted has nothing to check and passes.
QString TfPersonal::saveProblem() const
{
    DataSet *p = ds("tPersonal");
    if (!editing(p))
        return {};
    // Taken from the record and trimmed, so it is the value about to be stored that is tested. An
    // empty CNP passes this check, and so does every CNP when no validity service was supplied.
    const QString cnp = (*p)[QStringLiteral("cnp")].asString().trimmed();
    if (!cnp.isEmpty() && m_services.isValidCnp && !m_services.isValidCnp(cnp))
        return QStringLiteral("C.N.P.: codul %1 este eronat (cifra de control nu se potriveste).").arg(cnp);
    // The declarations need both: the health fund of every insured person, the hire date for
    // the contract's start and the seniority.
    if ((*p)[QStringLiteral("idcasaasigurari")].isNull())
        return QStringLiteral("Casa asig: alegeti casa de sanatate a salariatului.");
    if ((*p)[QStringLiteral("dataangajarii")].isNull())
        return QStringLiteral("Data angajarii: completati data angajarii salariatului.");
    return {};
}

// Looks for the same CNP elsewhere in the company and warns; it never blocks. It runs on leaving
// the field, and only during an edit, since merely passing through the form changes nothing.
void TfPersonal::cnpLeft()
{
    DataSet *p = ds("tPersonal");
    const std::optional<Company> company = m_services.company ? m_services.company() : std::nullopt;
    if (!editing(p) || !company)
        return;
    std::optional<qlonglong> self;
    // An employee already stored would be found by his own CNP, so his id goes along to tell his
    // row from another's. In Insert state there is no stored row yet and `self` stays empty.
    if (p->state() == DataSetState::Edit && !(*p)[QStringLiteral("id")].isNull())
        self = (*p)[QStringLiteral("id")].asLargeInt();
    // This is reached from eventFilter, and Qt does not support exceptions passing through its
    // event delivery, so a database error is shown here.
    try {
        const QString message = duplicateCnpWarning(*company, DBEdit3->text(), self);
        if (!message.isEmpty())
            warn(message);
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    }
}

// Sets the fields that follow from the contract type. Because it runs on leaving the list,
// stepping through the types with the arrows does not set them for each type passed. It does not
// compare with the earlier type: leaving the list during an edit sets the values again even if the
// type is the same.
void TfPersonal::contractTypeLeft()
{
    DataSet *p = ds("tPersonal");
    if (!editing(p))
        return;
    const QVariantMap changes = contractTypeChanges((*p)[QStringLiteral("tip_contract")].asInteger());
    for (auto it = changes.begin(); it != changes.end(); ++it)
        (*p)[it.key()].setValue(it.value());
}

// Keeps the function's name in `functia` beside its key in `id_functie`, so the record holds the
// text as well.
void TfPersonal::functionLeft()
{
    DataSet *p = ds("tPersonal");
    if (!editing(p))
        return;
    const int type = tipSalarizare();
    // Source and column have to be the pair the edit is showing: `qManevra2` with `varchar` for
    // types 1 and 2, `tFunctii` with `denumire` otherwise.
    DataSet *list = (type == 1 || type == 2) ? ds("qManevra2") : ds("tFunctii");
    const QString field = (type == 1 || type == 2) ? QStringLiteral("varchar") : QStringLiteral("denumire");
    if (!list || !list->isActive() || list->isEmpty() || !list->findField(field))
        return;
    // The list's current row is the function chosen: the one of the row's key when it is set.
    const QVariant key = (*p)[QStringLiteral("id_functie")].value();
    // Without a key the list stays where it is, and the name of its current row is the one copied
    // below.
    if (key.isValid() && !key.isNull())
        list->locate(QStringLiteral("id"), key);
    (*p)[QStringLiteral("functia")].setValue((*list)[field].asString());
}

// Called when the typed text matches nothing in the list. A picker service, chosen by the pay
// type, gets the text and returns a name, which is then looked up in `tFunctii` and shown in the
// edit. If it is not found there, the text is left as typed.
void TfPersonal::functionNotInList()
{
    TZANBOAutoCompletitionEdit *edit = ZANBOAutoCompletitionEdit1;
    const int type = tipSalarizare();
    const bool grid = type == 1 || type == 2;
    const auto &pick = grid ? m_services.selecteazaGrila : m_services.selecteazaFunctie;
    // Without a picker the typed text itself is looked up.
    const QString name = pick ? pick(edit->text()) : edit->text();
    DataSet *functions = ds("tFunctii");
    // The picker may have added a function, which this table would not show until it is read
    // again.
    if (functions && functions->isActive())
        functions->refresh();
    const bool found = functions && functions->isActive() && functions->locate(QStringLiteral("denumire"), name);
    DataSource *listSource = edit->GetListSource();
    DataSet *list = listSource ? listSource->dataSet() : nullptr;
    if (found && grid) {
        // The composed list was opened before the picker ran, so it too has to be read again to
        // include a new function.
        if (auto *q = qobject_cast<zv::data::Query *>(ds("qManevra2")))
            rules::deschide(*q, rules::Deschidere::DinNou);
        QString step;
        if (DataSet *steps = ds("tTrepteIerarhice"); steps && steps->isActive()
                                                     && steps->locate(QStringLiteral("id"), (*functions)[QStringLiteral("id_treapta")].value()))
            step = (*steps)[QStringLiteral("denumire")].asString();
        // The text is put together from name, `studii` and step: INGINER, S and II give "INGINER S
        // II". When the step is not found its part stays empty.
        edit->setText((*functions)[QStringLiteral("denumire")].asString() + u' '
                      + (*functions)[QStringLiteral("studii")].asString() + u' ' + step);
    } else if (found && list && list->isActive() && !list->isEmpty()) {
        // With the plain list, the list is moved to the function by id and the text is read back
        // from it, so the edit shows exactly what the list holds.
        list->locate(QStringLiteral("id"), (*functions)[QStringLiteral("id")].value());
        edit->setText((*list)[edit->GetListField()].asString());
    }
    edit->setCursorPosition(int(edit->text().size()));
    if (m_services.banner)
        m_services.banner(windowTitle());
}

void TfPersonal::healthFundNotInList() { zv::core::offerMissingEntry(ZANBOAutoCompletitionEdit3, m_services.selecteazaCasa); }

void TfPersonal::JvXPButton1Click()
{
    if (m_services.cautaCor)
        m_services.cautaCor();
    focusNextChild();
}

// The dialog is built at first use, then kept and shown again; as a child of this form it is
// deleted with it. The caller must already have put `tCoasigurati` in insert or edit state, and
// posts when the result is 1.
int TfPersonal::showDependant()
{
    if (!m_dependantDialog)
        m_dependantDialog = new TfCoasigurati(m_dm, m_services.isValidCnp, [this](const QString &t) { warn(t); }, this);
    return m_dependantDialog->exec();
}

// Adds a dependant to the employee in front. Unlike changing or removing one, this may have to
// write the employee first, because `idpers` needs a stored id.
void TfPersonal::BitBtn1Click()
{
    DataSet *p = ds("tPersonal");
    DataSet *c = ds("tCoasigurati");
    if (!p || !c || !p->isActive() || !c->isActive())
        return;
    if (p->state() == DataSetState::Insert) {
        // A new employee is saved first, so that the dependant has his id.
        try {
            p->post();
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
            // If the employee cannot be saved no dependant is started, and his row is not
            // cancelled here, so what was typed remains.
            return;
        }
        // Refreshing can move the table to another row, so the id is remembered, the employee is
        // found again by it, and edit() lets the user go on where he was.
        const QVariant id = (*p)[QStringLiteral("id")].value();
        p->refresh();
        p->locate(QStringLiteral("id"), id);
        p->edit();
        // The filter made for the unsaved row could not hold his id, so it is built again with the
        // new one.
        filterDependants();
        // The post and the edit above did not go through the bar, so its buttons are brought in
        // line with the table's state.
        nav->ActualizeazaButoane();
    }
    if (p->isEmpty() || (*p)[QStringLiteral("id")].isNull())
        return;
    const QVariant id = (*p)[QStringLiteral("id")].value();
    try {
        c->append();
        c->fieldByName(QStringLiteral("idpers")).setValue(id);
        c->fieldByName(QStringLiteral("esteinintretinere")).setValue(true);
        if (showDependant() == 1)
            c->post();
        else
            c->cancel();
    } catch (const std::exception &e) {
        // A failed post would leave the half-entered row pending in the table; cancelling it lets
        // the next addition start afresh.
        c->cancel();
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    b2->setEnabled(true);
    b3->setEnabled(true);
    c->refresh();
    enableDependantButtons();
}

// Works on the current row of `tCoasigurati`. The dialog is given no row of its own, so edit()
// comes before it and post or cancel after it.
void TfPersonal::BitBtn2Click()
{
    DataSet *c = ds("tCoasigurati");
    if (!c || !c->isActive() || c->isEmpty())
        return;
    try {
        c->edit();
        if (showDependant() == 1)
            c->post();
        else
            c->cancel();
    } catch (const std::exception &e) {
        c->cancel();
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

void TfPersonal::BitBtn3Click()
{
    DataSet *c = ds("tCoasigurati");
    if (!c || !c->isActive() || c->isEmpty())
        return;
    auto confirm = [](const QString &text) {
        return zv::ui::confirmDeletion(text, zv::ui::MsgType::Warning, QStringLiteral("ATENTIE!"));
    };
    // The second question appears only after a yes to the first, and the row is removed only after
    // both.
    if (confirm(QStringLiteral("Doriti stergerea inregistrarii curente?")) && confirm(QStringLiteral("SIGUR ?"))) {
        try {
            c->remove();
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
    }
    c->refresh();
    // Once the last dependant is gone this switches b2 and b3 off; if another remains, the list
    // moves to the first one found.
    enableDependantButtons();
}

// The one way out for Esc wherever an edit may be open. The question comes only when the bar
// reports a new record with data typed in; changes to an existing employee are given up without
// asking.
void TfPersonal::renuntaLaEsc()
{
    if (nav->RandNouCompletat()
        && zv::ui::messageDlg(QStringLiteral("Salariatul nou nu a fost salvat.\nRenuntati la datele introduse?"),
                              zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return;
    nav->Renunta();
}

// Handles three kinds of event in turn: the wheel over a list, the focus leaving a field, and key
// presses. A new rule on leaving a field belongs in the second part, and its widget must have been
// given this filter in the constructor.
bool TfPersonal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        if (auto *c = qobject_cast<QComboBox *>(watched); c && !c->hasFocus()) {
            // Returning true keeps the event from the combo box, while ignoring it lets Qt offer
            // it to the parent widgets, up to the scroll area that moves the fields.
            event->ignore();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (leaving(event)) {
        if (watched == DBEdit3)
            cnpLeft();
        else if (watched == JvDBComboBox3)
            contractTypeLeft();
        // The event goes on, so the widget still does its own work on losing the focus.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg) {
        // The keys are sent to the bar as commands and do not touch the table directly, so the bar
        // stays in charge of the edit.
        switch (key) {
        case Qt::Key_Escape: nav->Apasa(5); return true;
        case Qt::Key_Insert: nav->Apasa(0); return true;
        case Qt::Key_Delete: nav->Apasa(1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            nav->Apasa(2);
            // startEdit enables all three dependant buttons; this then narrows b2 and b3 to what
            // the employee really has.
            enableDependantButtons();
            return true;
        default: return false;
        }
    }
    if (watched == DBLookupListBox1) {
        if (key == Qt::Key_Insert) {
            BitBtn1Click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            BitBtn3Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            renuntaLaEsc();
            return true;
        }
        // Enter in the list goes on towards saving. Without dependants it saves at once; otherwise
        // it first offers to change one, and "No" saves.
        if (enter) {
            DataSet *p = ds("tPersonal");
            DataSet *c = ds("tCoasigurati");
            const bool any = p && c && c->isActive() && !p->isEmpty()
                && c->locate(QStringLiteral("idpers"), (*p)[QStringLiteral("id")].value());
            if (!any) {
                nav->DeAcord();
                return true;
            }
            zv::ui::Message m;
            m.type = zv::ui::MsgType::Confirmation;
            m.title = QStringLiteral("ATENTIE!");
            m.text = QStringLiteral("Doriti modificarea integistrarii?");
            m.buttons = zv::ui::Yes | zv::ui::No;
            if (zv::ui::messageBoxes().show(m) == zv::ui::Answer::Yes)
                BitBtn2Click();
            else
                nav->DeAcord();
            return true;
        }
        return false;
    }
    // Unhandled, Esc on a button would reach QDialog and close the form; here it only gives up the
    // edit, after the same question as elsewhere.
    if (key == Qt::Key_Escape
        && (watched == JvXPButton1 || watched == b1 || watched == b2 || watched == b3)) {
        renuntaLaEsc();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the form for one section and returns its modal result. The section filter must be on
// before exec, because showEvent goes to the first employee of the table as it then stands, and
// the function list must be ready because showEvent does not prepare it.
int showEmployeesOfSection(TfPersonal &form, QObject &dataModule, qlonglong sectionId)
{
    DataSet &p = zv::core::dataSet(dataModule, QStringLiteral("tPersonal"));
    p.setFilter(sectionFilter(sectionId));
    p.setFiltered(true);
    form.prepareFunctionList();
    const int result = form.exec();
    // exec returns after done has run, so the table is still filtered by section while done reads
    // it again. Only then are the filter and the function list put back for other users.
    p.setFiltered(false);
    p.setFilter(QString());
    form.restoreFunctionList();
    return result;
}

} // namespace zv::personnel
