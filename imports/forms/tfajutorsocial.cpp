/*
 * Edits the beneficiaries of social aid: a list of names, a panel of fields for the current
 * record, and inside the panel a second grid with that person's co-insured. The fields are bound
 * to `tAjutor`, while the tax buttons are kept in step by hand through `showTax` and `setTax`. The
 * record bar `nav` switches between list and panel through its callbacks. The co-insured are
 * listed from a query but changed in the table `tCoasigurati_sociali`, so each change looks up the
 * record by id and then reads the list again. Showing the dialog opens the data, and `done` lets
 * go of it.
 */
#include "tfajutorsocial.h"

#include <zanboautocompletitionedit.h>

#include "tfcoasigurati_sociali.h"

#include <ajutorsocial.h>
#include <deschidereajutorsocial.h>
#include <dialogkeys.h>
#include <failures.h>
#include <udm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <lookdialog.h>
#include <messageboxes.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::imports {

using zv::data::DataSetState;

TfAjutorSocial::TfAjutorSocial(Tdm &dm, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fAjutorSocial"));
    setWindowTitle(QStringLiteral("AjutorSocial"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4); // room for the record bar on top

    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&dm.sAjutor);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")});
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    auto *grid = new QGridLayout(panel);
    auto *fields = new QFormLayout;
    grid->addLayout(fields, 0, 0);
    // Makes an edit, binds it to a column and adds it as the next row, so the order of the calls
    // is the order on the form.
    const auto edit = [&](const char *caption, const char *name, const char *column) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        m_binder->bind(e, &dm.sAjutor, QString::fromLatin1(column));
        fields->addRow(QString::fromLatin1(caption), e);
        return e;
    };
    DBEdit1 = edit("Nume", "DBEdit1", "nume");
    DBEdit2 = edit("Prenume", "DBEdit2", "prenume");
    DBEdit3 = edit("C.N.P.", "DBEdit3", "cnp");
    DBEdit4 = edit("Serie B.I. (C.I.)", "DBEdit4", "serie");
    DBEdit5 = edit("Numar B.I. (C.I.)", "DBEdit5", "numar");
    DBEdit6 = edit("Adresa", "DBEdit6", "adresa");
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit4})
        capitals(e);
    DBCheckBox1 = new QCheckBox(QStringLiteral("plateste sanatate"), panel);
    m_binder->bind(DBCheckBox1, &dm.sAjutor, QStringLiteral("plateste_sanatate"));
    fields->addRow(DBCheckBox1);
    ZANBOAutoCompletitionEdit3 = new TZANBOAutoCompletitionEdit(panel);
    ZANBOAutoCompletitionEdit3->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit3"));
    ZANBOAutoCompletitionEdit3->SetDataSource(&dm.sAjutor);
    ZANBOAutoCompletitionEdit3->SetDataField(QStringLiteral("idcasaasigurari"));
    ZANBOAutoCompletitionEdit3->SetKeyField(QStringLiteral("id"));
    ZANBOAutoCompletitionEdit3->SetListSource(&dm.sCaseAsigurari);
    ZANBOAutoCompletitionEdit3->SetListField(QStringLiteral("denumire"));
    ZANBOAutoCompletitionEdit3->OnNotInListSource = [this](QObject *) { ZANBOAutoCompletitionEdit3NotInListSource(); };
    fields->addRow(QStringLiteral("Casa asigurari"), ZANBOAutoCompletitionEdit3);
    auto *taxBox = new QWidget(panel);
    auto *taxRow = new QHBoxLayout(taxBox);
    taxRow->setContentsMargins(0, 0, 0, 0);
    impozit10 = new QRadioButton(QStringLiteral("Impozit 10%"), taxBox);
    impozit16 = new QRadioButton(QStringLiteral("Impozit 16%"), taxBox);
    faraImpozit = new QRadioButton(QStringLiteral("Nu plateste impozit"), taxBox);
    // The button ids are the percentages themselves, 10, 16 and 0 for no tax; `setTax` stores the
    // id as it is and `showTax` finds the button by it.
    m_tax = new QButtonGroup(this);
    m_tax->addButton(impozit10, 10);
    m_tax->addButton(impozit16, 16);
    m_tax->addButton(faraImpozit, 0);
    for (QRadioButton *r : {impozit10, impozit16, faraImpozit})
        taxRow->addWidget(r);
    fields->addRow(taxBox);
    // `idClicked` comes from the user's clicks and not from `setChecked`, so showing a record does
    // not write the value back and put the record into editing.
    connect(m_tax, &QButtonGroup::idClicked, this, [this](int id) { setTax(id); });
    DBDateEdit1 = edit("Data luarii in evidenta", "DBDateEdit1", "date_angajarii");
    DBEdit7 = edit("Suma cuvenita", "DBEdit7", "suma");

    auto *dependants = new QVBoxLayout;
    dependants->addWidget(new QLabel(QStringLiteral("Persoane coasigurate"), panel));
    VextorGrid1 = new VextorGrid(panel);
    VextorGrid1->setObjectName(QStringLiteral("VextorGrid1"));
    VextorGrid1->setDataSource(&dm.sqManevra);
    VextorGrid1->installEventFilter(this);
    VextorGrid1->setMinimumSize(240, 140);
    VextorGrid1->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")},
                                         {QStringLiteral("Nume"), QStringLiteral("Prenume")});
    dependants->addWidget(VextorGrid1, 1);
    auto *buttons = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("Adauga "), panel);
    JvXPButton2 = new QPushButton(QStringLiteral("Modifica"), panel);
    JvXPButton3 = new QPushButton(QStringLiteral("Sterge"), panel);
    for (QPushButton *b : {JvXPButton1, JvXPButton2, JvXPButton3}) {
        // Without focus the buttons leave the cursor where it was when clicked, and without
        // auto-default Enter in a field does not press one of them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    dependants->addLayout(buttons);
    grid->addLayout(dependants, 0, 1);
    layout->addWidget(panel);
    // The fields stay locked until the bar's `OnInainte` opens them.
    panel->setEnabled(false);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    // The tax buttons have no binding, so moving to another record, a change of the data set and a
    // change in the record all have to call `showTax`.
    connect(&dm.sAjutor, &zv::data::DataSource::scrolled, this, &TfAjutorSocial::showTax);
    connect(&dm.sAjutor, &zv::data::DataSource::dataSetChanged, this, &TfAjutorSocial::showTax);
    connect(&dm.sAjutor, &zv::data::DataSource::recordChanged, this, &TfAjutorSocial::showTax);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { JvXPButton2Click(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { JvXPButton3Click(); }); });

    // `nav` is created further down; the function reads the member only when it is called, so it
    // finds the finished bar.
    auto *keys = new zv::core::FieldKeys(this, [this] { nav->Renunta(); });
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBCheckBox1,
                                                       ZANBOAutoCompletitionEdit3, DBDateEdit1, DBEdit7})
        keys->watch(w);

    nav = new TNav(this, nullptr, &dm.tAjutor, Qt::AlignTop, 50);
    // Panel and list swap places: while the fields are open the list is locked, so the user cannot
    // move to another record in it in mid-edit. `OnDupaSalvare` turns this round after saving.
    nav->OnInainte = [this](QObject *) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        DBEdit1->setFocus();
    };
    nav->OnDupaSalvare = [this](QObject *) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    };
    // Two questions, the second asked only after a yes to the first; deletion needs both.
    confirmaStergerea = [] {
        const auto confirm = [](const QString &text) {
            return zv::ui::confirmDeletion(text, zv::ui::MsgType::Custom, QStringLiteral("ATENTIE!"));
        };
        return confirm(QStringLiteral("Doriti stergerea inregistrarii curente?")) && confirm(QStringLiteral("SIGUR ?"));
    };
    resize(780, 640);
}

