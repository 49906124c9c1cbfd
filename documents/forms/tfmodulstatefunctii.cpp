/*
 * A menu of six buttons, five of which fill a report while one loads the salary grid, and the two
 * choice dialogs used on the way. A click runs its handler inside reported; the handler gets the
 * company from the services and stops if there is none, asks for choices where needed, fills a
 * report, sets its labels and passes it to the arata service. The reports belong to the menu and
 * are filled again on later clicks. The service functions are tested before the call, as they may
 * be empty.
 */
#include "tfmodulstatefunctii.h"

#include <contracte.h>
#include <qrstatefunctii.h>
#include <statefunctii.h>

#include <atentie.h>
#include <lookup.h>
#include <reported.h>
#include <vextorbutton.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::documents {

// --- the form of education ---------------------------------------------------------------------

TfSelFormaInvatamant::TfSelFormaInvatamant(QWidget *parent) : LookDialog(parent)
{
    setObjectName(QStringLiteral("fSelFormaInvatamant"));
    setWindowTitle(QStringLiteral("Forma invatamant"));
    auto *layout = new QVBoxLayout(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Afiseaza statul general"), this);
    layout->addWidget(CheckBox1);
    layout->addWidget(new QLabel(QStringLiteral("Forma invatamant:"), this));
    ListBox1 = new QListWidget(this);
    auto *grup = new QGroupBox(QStringLiteral("Forma principala"), this);
    auto *g = new QVBoxLayout(grup);
    RadioGroup1 = new QButtonGroup(this);
    int i = 0;
    // List row, radio button id and position in FormeInvatamant() are the same number. forma() and
    // principala() return it as such, and VextorButton2Click uses it as an index, so the three
    // must stay in the same order.
    for (const FormaInvatamant &f : FormeInvatamant()) {
        ListBox1->addItem(QString::fromLatin1(f.denumire));
        auto *r = new QRadioButton(QString::fromLatin1(f.denumire), grup);
        RadioGroup1->addButton(r, i++);
        g->addWidget(r);
    }
    // The fourth form is the initial main one, so FormeInvatamant() must have at least four
    // entries; button() gives null for an unknown id.
    RadioGroup1->button(3)->setChecked(true);
    // With no current row, forma() returns nothing until the user picks a form.
    ListBox1->setCurrentRow(-1);
    layout->addWidget(ListBox1);
    layout->addWidget(grup);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    // The general table covers no single form, so the list is disabled while the box is ticked.
    // Its selection is not cleared.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { ListBox1->setEnabled(!on); });
    // The filter sees Enter and Esc before the list does, so they can end the dialog while the
    // list has the focus.
    ListBox1->installEventFilter(this);
    resize(360, 460);
}

std::optional<int> TfSelFormaInvatamant::forma() const
{
    // An item can be current without being selected, for instance after Ctrl+click takes the
    // selection off. Row 2 current and selected gives 2; row 2 current but not selected gives
    // nothing.
    const int r = ListBox1->currentRow();
    return r >= 0 && ListBox1->currentItem() && ListBox1->currentItem()->isSelected() ? std::optional<int>(r) : std::nullopt;
}

// checkedId() is -1 when no button is checked, which would be a bad index; it becomes 0, the first
// form.
int TfSelFormaInvatamant::principala() const { return std::max(0, RadioGroup1->checkedId()); }
bool TfSelFormaInvatamant::general() const { return CheckBox1->isChecked(); }

void TfSelFormaInvatamant::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // The choices last between openings, so the enabled state is matched to the box before the
    // focus is placed; a disabled list could not take it.
    ListBox1->setEnabled(!CheckBox1->isChecked());
    if (ListBox1->isEnabled())
        ListBox1->setFocus();
    else
        CheckBox1->setFocus();
}

bool TfSelFormaInvatamant::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            done(mrOk);
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

// --- the allowance types -----------------------------------------------------------------------

