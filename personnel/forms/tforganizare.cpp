/*
 * Shows sections, compartments and formations as a three-level tree, lets the user add, rename and
 * delete units, and works on their K indices. A tree node holds only a name and an id; its depth
 * decides which table the id belongs to, so the handlers go from `nivel` to `randul` or to the
 * matching `Unitate`. The tree is read afresh at each show and patched by hand when a unit
 * changes. Editing values is a separate mode: `b4Click` puts the row in edit and locks the tree
 * until `inchideValorile` ends it.
 */
#include "tforganizare.h"

#include <formhelpers.h>
#include <reported.h>

#include <deschiderepersonal.h>
#include <lookup.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

namespace {

// The role under which a node keeps its database id, in column 0. The id means something only
// together with the node's level, since compartments and formations come from different tables.
constexpr int kId = Qt::UserRole;

// Counts the ancestors: 0 for a section, 1 for a compartment, 2 for a formation.
int nivel(const QTreeWidgetItem *node)
{
    int n = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++n;
    return n;
}

qint64 idNod(const QTreeWidgetItem *node) { return node->data(0, kId).toLongLong(); }

// With a null parent the item belongs to no tree yet, and the caller must add it as a top-level
// item; otherwise the parent owns it.
QTreeWidgetItem *nod(QTreeWidgetItem *parent, const NodOrganizare &n)
{
    auto *item = new QTreeWidgetItem(parent, QStringList{n.denumire});
    item->setData(0, kId, n.id);
    return item;
}

} // namespace

TfCereDenumire::TfCereDenumire(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fCereDenumire"));
    setWindowTitle(QStringLiteral("Denumire "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    resize(260, 121);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // `textEdited` fires only for the user's typing, so the `setText` below does not call this
    // handler again. `setText` also moves the caret to the end, hence the restore: typing "x"
    // after the "A" of "AB" gives "AXB" with the caret at 2, not 3.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int caret = Edit1->cursorPosition();
        Edit1->setText(text.toUpper());
        Edit1->setCursorPosition(caret);
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Edit1);
    l->addStretch();
    l->addWidget(buttons);
}

void TfCereDenumire::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The same dialog is shown again for each name, so the focus has to be brought back from the
    // button that closed it last time.
    Edit1->setFocus();
}