void TfAjutorSocial::showTax()
{
    zv::data::DataSet &a = m_dm.tAjutor;
    if (!a.isActive() || a.isEmpty()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while all are cleared and then put back. This leaves no percentage shown when there is
        // no record.
        m_tax->setExclusive(false);
        for (QAbstractButton *b : m_tax->buttons())
            b->setChecked(false);
        m_tax->setExclusive(true);
        return;
    }
    if (QAbstractButton *b = m_tax->button(a[QStringLiteral("procent_impozit")].asInteger()))
        b->setChecked(true);
}

void TfAjutorSocial::setTax(int percent)
{
    zv::data::DataSet &a = m_dm.tAjutor;
    if (!a.isActive())
        return;
    // A field takes a value only while the record is being edited. A record already in insertion
    // or editing is left in that state, so the values entered so far stay.
    if (a.state() == DataSetState::Browse)
        a.edit();
    a[QStringLiteral("procent_impozit")].setValue(percent);
}

void TfAjutorSocial::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    zv::widgets::showInBanner(windowTitle());
    zv::widgets::guarded([this] {
        // The order matters: the tables are opened before the bar looks at them, and the first
        // record is made current before the co-insured are read and the bound fields and tax
        // buttons are filled.
        zv::imports::rules::deschideBeneficiarii(m_dm);
        nav->ActualizeazaButoane();
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
        m_dm.tAjutor.first();
        readDependants();
        m_binder->refreshAll();
        showTax();
    });
}

void TfAjutorSocial::readDependants()
{
    // False leaves the grid as it was. Otherwise the columns are set again after the query is
    // opened; they repeat the constructor's list, so a change belongs in both places.
    if (!zv::imports::rules::deschideCoasiguratii(m_dm))
        return;
    VextorGrid1->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")},
                                         {QStringLiteral("Nume"), QStringLiteral("Prenume")});
}