TfCereSporuri::TfCereSporuri(QObject &dataModule, QWidget *parent) : LookDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fCereSporuri"));
    setWindowTitle(QStringLiteral("Selectare sporuri din baza"));
    auto *layout = new QVBoxLayout(this);
    jclb = new QListWidget(this);
    jclb->setObjectName(QStringLiteral("jclb"));
    layout->addWidget(jclb);
    layout->addWidget(new QLabel(QStringLiteral("(* / - ) selectare / deselectare totala"), this));
    // Sends the list's key presses through eventFilter, where Enter, Esc, * and - are handled.
    jclb->installEventFilter(this);
    resize(420, 520);
}

// Each showing starts from nothing: the table is opened again, the list gets one unticked item per
// row in table order, and the stored marks are cleared. done() relies on that order to find the
// row of an item.
void TfCereSporuri::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    jclb->clear();
    zv::core::reported([this] {
        rules::deschideSporurileStatului(m_dm);
        zv::data::DataSet &t = zv::core::dataSet(m_dm, QStringLiteral("tSporuri"));
        for (t.first(); !t.eof(); t.next()) {
            auto *item = new QListWidgetItem(t[QStringLiteral("denumire")].asString(), jclb);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // done() writes only true, so a mark left from an earlier opening would survive if it
            // were not cleared here.
            t.edit();
            t[QStringLiteral("selectat")].setValue(false);
            t.post();
        }
        t.first();
    });
    // Gives Enter an item to act on from the start.
    if (jclb->count() > 0)
        jclb->setCurrentRow(0);
    jclb->setFocus();
}

bool TfCereSporuri::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != jclb || event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // In an empty list there is no current item, so Enter is used up and the dialog stays open
        // until it is ended another way.
        if (QListWidgetItem *item = jclb->currentItem()) {
            // Must come before done(), which reads the ticks to store them.
            item->setCheckState(Qt::Checked);
            done(jclb->count() > 0 ? mrOk : mrCancel);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        done(mrCancel);
        return true;
    }
    if (key == Qt::Key_Asterisk || key == Qt::Key_Minus) { // of the keypad or of the main keyboard
        for (int i = 0; i < jclb->count(); ++i)
            jclb->item(i)->setCheckState(key == Qt::Key_Asterisk ? Qt::Checked : Qt::Unchecked);
        // Reporting the key as handled keeps it from the list, which would otherwise use typed
        // characters to search its items.
        return true;
    }
    return LookDialog::eventFilter(watched, event);
}

void TfCereSporuri::done(int r)
{
    // The ticks are stored however the dialog ends.
    zv::core::reported([this] {
        zv::data::DataSet &t = zv::core::dataSet(m_dm, QStringLiteral("tSporuri"));
        // Without an open table there are no rows to mark, and the dialog still ends with the
        // result it was given.
        if (!t.isActive())
            return;
        // Item i belongs to row i, counting from the first row. With three rows and only item 1
        // ticked, the loop passes row 0, sets selectat on row 1 and passes row 2. The check on the
        // count stops it if the table has more rows than the list.
        int i = 0;
        for (t.first(); !t.eof() && i < jclb->count(); t.next(), ++i)
            if (jclb->item(i)->checkState() == Qt::Checked) {
                t.edit();
                t[QStringLiteral("selectat")].setValue(true);
                t.post();
            }
        t.first();
    });
    // Called last, so that the marks are already stored when exec() returns to VextorButton8Click.
    LookDialog::done(r);
}

// --- the menu ----------------------------------------------------------------------------------