// Builds the tree on the left, the buttons with the hidden value panel on the right and the
// progress bar below. No data is read here; that waits for `showEvent`.
TfOrganizare::TfOrganizare(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_company(std::move(company))
{
    setObjectName(QStringLiteral("fOrganizare"));
    setWindowTitle(QStringLiteral("Structura organizatorica   -  Locuri de munca/Compartimente/Formatii de lucru"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    resize(659, 489);
    fCereDenumire = new TfCereDenumire(this);
    // One prompt serves both adding and renaming, so its text is set before each run: empty for a
    // new unit, the present name for a rename. Nothing is returned only when the prompt is
    // cancelled or closed.
    cereDenumire = [this](const QString &text) -> std::optional<QString> {
        fCereDenumire->Edit1->setText(text);
        if (fCereDenumire->exec() != QDialog::Accepted)
            return std::nullopt;
        return fCereDenumire->Edit1->text();
    };

    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setIndentation(19);
    QFont bold = tv->font();
    bold.setBold(true);
    tv->setFont(bold);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->installEventFilter(this);

    p3 = new QWidget(this);
    p3->setObjectName(QStringLiteral("p3"));
    auto *right = new QVBoxLayout(p3);
    const auto button = [this, right](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), p3);
        b->setObjectName(QLatin1String(name));
        // Without this, QDialog would click an auto-default button when Enter is pressed in a
        // field; here Enter moves between the fields instead.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        right->addWidget(b);
    };
    button(b1, "b1", "Adauga compariment");
    button(b5, "b5", "Sterge");
    button(b2, "b2", "Modifica denumire");
    button(b3, "b3", "Calculeaza K !!!");
    button(b4, "b4", "&Modifica valori");
    button(b7, "b7", "&Transfera indice K in pontaj!");
    // Stays disabled until a compartment or formation is selected, when `tvClick` enables it.
    b2->setEnabled(false);

    Panel1 = new QWidget(p3);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QVBoxLayout(Panel1);
    Label8 = new QLabel(Panel1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    QFont titlu = Label8->font();
    titlu.setBold(true);
    Label8->setFont(titlu);
    pl->addWidget(Label8);
    // Creates the field but leaves adding it to the layout to the caller, because `DBEdit3` and
    // `DBEdit4` go into a row beside their K label while the first two stand under theirs.
    const auto edit = [this, pl](QLineEdit *&e, const char *name, const QString &label) {
        if (!label.isEmpty())
            pl->addWidget(new QLabel(label, Panel1));
        e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
    };
    edit(DBEdit1, "DBEdit1", QStringLiteral("Ore manopera"));
    pl->addWidget(DBEdit1);
    edit(DBEdit2, "DBEdit2", QStringLiteral("Valoare manopera"));
    pl->addWidget(DBEdit2);
    const auto indice = [this, pl](QLineEdit *e, const char *indice) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("K<sub>%1</sub> = ").arg(QLatin1String(indice)), Panel1));
        row->addWidget(e);
        pl->addLayout(row);
    };
    edit(DBEdit3, "DBEdit3", {});
    indice(DBEdit3, "lei");
    edit(DBEdit4, "DBEdit4", {});
    indice(DBEdit4, "ore");
    auto *frame = new QGroupBox(QStringLiteral(" K folosit "), Panel1);
    frame->setObjectName(QStringLiteral("jrdbp"));
    auto *fl = new QHBoxLayout(frame);
    kLei = new QRadioButton(QStringLiteral("K lei"), frame);
    kOre = new QRadioButton(QStringLiteral("K ore"), frame);
    for (QRadioButton *r : {kLei, kOre}) {
        r->installEventFilter(this);
        fl->addWidget(r);
    }
    // The ids are the values stored in field `k`: 0 for "K lei", 1 for "K ore".
    m_k = new QButtonGroup(this);
    m_k->addButton(kLei, 0);
    m_k->addButton(kOre, 1);
    pl->addWidget(frame);
    auto *hb = new QHBoxLayout;
    ht1 = new QPushButton(QStringLiteral("Salvez valori  "), Panel1);
    ht1->setObjectName(QStringLiteral("ht1"));
    ht2 = new QPushButton(QStringLiteral("Anuleaza    "), Panel1);
    ht2->setObjectName(QStringLiteral("ht2"));
    for (QPushButton *b : {ht1, ht2}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        hb->addWidget(b);
    }
    pl->addLayout(hb);
    right->addWidget(Panel1);
    right->addStretch();
    // Created after the panel and the stretch so that it stays at the bottom of the column.
    button(b6, "b6", "&Inchide");
    Panel1->hide();

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setFixedHeight(7);
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);

    auto *top = new QHBoxLayout;
    top->addWidget(tv, 1);
    top->addWidget(p3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(pb);

    // Binds a button to a member handler, so that all these handlers run through `reported`; the
    // handlers can therefore rethrow after undoing their own edit.
    const auto on = [this](QPushButton *b, void (TfOrganizare::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { zv::core::reported([this, handler] { (this->*handler)(); }); });
    };
    on(b1, &TfOrganizare::b1Click);
    on(b2, &TfOrganizare::b2Click);
    on(b3, &TfOrganizare::b3Click);
    on(b4, &TfOrganizare::b4Click);
    on(b5, &TfOrganizare::b5Click);
    on(b7, &TfOrganizare::b7Click);
    on(ht1, &TfOrganizare::ht1Click);
    on(ht2, &TfOrganizare::ht2Click);
    connect(b6, &QPushButton::clicked, this, &QDialog::reject);
    connect(tv, &QTreeWidget::itemClicked, this, [this] { tvClick(); });
    // Covers moves made with the keyboard, while `itemClicked` covers a click on the node that is
    // already current. A mouse move to another node may run `tvClick` twice, which does no harm
    // because it only sets button states. The current item is null when the tree is cleared.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            tvClick();
    });
    // `idClicked` comes only from the user's clicks, not from `setChecked`, so showing the stored
    // choice in `legaValorile` does not write it back. The state test keeps a click from writing
    // to a row that is not being edited.
    connect(m_k, &QButtonGroup::idClicked, this, [this](int value) {
        zv::core::reported([this, value] {
            if (m_editat && m_editat->state() != DataSetState::Browse)
                (*m_editat)[QStringLiteral("k")].setValue(value);
        });
    });
}

DataSet &TfOrganizare::ds(const char *name) const { return zv::core::dataSet(m_dm, QString::fromLatin1(name)); }

void TfOrganizare::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    zv::core::reported([this] {
        // The rejection is queued because `exec` starts its event loop only after the dialog is
        // shown; a direct call here would come before there is a loop to end.
        if (!construiesteArborele())
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    });
}