// Makes the row selected in the grid the current record of the table, which the callers then edit
// or remove. The query supplies only the id; the table is refreshed first so that the search runs
// on current rows. False when the query is closed or empty, or when the id is no longer found.
bool TfAjutorSocial::locateDependant()
{
    zv::data::Query &m = m_dm.qManevra;
    if (!m.isActive() || m.isEmpty())
        return false;
    zv::data::DataSet &d = m_dm.tCoasigurati_sociali;
    d.refresh();
    return d.locate(QStringLiteral("id"), m[QStringLiteral("id")].value());
}

void TfAjutorSocial::JvXPButton1Click()
{
    zv::data::DataSet &a = m_dm.tAjutor;
    // A co-insured person needs the beneficiary's id, so a beneficiary still being added is saved
    // first. It stays saved even if the co-insured is then given up, since the `cancel` below
    // concerns only the new row.
    if (nav->Adaugare) {
        // the beneficiary exists from here on: its first save also gives it its statement row
        if (a.state() == DataSetState::Insert || a.state() == DataSetState::Edit)
            a.post();
        // Read after the post and kept aside, because the refresh may leave another record
        // current; the search by id leads back to this one.
        const QVariant id = a[QStringLiteral("id")].value();
        a.refresh();
        a.locate(QStringLiteral("id"), id);
        // Puts the beneficiary back into editing so the user can go on with the fields. With
        // `Adaugare` cleared, adding a second co-insured skips this whole step.
        a.edit();
        nav->Adaugare = false;
    }
    zv::data::DataSet &d = m_dm.tCoasigurati_sociali;
    d.append();
    // Ties the new row to its beneficiary; it is set before the editor opens, so the row carries
    // the link when it is posted.
    d[QStringLiteral("idpers")].setValue(a[QStringLiteral("id")].value());
    // Only the result 1 saves. Another result, or no editor assigned, drops the appended row.
    if (editeazaCoasigurat && editeazaCoasigurat() == 1) {
        d.post();
        readDependants();
    } else {
        d.cancel();
    }
    DBEdit7->setFocus();
}

// With no row to find nothing is edited, and the focus still goes on to the amount.
void TfAjutorSocial::JvXPButton2Click()
{
    if (locateDependant()) {
        zv::data::DataSet &d = m_dm.tCoasigurati_sociali;
        d.edit();
        if (editeazaCoasigurat && editeazaCoasigurat() == 1) {
            d.post();
            readDependants();
        } else {
            d.cancel();
        }
    }
    DBEdit7->setFocus();
}

void TfAjutorSocial::JvXPButton3Click()
{
    // The checks run from left to right: the record is looked up only after both confirmations,
    // and `remove` then acts on the record just found.
    if (confirmaStergerea && confirmaStergerea() && locateDependant()) {
        m_dm.tCoasigurati_sociali.remove();
        readDependants();
    }
    DBEdit7->setFocus();
}

void TfAjutorSocial::done(int result)
{
    zv::widgets::guarded([this] {
        // The data is released before the base class ends the dialog, whichever result it closes
        // with.
        zv::imports::rules::redeschideBeneficiarii(m_dm);
        m_dm.qManevra.close();
    });
    LookDialog::done(result);
}

// Called when the typed text matches no insurance fund. `selecteazaCasa` may offer a name for it;
// the fund table is refreshed before the search, so a fund added meanwhile can be found. The text
// then takes the table's own spelling, as the search ignores case.
void TfAjutorSocial::ZANBOAutoCompletitionEdit3NotInListSource()
{
    TZANBOAutoCompletitionEdit *e = ZANBOAutoCompletitionEdit3;
    const QString typed = e->text();
    const QString name = selecteazaCasa ? selecteazaCasa(typed) : QString();
    zv::data::DataSet &funds = m_dm.tCaseAsigurari;
    if (funds.isActive())
        funds.refresh();
    if (!name.isEmpty() && funds.isActive() &&
        funds.locate(QStringLiteral("denumire"), name, zv::data::LocateOption::CaseInsensitive))
        e->setText(funds[QStringLiteral("denumire")].asString());
    else
        e->setText(typed.left(typed.size() - 1));
    // Setting the text should not leave the cursor in mid-word; typing goes on at the end.
    e->setCursorPosition(int(e->text().size()));
    zv::widgets::showInBanner(QStringLiteral("AjutorSocial"));
}

// Returning true keeps the key from the grid. The list leaves the decision to `navGridKey`; in the
// co-insured grid Insert adds, Delete removes, Enter edits and Escape gives up the beneficiary's
// editing. That grid sits in the panel, so its keys work only while the panel is enabled.
bool TfAjutorSocial::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg && navGridKey(*nav, key))
            return true;
        if (watched == VextorGrid1) {
            switch (key) {
            case Qt::Key_Insert:
                zv::widgets::guarded([this] { JvXPButton1Click(); });
                return true;
            case Qt::Key_Delete:
                zv::widgets::guarded([this] { JvXPButton3Click(); });
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                zv::widgets::guarded([this] { JvXPButton2Click(); });
                return true;
            case Qt::Key_Escape:
                nav->Renunta();
                return true;
            default:
                break;
            }
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::imports