TfModulStateFunctii::TfModulStateFunctii(QObject &dataModule, StateFunctiiServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dataModule), m_s(std::move(services)),
      m_spitale(std::make_unique<TqrStatFunctiiSpitale>()),
      m_invatamant(std::make_unique<TqrStatFunctiiInvatamant>(false)),
      m_nedidactic(std::make_unique<TqrStatFunctiiInvatamant>(true)), m_posturi(std::make_unique<TqrStatInvatamantPosturi>()),
      m_anexa(std::make_unique<TqrAnexaInspectorat>())
{
    setObjectName(QStringLiteral("fModulStateFunctii"));
    setWindowTitle(QStringLiteral("State functii"));
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    auto *layout = new QGridLayout(this);
    // The picture covers all ten rows and three columns, and the buttons go into cells of the same
    // area. They are created after it, so they lie above it.
    layout->addWidget(img, 0, 0, 10, 3);
    // The key order is the menu order and does not follow the numbers in the method names: key '1'
    // runs VextorButton8Click, key '2' runs VextorButton3Click.
    const std::tuple<char, const char *, const char *, void (TfModulStateFunctii::*)()> design[] = {
        {'1', "VextorButton8", "Stat functii - general", &TfModulStateFunctii::VextorButton8Click},
        {'2', "VextorButton3", "Incarca grila", &TfModulStateFunctii::VextorButton3Click},
        {'3', "VextorButton1", "Stat functii personal didactic", &TfModulStateFunctii::VextorButton1Click},
        {'4', "VextorButton2", "Stat functii - posturi", &TfModulStateFunctii::VextorButton2Click},
        {'5', "VextorButton4", "Stat functii personal nedidactic", &TfModulStateFunctii::VextorButton4Click},
        {'6', "VextorButton5", "Stat personal ianuarie 2010", &TfModulStateFunctii::VextorButton5Click}};
    int row = 1;
    for (const auto &[key, name, caption, handler] : design) {
        auto *b = new zv::controls::VextorButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetFirstCaption(QString(QChar::fromLatin1(key)));
        b->SetCaption(QString::fromLatin1(caption));
        b->SetActionList(this);
        b->setMinimumSize(300, 56);
        // Leaves two empty rows before the last two buttons. Keys '1' to '4' go to rows 1 to 4;
        // for '5' row is 5 and the button goes to 7, and '6' goes to 8.
        layout->addWidget(b, key >= '5' ? row + 2 : row, 1);
        ++row;
        // A structured binding cannot be captured by a lambda before C++20, hence the plain local.
        // The lambda copies it, because the table it comes from ends with the constructor.
        const auto h = handler;
        connect(b, &zv::controls::VextorButton::clicked, this, [this, h] { zv::core::reported([this, h] { (this->*h)(); }); });
        buttons << b;
    }
    // Both dialogs are children of the menu, which deletes them; they are created once and reused
    // by later clicks.
    fCereSporuri = new TfCereSporuri(dataModule, this);
    fSelFormaInvatamant = new TfSelFormaInvatamant(this);
    setWindowState(Qt::WindowMaximized);
}

// Defined here and not in the header, where the report classes are only declared: destroying the
// unique_ptr members needs the complete types.
TfModulStateFunctii::~TfModulStateFunctii() = default;

void TfModulStateFunctii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_s.banner)
        m_s.banner(windowTitle());
}

void TfModulStateFunctii::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Repeated at each resize, so the picture can be loaded to suit the new size.
    if (m_s.loadBackground)
        m_s.loadBackground(img);
}

void TfModulStateFunctii::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    // Runs after Esc as well, since reject() returns here.
    if (m_s.banner)
        m_s.banner(windowTitle());
}

// The gate for the entries meant for schools. Salary type 1 passes; for any other the user gets a
// message, and the false result makes the handler stop.
bool TfModulStateFunctii::invatamant(const zv::core::Company &c) const
{
    if (TipSalarizare(c) == 1)
        return true;
    zv::ui::showMessage(MesajDoarInvatamant());
    return false;
}

QString TfModulStateFunctii::luna(const zv::core::Company &c) const
{
    static const char *const nume[] = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie",
                                       "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    // The empty first name lets the month number serve as the index, and the clamp keeps it inside
    // the array. Month 3 of 2010 gives "Martie - 2010"; a month of 0 would be shown as "Ianuarie"
    // and 13 as "Decembrie".
    return QString::fromLatin1(nume[std::clamp(c.luna(), 1, 12)]) + QStringLiteral(" - ") + QString::number(c.anul());
}