// Returns false only when there are no sections, which makes `showEvent` close the dialog. Without
// a company it returns true and leaves an empty tree.
bool TfOrganizare::construiesteArborele()
{
    DataSet &sectii = ds("tSectii");
    rules::deschide(sectii, rules::Deschidere::DacaEInchis);
    if (sectii.isEmpty()) {
        zv::ui::showMessage(QStringLiteral("Mai intai creati sectiile!!!"));
        return false;
    }
    tv->clear();
    const std::optional<zv::core::Company> company = m_company();
    if (!company)
        return true;
    for (const NodOrganizare &s : structuraOrganizatorica(*company)) {
        QTreeWidgetItem *sectie = nod(nullptr, s);
        tv->addTopLevelItem(sectie);
        for (const NodOrganizare &c : s.copii) {
            QTreeWidgetItem *compartiment = nod(sectie, c);
            for (const NodOrganizare &f : c.copii)
                nod(compartiment, f);
        }
    }
    tv->expandAll();
    // No unit is selected after a rebuild, so the handlers that need one must test for a null
    // current item.
    tv->setCurrentItem(nullptr);
    return true;
}

// Fits the add, rename and delete buttons to the level of the current node. A section can only
// receive compartments, and a formation, the last level, can receive nothing. `b3` and `b4` are
// left alone, since `randul` gives null for a section and their handlers then do nothing.
void TfOrganizare::tvClick()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node)
        return;
    switch (nivel(node)) {
    case 0:
        b1->setEnabled(true);
        b1->setText(QStringLiteral("Adauga compartiment"));
        b2->setEnabled(false);
        b5->setEnabled(false);
        break;
    case 1:
        b1->setEnabled(true);
        b1->setText(QStringLiteral("Adauga formatie"));
        b2->setEnabled(true);
        b5->setEnabled(true);
        b2->setText(QStringLiteral("Modifica compartiment"));
        b5->setText(QStringLiteral("Sterge compartiment"));
        break;
    default:
        b1->setEnabled(false);
        b2->setEnabled(true);
        b5->setEnabled(true);
        b2->setText(QStringLiteral("Modifica formatie"));
        b5->setText(QStringLiteral("Sterge formatie"));
        break;
    }
}

// Moves the table's own cursor to the node's row and returns the table, so the result is good only
// until something else moves that cursor. Null means a section, which has no row here, or an id no
// longer found.
DataSet *TfOrganizare::randul(QTreeWidgetItem *node) const
{
    const int n = nivel(node);
    if (n == 0)
        return nullptr;
    DataSet &t = ds(n == 1 ? "tCompartimente" : "tFormatii");
    rules::deschide(t, rules::Deschidere::DacaEInchis);
    return t.locate(QStringLiteral("id"), idNod(node)) ? &t : nullptr;
}

void TfOrganizare::b1Click()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node) {
        zv::ui::showMessage(QStringLiteral("Selectati mai intai o sectie!!!"));
        return;
    }
    // This is the level of the parent, and the new unit goes one below it: 0 adds a compartment
    // linked by `idsectie`, 1 adds a formation linked by `idcompartiment`, and 2 is refused.
    const int n = nivel(node);
    if (n >= 2) {
        zv::ui::showMessage(QStringLiteral("Nivel maxim de detaliere !!!"));
        return;
    }
    const std::optional<QString> nume = cereDenumire(QString());
    const std::optional<zv::core::Company> company = m_company();
    if (!nume || !company)
        return;
    const Unitate unitate = n == 0 ? Unitate::Compartiment : Unitate::Formatie;
    // The name is tested against the units of this parent, whose id is passed, not against the
    // edited node's own id.
    if (denumireExista(*company, unitate, idNod(node), *nume)) {
        zv::ui::showMessage(QStringLiteral("Denumirea ") + *nume + QStringLiteral(" mai exista introdusa la ") + node->text(0)
                            + QStringLiteral(" !"));
        return;
    }
    DataSet &t = ds(n == 0 ? "tCompartimente" : "tFormatii");
    rules::deschide(t, rules::Deschidere::DacaEInchis);
    t.append();
    t[n == 0 ? QStringLiteral("idsectie") : QStringLiteral("idcompartiment")].setValue(idNod(node));
    t[QStringLiteral("denumire")].setValue(*nume);
    // A failed post must be cancelled, or the table would stay in insert state with the half-made
    // row; the error is then passed on.
    try {
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
    // the new row's key, as the database gave it
    const qint64 id = t[QStringLiteral("id")].asLargeInt();
    // The node is added only once the row is saved, so a failed post leaves the tree unchanged.
    nod(node, {id, *nume, {}});
    node->setExpanded(true);
    // Reopening comes last because the id above must be read while the new row is still the
    // current one.
    rules::deschide(t, rules::Deschidere::DinNou);
}

void TfOrganizare::b2Click()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node) {
        zv::ui::showMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    const std::optional<QString> nume = cereDenumire(node->text(0));
    const std::optional<zv::core::Company> company = m_company();
    // The level test also guards `parinte` below: a section has no parent, and its null pointer
    // would be used for the duplicate test and the message.
    if (!nume || !company || nivel(node) == 0)
        return;
    const int n = nivel(node);
    QTreeWidgetItem *parinte = node->parent();
    if (denumireExista(*company, n == 1 ? Unitate::Compartiment : Unitate::Formatie, idNod(parinte), *nume)) {
        zv::ui::showMessage(QStringLiteral("Denumirea ") + *nume + QStringLiteral(" mai exista introdusa la ") + parinte->text(0)
                            + QStringLiteral(" !"));
        return;
    }
    // The row is looked up after the prompt has closed, right before the edit, so that nothing
    // shown in between can have moved the cursor.
    DataSet *t = randul(node);
    if (!t)
        return;
    t->edit();
    (*t)[QStringLiteral("denumire")].setValue(*nume);
    try {
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
    // The tree shows the new name only after a successful post; on failure the edit is cancelled
    // and the old text stays.
    node->setText(0, *nume);
    rules::deschide(*t, rules::Deschidere::DinNou);
}

void TfOrganizare::b5Click()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node) {
        zv::ui::showMessage(QStringLiteral("Selectati mai intai o sectie!!!"));
        return;
    }
    if (!zv::core::atentieStergere(QStringLiteral("Doriti sa stergeti ") + node->text(0) + QStringLiteral(" ?")))
        return;
    const int n = nivel(node);
    if (n == 0) {
        zv::ui::showMessage(QStringLiteral("Nu puteti sterge sectiile !!!"));
        return;
    }
    const std::optional<zv::core::Company> company = m_company();
    if (!company)
        return;
    // The deletion does not go through the datasets, which is why both are reopened below. The id
    // has to be read before the node is deleted.
    stergeUnitate(*company, n == 1 ? Unitate::Compartiment : Unitate::Formatie, idNod(node));
    // Deleting the item takes it out of the tree together with its child items, so a compartment's
    // formations vanish from view with it.
    delete node;
    for (const char *name : {"tCompartimente", "tFormatii"}) {
        rules::deschide(ds(name), rules::Deschidere::DinNou);
    }
}

// Ties the panel's fields to the current row of `table`, which must already be on the right unit;
// null only unties them. The previous binder is deleted first, so the fields are never tied to
// both tables at once. `m_editat` is what the K buttons and `inchideValorile` work on.
void TfOrganizare::legaValorile(DataSet *table)
{
    delete m_binder;
    m_binder = nullptr;
    m_editat = table;
    if (!table)
        return;
    m_binder = new zv::data::DataBinder(this);
    auto *source = &zv::core::dataSource(m_dm, table->name() == u"tCompartimente" ? QStringLiteral("sCompartimente")
                                                                                     : QStringLiteral("sFormatii"));
    m_binder->bind(DBEdit1, source, QStringLiteral("ore_manopera"));
    m_binder->bind(DBEdit2, source, QStringLiteral("valoare_manopera"));
    m_binder->bind(DBEdit3, source, QStringLiteral("klei"));
    m_binder->bind(DBEdit4, source, QStringLiteral("kore"));
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    // A null `k` counts as 0 and selects "K lei"; any other value, such as 1, selects "K ore".
    const zv::data::Field &k = (*table)[QStringLiteral("k")];
    (k.isNull() || k.asInteger() == 0 ? kLei : kOre)->setChecked(true);
}

// Leaves the row in edit when it returns; `ht1` saves it and `ht2` drops the changes. Locking the
// tree and the other buttons keeps their handlers from moving the table to another row in the
// meantime.
void TfOrganizare::b4Click()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node) {
        zv::ui::showMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    DataSet *t = randul(node);
    if (!t)
        return;
    Label8->setText(node->text(0));
    legaValorile(t);
    t->edit();
    Schimba(true);
}

void TfOrganizare::ht1Click() { inchideValorile(true); }

void TfOrganizare::ht2Click() { inchideValorile(false); }

void TfOrganizare::inchideValorile(bool salveaza)
{
    // Kept in a local because `legaValorile(nullptr)` clears `m_editat`, while the table is still
    // needed for reopening.
    DataSet *t = m_editat;
    if (t && t->state() != DataSetState::Browse) {
        // If the post throws, nothing below runs: the panel stays open and tied to the row, so the
        // user can correct the values or cancel.
        if (salveaza)
            t->post();
        else
            t->cancel();
    }
    legaValorile(nullptr);
    Schimba(false);
    if (t) {
        rules::deschide(*t, rules::Deschidere::DinNou);
    }
}