QString TfModulStateFunctii::monitor(const char *column) const
{
    zv::data::DataSet &m = zv::core::dataSet(m_dm, QStringLiteral("tMonitor"));
    // A closed or empty table gives an empty string, which callers that use toInt() see as 0.
    return m.isActive() && !m.isEmpty() ? m[QString::fromLatin1(column)].asString() : QString();
}

// The functions passed in capture locals of the handlers by reference, so the service has to run
// them before it returns. Without a service the work is done directly, with no wait window.
void TfModulStateFunctii::asteapta(const std::function<void()> &f)
{
    if (m_s.asteapta)
        m_s.asteapta(f);
    else
        f();
}

// Runs in two stages: choice, calculation and stored totals under the lock, then labels,
// signatures and preview after the inner block has released it.
void TfModulStateFunctii::VextorButton8Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c)
        return;
    {
        // The choice of allowances and their totals are the company's: one clerk's table at a
        // time, from the choice to the totals written (not while the preview is shown).
        const std::unique_ptr<zv::core::BuildLock> lock = BlocheazaStatul(*c, QStringLiteral("sporuri"));
        // The reset is given only the company and not the open set, so tSporuri is refreshed
        // afterwards to show the result.
        ReseteazaSporuri(*c);
        zv::data::DataSet &t = zv::core::dataSet(m_dm, QStringLiteral("tSporuri"));
        if (t.isActive())
            t.refresh();
        // Leaving here also releases the lock, as its owner goes out of scope.
        if (fCereSporuri->exec() != TfCereSporuri::mrOk)
            return;
        asteapta([&] {
            // The report is filled first, because the totals written next are taken from it.
            m_spitale->umple(CitesteStatSpitale(*c), monitor("numefirma"));
            ScrieTotaluriSporuri(*c, m_spitale->totaluriSporuri());
        });
    }
    m_spitale->label(QStringLiteral("luna"))->setCaption(luna(*c));
    const BlocSemnaturi semn = CitesteSemnaturi(*c, 90);
    // The callback stays in the report after this method has returned, so it holds its own copy of
    // the signatures; a reference to the local would dangle.
    m_spitale->semnaturi = [semn](zv::report::Report &r) {
        r.label(QStringLiteral("certifica"))->setCaption(semn.certifica);
        r.label(QStringLiteral("QRLabel12"))->setCaption(semn.linia1);
        r.label(QStringLiteral("QRLabel13"))->setCaption(semn.linia2);
        r.label(QStringLiteral("QRLabel14"))->setCaption(semn.linia3);
    };
    if (m_s.arata)
        m_s.arata(*m_spitale);
}

void TfModulStateFunctii::VextorButton3Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c || !invatamant(*c))
        return;
    // The second question is asked only after a yes to the first, and a no to either leaves the
    // grid as it is.
    if (!zv::core::atentie(QStringLiteral("Doriti incarcare grila? \n Vor trebui reintroduse functiile la salariati.\n") +
                           QString(52, QLatin1Char(' ')) + QStringLiteral("Continuati?")) ||
        !zv::core::atentie(QStringLiteral("SIGUR ?")))
        return;
    const QString mesaj = IncarcaGrila(*c, m_s.updateXml);
    // An empty result counts as success; any other text is the message to show.
    zv::ui::showMessage(mesaj.isEmpty() ? QStringLiteral("Grila a fost incarcata.") : mesaj);
}

void TfModulStateFunctii::VextorButton1Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c || !invatamant(*c))
        return;
    // The false argument asks for all staff; VextorButton4Click passes true for the non-teaching
    // staff only. The year given here comes from tMonitor, whereas the school year in the heading
    // is worked out from the company's month and year.
    asteapta([&] { m_invatamant->umple(RanduriInvatamant(*c, false), monitor("numefirma"), monitor("anul").toInt()); });
    m_invatamant->label(QStringLiteral("stat"))
        ->setCaption(QStringLiteral(" STAT DE FUNCTII PENTRU PERSONALUL DIDACTIC, DIDACTIC AUXILIAR SI NEDIDACTIC"));
    m_invatamant->label(QStringLiteral("ordonator"))->setCaption(QStringLiteral("ORDONATOR PRINCIPAL DE CREDITE"));
    m_invatamant->label(QStringLiteral("inspector"))->setCaption(QStringLiteral("INSPECTORATUL SCOLAR JUDETEAN ") + monitor("judet"));
    m_invatamant->label(QStringLiteral("anul"))
        ->setCaption(QStringLiteral("valabil pentru anul scolar ") + AnScolar(c->luna(), c->anul()));
    if (m_s.arata)
        m_s.arata(*m_invatamant);
}