// Switches between choosing a unit and editing its values. On the way back the loop enables all
// the listed buttons regardless of level, and `tvClick` then has to narrow them: with a formation
// selected, `b1` is enabled and at once disabled again. The tree must be enabled before it is
// given the focus, which a disabled widget cannot take.
void TfOrganizare::Schimba(bool deschis)
{
    tv->setEnabled(!deschis);
    for (QPushButton *b : {b1, b2, b3, b4, b5, b7})
        b->setEnabled(!deschis);
    Panel1->setVisible(deschis);
    if (deschis) {
        DBEdit1->setFocus();
    } else {
        Label8->clear();
        tv->setFocus();
        tvClick();
    }
}

// Recomputes both K indices of the selected compartment or formation from its stored hours and
// value, its members and the days of the company's working month, then saves them at once. Without
// a company, or on a section, it does nothing.
void TfOrganizare::b3Click()
{
    QTreeWidgetItem *node = tv->currentItem();
    if (!node) {
        zv::ui::showMessage(QStringLiteral("Selectati mai intai un element!!!"));
        return;
    }
    const std::optional<zv::core::Company> company = m_company();
    DataSet *t = company ? randul(node) : nullptr;
    if (!t)
        return;
    DataSet &parametri = ds("tParametrii");
    rules::deschide(parametri, rules::Deschidere::DacaEInchis);
    parametri.locate(QStringLiteral("luna;anul"), {company->luna(), company->anul()});
    // An empty table gives 0 days.
    const Decimal zile = parametri.isEmpty() ? Decimal() : parametri[QStringLiteral("zilelucratoare")].asDecimal();
    const IndiceK k = calculK((*t)[QStringLiteral("ore_manopera")].asDecimal(), (*t)[QStringLiteral("valoare_manopera")].asDecimal(),
                              membriUnitate(*company, nivel(node) == 1 ? Unitate::Compartiment : Unitate::Formatie, idNod(node)),
                              zile);
    t->edit();
    // Either index may come back without a value; the one stored before is then kept.
    if (k.kore)
        (*t)[QStringLiteral("kore")].setValue(*k.kore);
    if (k.klei)
        (*t)[QStringLiteral("klei")].setValue(*k.klei);
    try {
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
}

// Works on the whole company, whatever node is selected.
void TfOrganizare::b7Click()
{
    const std::optional<zv::core::Company> company = m_company();
    if (!company)
        return;
    pb->setValue(0);
    transferaK(*company, [this](int pas, int total) {
        // The maximum is set before the value because QProgressBar ignores a value outside its
        // range: step 150 of 200 would be lost while the maximum is still 100. At least 1 is used,
        // since a range of 0 to 0 turns the bar into a busy indicator.
        pb->setMaximum(std::max(total, 1));
        pb->setValue(pas);
    });
    pb->setValue(0);
    rules::deschide(ds("tSalarizare"), rules::Deschidere::DinNouDacaEDeschis);
}

// Gives Escape a meaning by place: in the value panel it cancels the edit, on a button outside it
// returns to the tree, and in the tree it closes the dialog. So from such a button it takes two
// presses to leave.
bool TfOrganizare::eventFilter(QObject *watched, QEvent *event)
{
    // The key cast below is valid only for key events. Leaving early also keeps other events,
    // which can arrive while the constructor is still at work, away from `Panel1` before it
    // exists.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == tv && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (Panel1->isAncestorOf(static_cast<QWidget *>(watched))) {
        if (key == Qt::Key_Escape) {
            ht2->click();
            return true;
        }
        // Buttons are left out so that Enter on "Salvez valori" or "Anuleaza" does not merely move
        // the focus on.
        if (enter && qobject_cast<QPushButton *>(watched) == nullptr) {
            // the next field of the panel that takes the focus
            auto *field = static_cast<QWidget *>(watched);
            QWidget *next = field->nextInFocusChain();
            // The focus chain is a ring, so the search ends at the starting field if nothing else
            // qualifies. From `DBEdit1` it skips the label between, which takes no focus, and
            // stops at `DBEdit2`.
            while (next != field && !(next->isVisibleTo(this) && next->isEnabled() && next->focusPolicy() != Qt::NoFocus))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (key == Qt::Key_Escape && qobject_cast<QPushButton *>(watched)) {
        tv->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