void TfModulStateFunctii::VextorButton4Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c || !invatamant(*c))
        return;
    // Uses a report object of its own, constructed with true, so its captions and rows do not mix
    // with those of the table for all staff.
    asteapta([&] { m_nedidactic->umple(RanduriInvatamant(*c, true), monitor("numefirma"), monitor("anul").toInt()); });
    m_nedidactic->label(QStringLiteral("stat"))->setCaption(QStringLiteral(" STAT DE FUNCTII PENTRU PERSONALUL NEDIDACTIC"));
    m_nedidactic->label(QStringLiteral("inspector"))->setCaption(QStringLiteral("INSPECTORATUL SCOLAR JUDETEAN ") + monitor("judet"));
    m_nedidactic->label(QStringLiteral("anul"))
        ->setCaption(QStringLiteral("valabil pentru anul scolar ") + AnScolar(c->luna(), c->anul()));
    if (m_s.arata)
        m_s.arata(*m_nedidactic);
}

void TfModulStateFunctii::VextorButton2Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    if (!c || !invatamant(*c))
        return;
    // The dialog keeps its state, so a second click starts from the previous choices.
    if (fSelFormaInvatamant->exec() != TfSelFormaInvatamant::mrOk)
        return;
    const bool general = fSelFormaInvatamant->general();
    const std::optional<int> forma = fSelFormaInvatamant->forma();
    const Randuri posturi = PosturiCalculate(*c, fSelFormaInvatamant->principala(), forma, general);
    // The first day of the company's month, with the month not padded: March 2010 gives
    // "01.3.2010".
    const QString data = QStringLiteral("01.%1.%2").arg(c->luna()).arg(c->anul());
    for (const char *n : {"data", "data1", "data2", "data3"})
        m_posturi->label(QString::fromLatin1(n))->setCaption(data);
    m_posturi->label(QStringLiteral("judet"))->setCaption(QString());
    // The caption names the chosen form or, with none chosen, the main one. With list row 1
    // selected f is 1; with no selection and the initial radio button it is 3. For the general
    // table the caption is "TOTAL" and f is not used.
    const int f = forma.value_or(fSelFormaInvatamant->principala());
    m_posturi->label(QStringLiteral("QRLabel30"))
        ->setCaption(general ? QStringLiteral("TOTAL") : QString::fromLatin1(FormeInvatamant()[f].denumire));
    m_posturi->umple(posturi, monitor("numefirma"));
    if (m_s.arata)
        m_s.arata(*m_posturi);
}

void TfModulStateFunctii::VextorButton5Click()
{
    const std::optional<zv::core::Company> c = m_s.company ? m_s.company() : std::nullopt;
    // Needs an accepted section choice; without a picker service the entry does nothing. It does
    // not call invatamant(), so the salary type does not matter here.
    if (!c || !m_s.cereSectii || !m_s.cereSectii())
        return;
    asteapta([&] { m_anexa->umple(RanduriInspectorat(*c)); });
    m_anexa->label(QStringLiteral("unitatea"))->setCaption(QStringLiteral("Denumire unitate: ") + monitor("numefirma"));
    m_anexa->label(QStringLiteral("ordonator"))->setCaption(QStringLiteral("ORDONATOR PRINCIPAL CREDITE"));
    m_anexa->label(QStringLiteral("cui"))->setCaption(QStringLiteral("CUI: ") + monitor("cui"));
    m_anexa->label(QStringLiteral("QRLabel2"))->setCaption(luna(*c));
    if (m_s.arata)
        m_s.arata(*m_anexa);
}

} // namespace zv::documents
