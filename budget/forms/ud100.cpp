/*
 * Builds and runs the dialog for declarations 100 and 102 and, below them, the month's payment
 * orders and deposit slips, over data sets owned by the shared data module. The open page decides
 * which data set, grid and box rules the single amount panel works with. Enter on a grid row
 * starts an edit and unlocks the panel; leaving the panel posts or cancels the row and locks it
 * again. FormShow loads the saved settings and filters the orders to the month, and FormClose
 * stores the settings and lifts the filter. Database and conversion errors raised by these actions
 * end in incearca, which shows them as messages.
 */
#include "ud100.h"

#include <savefolders.h>

#include "qrborderou.h"
#include "uopeuri.h"
#include "useldata.h"

#include <company.h>
#include <dberror.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>
#include <udm.h>
#include <uvextorpreview.h>
#include <vextorgrid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zv::budget {

namespace {

const QColor alb(Qt::white);
const QColor argintiu(192, 192, 192);

/// A box the row does not take stays in the field order, read-only and grey, so that the same
/// keys reach the same boxes on every row.
void coloreaza(QLineEdit *e, bool activ)
{
    // Read-only rather than disabled: a disabled box could not take the focus, and the Enter key
    // in eventFilter would then skip it.
    e->setReadOnly(!activ);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, activ ? alb : argintiu);
    e->setPalette(p);
}

QPushButton *buton(QWidget *parent, const char *name, const QString &text, const QRect &g)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(g);
    // QDialog makes its buttons auto-default, so Enter in a field would press one of them. Here
    // Enter moves between fields, so that behaviour is switched off.
    b->setAutoDefault(false);
    return b;
}

QLabel *eticheta(QWidget *parent, const QString &text, const QRect &g, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(g);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

/// The whole number of a box, strictly; throws the conversion error.
int intreg(const QLineEdit *e)
{
    // The text is trimmed first, so " 12 " gives 12, while "12.5", "abc" and an empty box all
    // throw ObligatiiError. Callers run it inside incearca, where the throw abandons the rest of
    // the action.
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    if (!ok)
        throw ObligatiiError(QStringLiteral("'%1' nu este o valoare intreaga valida").arg(e->text()));
    return v;
}

// Builds a read-only, row-selecting grid without headers. `columns` and `widths` are matched by
// position, and the widths are applied last because they address columns by index.
VextorGrid *faGrila(QWidget *parent, const char *name, zv::data::DataSource *source, const QStringList &columns,
                  const QList<int> &widths, const QRect &g)
{
    auto *grid = new VextorGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(g);
    grid->setDataSource(source);
    grid->dataModel()->setColumns(columns);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(i, widths[i]);
    return grid;
}

} // namespace

// Order matters in here: the boxes must exist before signals that fill them are connected, and the
// button filter is installed before the child dialogs are created. m_borderou is a plain owned
// pointer, freed in the destructor; the widgets belong to their Qt parents.
Tfd100::Tfd100(Tdm &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_borderou(new TqrBorderouOPFV)
{
    setObjectName(QStringLiteral("fd100"));
    setWindowTitle(QStringLiteral("Declaratia la bugetul consolidat"));
    setFixedSize(900, 639);

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    pc1->setGeometry(4, 4, 560, 420);
    // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    pc1->addTab(TabSheet1, QStringLiteral("Declaratia 100"));
    pc1->addTab(TabSheet2, QStringLiteral("Declaratia 102"));
    for (auto [page, subtitlu] : {std::pair{TabSheet1, "privind obligatiile de plata la bugetul de stat"},
                                  {TabSheet2, "privind obligatiile de plata la bugetul asigurarilor sociale si fondurilor speciale"}}) {
        eticheta(page, QStringLiteral("DECLARATIE"), {8, 4, 400, 20}, true);
        eticheta(page, QString::fromLatin1(subtitlu), {8, 30, 540, 18});
    }
    Button2 = buton(TabSheet1, "Button2", QStringLiteral("&Initializare"), {440, 2, 105, 26});
    Button1 = buton(TabSheet2, "Button1", QStringLiteral("&Initializare"), {440, 2, 105, 26});
    // Each grid shows the row number and name of its own declaration. The amounts are not columns:
    // they appear in the panel on the right, for the current row only.
    dbg = faGrila(TabSheet1, "dbg", &dm.sd100, {"rand", "denumire"}, {46, 707}, {4, 48, 546, 338});
    dbg2 = faGrila(TabSheet2, "dbg2", &dm.sd102, {"rand", "denumire"}, {46, 707}, {4, 48, 546, 338});

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(568, 4, 196, 196);
    eticheta(panel, QStringLiteral("Suma datorata"), {4, 2, 188, 16});
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->setGeometry(4, 18, 188, 22);
    Label2 = eticheta(panel, QStringLiteral("Impozit minim"), {4, 42, 188, 16});
    DBEdit2 = new QLineEdit(panel);
    DBEdit2->setGeometry(4, 58, 188, 22);
    eticheta(panel, QStringLiteral("Suma de plata"), {4, 82, 188, 16});
    DBEdit3 = new QLineEdit(panel);
    DBEdit3->setGeometry(4, 98, 188, 22);
    eticheta(panel, QStringLiteral("Suma de recuperat"), {4, 122, 188, 16});
    DBEdit16 = new QLineEdit(panel);
    DBEdit16->setGeometry(4, 138, 188, 22);
    DBCheckBox4 = new QCheckBox(QStringLiteral("Se raporteaza "), panel);
    DBCheckBox4->setGeometry(4, 164, 188, 18);
    QLabel *mic = eticheta(panel, QStringLiteral("cand are valori nule"), {22, 180, 170, 14});
    QFont f = mic->font();
    f.setPointSizeF(f.pointSizeF() - 1);
    mic->setFont(f);
    // The names let other code find the boxes, and the filter is what gives Enter and Esc their
    // meaning inside the panel.
    for (auto [e, n] : {std::pair{DBEdit1, "DBEdit1"}, {DBEdit2, "DBEdit2"}, {DBEdit3, "DBEdit3"}, {DBEdit16, "DBEdit16"}}) {
        e->setObjectName(QString::fromLatin1(n));
        e->installEventFilter(this);
    }
    DBCheckBox4->setObjectName(QStringLiteral("DBCheckBox4"));
    DBCheckBox4->installEventFilter(this);

    JvXPButton2 = buton(this, "JvXPButton2", QStringLiteral("&Listare declaratie 100"), {568, 206, 196, 28});
    JvXPButton1 = buton(this, "JvXPButton1", QStringLiteral("&Salvare declaratie 100"), {568, 238, 196, 28});
    JvXPButton5 = buton(this, "JvXPButton5", QStringLiteral("&Listare declaratie 102"), {568, 270, 196, 28});
    JvXPButton6 = buton(this, "JvXPButton6", QStringLiteral("&Salvare declaratie 102"), {568, 302, 196, 28});
    eticheta(this, QStringLiteral("Total varsaminte prin reducerea"), {568, 334, 196, 16});
    eticheta(this, QStringLiteral("drepturilor salariale"), {568, 350, 196, 16});
    ve1 = new QLineEdit(this);
    ve1->setObjectName(QStringLiteral("ve1"));
    ve1->setGeometry(568, 366, 196, 22);
    JvXPButton7 = buton(this, "JvXPButton7", QStringLiteral("&Listare 100 diminuari"), {568, 392, 196, 28});
    j4 = buton(this, "j4", QStringLiteral("Inchide"), {800, 600, 92, 32});

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 428, 790, 206);
    eticheta(Panel1, QStringLiteral("Ordine de plata / Foi de varsamant"), {4, 2, 400, 18}, true);
    eticheta(Panel1, QStringLiteral("Selectati trezoreria:"), {4, 24, 130, 20});
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(136, 22, 300, 24);
    eticheta(Panel1, QStringLiteral("numar/zi/explicatie"), {4, 50, 300, 16});
    DBLookupListBox1 = faGrila(Panel1, "DBLookupListBox1", &dm.sopeuri, {"numar", "zi", "explicatie"}, {50, 30, 340},
                             {4, 66, 432, 136});
    DBLookupListBox1->installEventFilter(this);
    eticheta(Panel1, QStringLiteral("Ultimul OP"), {444, 24, 90, 20});
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(536, 22, 60, 24);
    eticheta(Panel1, QStringLiteral("Ziua generarii"), {444, 50, 90, 20});
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(536, 48, 60, 24);
    for (QLineEdit *e : {Edit1, Edit2, ve1})
        e->installEventFilter(this);
    generare = buton(Panel1, "generare", QStringLiteral("Generare OP/FV"), {604, 22, 150, 26});
    j6 = buton(Panel1, "j6", QStringLiteral("Editare OP/FV"), {444, 80, 156, 26});
    j7 = buton(Panel1, "j7", QStringLiteral("Adaugare OP/FV"), {604, 80, 180, 26});
    j8 = buton(Panel1, "j8", QStringLiteral("Stergere OP/FV"), {444, 108, 156, 26});
    JvXPButton9 = buton(Panel1, "JvXPButton9", QStringLiteral("Listare borderou OP/FV"), {604, 108, 180, 26});
    JvXPButton3 = buton(Panel1, "JvXPButton3", QStringLiteral("Listare ordin de plata"), {444, 140, 190, 26});
    JvXPButton4 = buton(Panel1, "JvXPButton4", QStringLiteral("Listare foaie de varsamant"), {444, 172, 190, 26});
    exop = new QCheckBox(QStringLiteral("un singur ordin"), Panel1);
    exop->setObjectName(QStringLiteral("exop"));
    exop->setGeometry(640, 144, 146, 20);
    exfv = new QCheckBox(QStringLiteral("o singura foaie"), Panel1);
    exfv->setObjectName(QStringLiteral("exfv"));
    exfv->setGeometry(640, 176, 146, 20);

    for (QWidget *w : {static_cast<QWidget *>(dbg), static_cast<QWidget *>(dbg2)})
        w->installEventFilter(this);
    // findChildren searches the whole tree, so this has to run before fOpeuri and fSelData become
    // children of the form. Otherwise Esc on a button of theirs would also close this form.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);

    // Works on the same data source as the order list, so it edits whichever row j6Click or
    // j7Click has just put into edit or appended.
    fOpeuri = new TfOpeuri(dm.sopeuri, this);
    fSelData = new TfSelData(this);

    // Connected only now because adding the first tab already emits currentChanged, and the
    // handlers write to boxes and labels that did not exist at that point.
    connect(pc1, &QTabWidget::currentChanged, this, [this](int page) { page == 0 ? TabSheet1Show() : TabSheet2Show(); });
    connect(Button2, &QPushButton::clicked, this, &Tfd100::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tfd100::Button1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &Tfd100::JvXPButton2Click);
    connect(JvXPButton5, &QPushButton::clicked, this, &Tfd100::JvXPButton5Click);
    connect(JvXPButton7, &QPushButton::clicked, this, &Tfd100::JvXPButton7Click);
    connect(JvXPButton1, &QPushButton::clicked, this, &Tfd100::JvXPButton1Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &Tfd100::JvXPButton6Click);
    connect(j4, &QPushButton::clicked, this, &QDialog::close);
    connect(generare, &QPushButton::clicked, this, &Tfd100::generareClick);
    connect(j6, &QPushButton::clicked, this, &Tfd100::j6Click);
    connect(j7, &QPushButton::clicked, this, &Tfd100::j7Click);
    connect(j8, &QPushButton::clicked, this, &Tfd100::j8Click);
    connect(JvXPButton3, &QPushButton::clicked, this, &Tfd100::JvXPButton3Click);
    connect(JvXPButton4, &QPushButton::clicked, this, &Tfd100::JvXPButton4Click);
    connect(JvXPButton9, &QPushButton::clicked, this, &Tfd100::JvXPButton9Click);
    // Moving to another row or reloading either data set refreshes the panel. afiseazaRandul reads
    // the data set of the open page, so a signal from the hidden page just redraws the visible
    // row.
    for (zv::data::DataSource *s : {&dm.sd100, &dm.sd102}) {
        connect(s, &zv::data::DataSource::scrolled, this, [this] { afiseazaRandul(); });
        connect(s, &zv::data::DataSource::dataSetChanged, this, [this] { afiseazaRandul(); });
    }

    // The folder choice, the print program and the report preview are held in replaceable function
    // members, so the actions below never call the real dialogs or programs directly. An empty
    // folder text means that the user cancelled.
    bffd1 = [this] { return zv::widgets::chooseSaveFolder(this, QStringLiteral("Selectati folderul"), QStringLiteral("d100")); };
    tipareste = [](const QString &program, const QStringList &args, const QList<FisierPredare> &files, QString *error) {
        return PornesteTiparirea(QCoreApplication::applicationDirPath(), program, args, files, error);
    };
    // Without a preview form the report stays filled but nothing is displayed.
    arataRaport = [](TqrBorderouOPFV &report) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&report);
    };
    // The data module's event of td100 enables the minimum tax through this hook.
    dm.formHooks.enableDeductibleAmount = [this](bool enabled) { enableDeductibleAmount(enabled); };
    TabSheet1Show();
}

Tfd100::~Tfd100()
{
    // The hook captures this form, while the data module is only referenced and can live longer.
    // Left in place, the next event of td100 would call into a destroyed object.
    m_dm.formHooks.enableDeductibleAmount = nullptr;
    delete m_borderou;
}

// Derives the open company from the data module on every call, so a change of company, month or
// year is picked up without any notification. Gives nothing when the schema is not a company's.
std::optional<zv::core::Company> Tfd100::firma() const
{
    // The data module may keep the schema with its trailing dot, ready to be put before a table
    // name; the name check and Company get it without the dot, so "abc." becomes "abc".
    QString schema = m_dm.schema;
    if (schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    if (!zv::core::isCompanySchemaName(schema))
        return std::nullopt;
    return zv::core::Company(m_dm.db, schema, m_dm.luna, m_dm.anul);
}

std::optional<DateFirma> Tfd100::dateFirma() const
{
    const auto c = firma();
    return c ? CitesteFirma(*c) : std::nullopt;
}

// Runs an action and turns its exceptions into an error message. The result is false only when
// something was thrown: an action that returns early, for instance because no company is open,
// still counts as true.
bool Tfd100::incearca(const std::function<void()> &fn)
{
    try {
        fn();
        // The specific types are caught before std::exception, because the first matching handler
        // wins and their message() is already a QString, while what() is raw bytes read as UTF-8.
        return true;
    } catch (const ObligatiiError &e) {
        zv::ui::showError(e.message());
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    return false;
}

bool Tfd100::pagina100() const { return pc1->currentIndex() == 0; }
// The cast gives both branches the common base type, so callers can treat the two tables alike.
// The answer follows the current tab, which is why ComutaEditare locks the tab bar during an edit.
zv::data::DataSet &Tfd100::tabel() const { return pagina100() ? static_cast<zv::data::DataSet &>(m_dm.td100) : m_dm.td102; }
VextorGrid *Tfd100::grila() const { return pagina100() ? dbg : dbg2; }

// ---- Showing and closing ---------------------------------------------------------------

void Tfd100::showEvent(QShowEvent *event)
{
    // Runs at every showing, not just the first, so the settings and the filter follow the company
    // and month that are open at that moment.
    QDialog::showEvent(event);
    m_dm.setActiveForm(QStringLiteral("Tfd100"));
    incearca([this] { FormShow(); });
}

void Tfd100::FormShow()
{
    // Today's day is proposed as the generation day. Filling the box here also means that
    // Edit2Exit finds a valid number if the user never touches it.
    Edit2->setText(QString::number(QDate::currentDate().day()));
    // For month 3 this gives "luna = 3 and an = ..." with the open year. Only that month's orders
    // are then visible to the list and to the actions on it, until FormClose removes the filter.
    m_dm.topeuri.setFilter(QStringLiteral("luna = %1 and an = %2").arg(m_dm.luna).arg(m_dm.anul));
    m_dm.topeuri.setFiltered(true);
    DBLookupComboBox1->clear();
    ve1->clear();
    if (const auto c = firma()) {
        Edit1->setText(QString::number(UltimulOp(*c)));
        const ParametriiDeclaratiei p = CitesteParametrii(*c);
        for (const Trezorerie &t : Trezorerii(*c))
            DBLookupComboBox1->addItem(t.denumire.trimmed(), QVariantList{t.id, t.cod, t.denumire}); // typed by its first letters
        // A combo box selects its first item by itself when it is filled. Clearing the selection
        // keeps "no treasury chosen" distinct, also when the saved id is absent from the list.
        DBLookupComboBox1->setCurrentIndex(-1);
        for (int i = 0; p.idtrez && i < DBLookupComboBox1->count(); ++i)
            if (DBLookupComboBox1->itemData(i).toList().value(0).toLongLong() == *p.idtrez)
                DBLookupComboBox1->setCurrentIndex(i);
        ve1->setText(QString::number(p.totalDiminuari));
    }
    // The page's rules are applied first; leaving edit mode then refreshes the data set, locks the
    // panel and focuses the grid.
    pagina100() ? TabSheet1Show() : TabSheet2Show();
    ComutaEditare(false);
}

void Tfd100::closeEvent(QCloseEvent *event)
{
    // A refused close keeps the window open with its contents, so the user can correct the value
    // that could not be saved.
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Accept, reject and Esc reach the dialog's end through here, so they go through FormClose as
// well. Returning without calling the base leaves the dialog running.
void Tfd100::done(int result)
{
    if (!m_inchidere && !FormClose())
        return;
    QDialog::done(result);
}

// Saves the settings and gives back the shared state; false means that the form must stay open.
// Nothing is released until the save has passed, so after an error the filter and the active form
// are still in place.
bool Tfd100::FormClose()
{
    if (m_inchidere)
        return true;
    const bool ok = incearca([this] {
        // Converted before anything is written: text that is not a whole number throws here, and
        // neither the treasury nor the total is saved.
        const int total = intreg(ve1);
        std::optional<qlonglong> idtrez;
        if (DBLookupComboBox1->currentIndex() >= 0)
            idtrez = DBLookupComboBox1->currentData().toList().value(0).toLongLong();
        if (const auto c = firma())
            SalveazaParametrii(*c, idtrez, total);
    });
    if (!ok)
        return false;
    // QDialog::closeEvent goes on to reject() and so to done(), which would save a second time.
    // The flag lets that nested call through.
    m_inchidere = true;
    m_dm.topeuri.setFilter(QString());
    m_dm.topeuri.setFiltered(false);
    // Cleared only if this form is still the active one, so a form that has taken over in the
    // meantime keeps its place.
    if (m_dm.activeForm() == QStringLiteral("Tfd100"))
        m_dm.setActiveForm(QString());
    // Queued, so the flag is still set while the current close runs its course and drops once the
    // event loop continues. The same object can then be shown and closed again with a fresh save.
    QMetaObject::invokeMethod(this, [this] { m_inchidere = false; }, Qt::QueuedConnection);
    return true;
}

// ---- Pages and editing -----------------------------------------------------------------

void Tfd100::TabSheet1Show()
{
    // On declaration 100 the minimum tax starts locked; the data module's hook opens it for the
    // rows that take one. The amount to recover is open here and locked on declaration 102.
    coloreaza(DBEdit2, false);
    coloreaza(DBEdit16, true);
    Label2->setText(QStringLiteral("Impozit minim"));
    afiseazaRandul();
}

void Tfd100::TabSheet2Show()
{
    coloreaza(DBEdit2, true);
    coloreaza(DBEdit16, false);
    Label2->setText(QStringLiteral("Suma deductibila"));
    afiseazaRandul();
}

void Tfd100::enableDeductibleAmount(bool enabled)
{
    // The hook is driven by td100, which can also move while page 102 is in front. There the same
    // box holds the deductible amount and has to stay writable.
    if (pagina100())
        coloreaza(DBEdit2, enabled);
}

// Copies the current row into the panel by hand, as the boxes are not bound to fields. With a
// closed or empty data set they are emptied and the check box is cleared, and no field is read.
void Tfd100::afiseazaRandul()
{
    zv::data::DataSet &d = tabel();
    const bool rand = d.isActive() && !d.isEmpty();
    auto text = [&](const char *field) { return rand ? d[QString::fromLatin1(field)].asString() : QString(); };
    DBEdit1->setText(text("suma_datorata"));
    DBEdit2->setText(text("suma_deductibila"));
    DBEdit3->setText(text("suma_plata"));
    DBEdit16->setText(text("suma_recuperat"));
    DBCheckBox4->setChecked(rand && d[QStringLiteral("val_nul")].asBoolean());
}

void Tfd100::scrieRandul()
{
    zv::data::DataSet &d = tabel();
    // Values can only be set in an edit or insert state; a row already in one of them is left as
    // it is, so its earlier changes are kept.
    if (d.state() == zv::data::DataSetState::Browse)
        d.edit();
    // An empty box is stored as 0, not as null. Other text is passed on as typed, and the
    // conversion is left to the field.
    auto suma = [](QLineEdit *e) { return e->text().trimmed().isEmpty() ? QVariant(0) : QVariant(e->text().trimmed()); };
    d[QStringLiteral("suma_datorata")].setValue(suma(DBEdit1));
    d[QStringLiteral("suma_deductibila")].setValue(suma(DBEdit2));
    d[QStringLiteral("suma_plata")].setValue(suma(DBEdit3));
    d[QStringLiteral("suma_recuperat")].setValue(suma(DBEdit16));
    d[QStringLiteral("val_nul")].setValue(DBCheckBox4->isChecked());
}

// Ends the edit of a row: `pastreaza` writes the boxes to the row and posts it, otherwise the row
// is cancelled. Either way ComutaEditare then reloads the row, so the boxes show what the table
// holds.
void Tfd100::salveazaRandul(bool pastreaza)
{
    incearca([&] {
        zv::data::DataSet &d = tabel();
        if (d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert) {
            if (pastreaza) {
                scrieRandul();
                d.post();
            } else {
                d.cancel();
            }
        }
    });
    ComutaEditare(false);
}

// Switches between browsing the grid and editing the panel, with exactly one of them enabled. The
// tabs are locked along with the grids, since a page change in mid-edit would make tabel() point
// at the other declaration.
void Tfd100::ComutaEditare(bool editare)
{
    m_editare = editare;
    panel->setEnabled(editare);
    pc1->tabBar()->setEnabled(!editare);
    dbg->setEnabled(!editare);
    dbg2->setEnabled(!editare);
    if (editare) {
        DBEdit1->setFocus();
        return;
    }
    grila()->setFocus();
    incearca([this] {
        zv::data::DataSet &d = tabel();
        if (d.isActive()) {
            // Normally salveazaRandul has already finished the row. One that is still open is
            // posted only if it was changed, because refresh needs a data set that is not being
            // edited.
            if (d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert) {
                if (d.isModified())
                    d.post();
                else
                    d.cancel();
            }
            d.refresh();
        }
    });
    afiseazaRandul();
}

// Raises the amount to pay to the minimum tax on row 06 of declaration 100. With 500 due and a
// minimum of 700, the amount to pay becomes 700; with 900 due it stays as typed. Text that is not
// a whole number in either box also leaves it unchanged.
void Tfd100::JvgShadow2ControlExit()
{
    if (!pagina100())
        return;
    bool okD = false, okE = false;
    const qlonglong datorata = DBEdit1->text().trimmed().toLongLong(&okD);
    const qlonglong deductibila = DBEdit2->text().trimmed().toLongLong(&okE);
    zv::data::DataSet &d = m_dm.td100;
    if (d.isActive() && !d.isEmpty() && d[QStringLiteral("rand")].asString().trimmed() == u"06" && okD && okE
        && datorata < deductibila)
        DBEdit3->setText(DBEdit2->text().trimmed());
}

// Gives the keyboard its meaning per widget. Returning true swallows the key, so that QDialog does
// not act on the same Enter or Esc; returning false leaves arrows and ordinary typing to the
// widget.
bool Tfd100::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == DBEdit2)
        JvgShadow2ControlExit();
    // Queued because Edit2Exit may show a message and pull the focus back, which should not happen
    // while the focus is still changing hands.
    if (event->type() == QEvent::FocusOut && watched == Edit2)
        QMetaObject::invokeMethod(this, &Tfd100::Edit2Exit, Qt::QueuedConnection);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter, esc = key == Qt::Key_Escape;
    if (watched == dbg || watched == dbg2) {
        if (esc) {
            close();
            return true;
        }
        if (enter) {
            incearca([this] {
                zv::data::DataSet &d = tabel();
                if (d.isActive() && !d.isEmpty()) {
                    // The edit is opened before the panel is unlocked: if it throws, the form
                    // simply stays in browse mode.
                    d.edit();
                    ComutaEditare(true);
                }
            });
            return true;
        }
        return false;
    }
    const QList<QLineEdit *> sume = {DBEdit1, DBEdit2, DBEdit3, DBEdit16};
    if (auto *e = qobject_cast<QLineEdit *>(watched); e && sume.contains(e)) {
        if (enter) {
            // Applied before the focus moves to the amount to pay, so the user lands on the
            // adjusted figure. The focus-out that follows repeats the same calculation with the
            // same result.
            if (e == DBEdit2)
                JvgShadow2ControlExit();
            QList<QWidget *> ordine = {DBEdit1, DBEdit2, DBEdit3, DBEdit16, DBCheckBox4};
            // Goes to the next enabled control after the current one. Read-only boxes count as
            // enabled, so the sequence is the same on each row and ends on the check box.
            for (qsizetype i = ordine.indexOf(e) + 1; i < ordine.size(); ++i)
                if (ordine[i]->isEnabled()) {
                    ordine[i]->setFocus();
                    break;
                }
            return true;
        }
        if (esc) {
            salveazaRandul(false);
            return true;
        }
        return false;
    }
    if (watched == DBCheckBox4) {
        // The check box is the last stop: Enter saves the whole row, Esc drops it. Space still
        // toggles the box, as that key is passed on.
        if (enter || esc) {
            salveazaRandul(enter);
            return true;
        }
        return false;
    }
    if (watched == DBLookupListBox1) {
        if (enter)
            j6Click();
        else if (key == Qt::Key_Insert)
            j7Click();
        else if (key == Qt::Key_Delete)
            j8Click();
        else if (esc)
            close();
        else
            return false;
        return true;
    }
    if (watched == Edit1 || watched == Edit2) {
        if (esc) {
            close();
            return true;
        }
        // Enter leads from the last number to the day and from the day to the generate button, the
        // two values that generareClick reads.
        if (enter) {
            (watched == Edit1 ? static_cast<QWidget *>(Edit2) : generare)->setFocus();
            return true;
        }
        return false;
    }
    if (qobject_cast<QPushButton *>(watched) && esc) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The lists -------------------------------------------------------------------------

void Tfd100::initializeaza(Formular formular)
{
    // The table follows the requested form, not the open page, so each button always rebuilds its
    // own declaration.
    zv::data::DataSet &d = formular == Formular::D100 ? static_cast<zv::data::DataSet &>(m_dm.td100) : m_dm.td102;
    incearca([&] {
        // A half-edited row is dropped, not posted, because the list it belongs to is about to be
        // initialised again.
        if (d.isActive() && (d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert))
            d.cancel();
        const auto c = firma();
        if (!c)
            return;
        rules::initializeazaSiDeschide(d, *c, formular, initializeazaListaD100);
        d.first();
    });
    afiseazaRandul();
}

void Tfd100::Button2Click() { initializeaza(Formular::D100); }
void Tfd100::Button1Click() { initializeaza(Formular::D102); }

// ---- Printing and saving the declaration -----------------------------------------------

void Tfd100::ListareDeclaratie(int kind)
{
    incearca([&] {
        const auto c = firma();
        const auto f = dateFirma();
        if (!c || !f)
            return;
        // CitesteDeclaratia is given only the company, not these data sets, so a row still being
        // edited would be missing from the print unless it is posted first.
        for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&m_dm.td100), static_cast<zv::data::DataSet *>(&m_dm.td102)})
            if (d->isActive() && (d->state() == zv::data::DataSetState::Edit || d->state() == zv::data::DataSetState::Insert))
                d->post();
        DeclaratiePredare p;
        // `kind` 1 prints declaration 100, 0 prints 102 and 2 the reductions. The last has no
        // rows: its only figure is the total typed in ve1.
        p.fel = kind == 1 ? FelDeclaratie::D100 : kind == 0 ? FelDeclaratie::D102 : FelDeclaratie::Diminuari;
        p.luna = m_dm.luna;
        p.an = m_dm.anul;
        if (kind == 2)
            p.diminuari = intreg(ve1);
        else
            p.randuri = CitesteDeclaratia(*c, kind == 1 ? Formular::D100 : Formular::D102);
        const ParametriiDeclaratiei parametrii = CitesteParametrii(*c);
        p.neplatitorTva = parametrii.neplatitorTva;
        p.evidentaCuControl = parametrii.evidentaPlataCuControl;
        const auto semnatar = Semnatar(*c);
        p.semnatarNume = semnatar.first;
        p.semnatarFunctie = semnatar.second;
        QString error;
        // The three kinds go to the same program under the same file name; the contents tell them
        // apart. A successful start gives no message, and only a missing program or a file error
        // is reported.
        const StareTiparire s = tipareste(QStringLiteral("obligform"), {},
                                          {{QStringLiteral("decl100.txt"), TextFisier(LiniiDecl100(*f, p))}}, &error);
        if (s == StareTiparire::LipsaProgram)
            zv::ui::showMessage(MesajLipsaProgram);
        else if (s == StareTiparire::EroareFisiere)
            zv::ui::showError(error);
    });
}

void Tfd100::SalvareDeclaratie(int tip)
{
    incearca([&] {
        const auto c = firma();
        const auto f = dateFirma();
        if (!c || !f)
            return;
        const Formular formular = tip == 1 ? Formular::D100 : Formular::D102;
        // Only declaration 100 carries the reductions, so for 102 the box is not even converted
        // and bad text in it cannot stop the save.
        const qint64 reduceri = formular == Formular::D100 ? intreg(ve1) : 0;
        const QString nume = NumeFisierDeclaratie(formular, m_dm.luna, m_dm.anul, f->cui);
        if (tabel().isActive() && tabel().state() != zv::data::DataSetState::Browse)
            tabel().post();
        // The contents are complete before the folder is asked for, so a failed read shows its
        // error at once instead of after the user has picked a place.
        const QByteArray bytes =
            TextFisier(LiniiDeclaratie(formular, f->cui, m_dm.luna, m_dm.anul, CitesteDeclaratia(*c, formular), reduceri));
        const QString folder = bffd1();
        if (folder.isEmpty())
            return;
        // SalveazaFisier reports through its text: empty means saved, anything else is the reason
        // shown to the user.
        const QString error = SalveazaFisier(folder, nume, bytes);
        if (!error.isEmpty())
            zv::ui::messageBoxes().show(
                {zv::ui::MsgType::Error, QStringLiteral("Eroare"), QStringLiteral("Eroare la salvarea declaratiei !!!\n") + error});
        else
            zv::ui::showMessage(QStringLiteral("Declaratia a fost salvata in fisierul ") +
                                QDir::toNativeSeparators(QDir(folder).filePath(nume)));
    });
}

// ---- Payment orders and deposit slips --------------------------------------------------

void Tfd100::generareClick()
{
    incearca([this] {
        if (m_dm.td100.isActive() && m_dm.td100.state() != zv::data::DataSetState::Browse)
            m_dm.td100.post();
        // Both numbers are converted before any order is generated, so bad text in either box
        // stops the action with nothing created.
        const int ultimul = intreg(Edit1);
        const int zi = intreg(Edit2);
        const auto c = firma();
        if (!c)
            return;
        std::optional<Trezorerie> trez;
        if (DBLookupComboBox1->currentIndex() >= 0) {
            // The positions match the list stored by FormShow: id, code, name. With no treasury
            // selected, `trez` stays empty and the rule decides without it.
            const QVariantList t = DBLookupComboBox1->currentData().toList();
            trez = Trezorerie{t.value(0).toLongLong(), t.value(1).toInt(), t.value(2).toString()};
        }
        const int numar = rules::genereazaOrdinelePlata(m_dm.topeuri, *c, ultimul, zi, trez);
        // The rule returns the last number it used, which becomes the starting point for the next
        // run.
        Edit1->setText(QString::number(numar));
        // With 12 as the last number, a result of 12 means nothing was generated, 13 means the
        // single order 13, and 15 means orders 13 - 15.
        if (numar == ultimul)
            zv::ui::showMessage(QStringLiteral("Nu s-a generat niciun ordin de plata: declaratiile 100 si 102 nu au "
                                               "nicio \"Suma de plata\" pentru luna %1/%2.")
                                    .arg(m_dm.luna)
                                    .arg(m_dm.anul));
        else if (numar == ultimul + 1)
            zv::ui::showMessage(QStringLiteral("A fost generat ordinul de plata nr. %1.").arg(numar));
        else
            zv::ui::showMessage(QStringLiteral("Au fost generate ordinele de plata nr. %1 - %2.").arg(ultimul + 1).arg(numar));
    });
}

void Tfd100::j6Click()
{
    if (!m_dm.topeuri.isActive() || m_dm.topeuri.isEmpty())
        return;
    // The editor opens only if the row could be put into edit; otherwise the error has already
    // been shown.
    if (incearca([this] { m_dm.topeuri.edit(); }))
        fOpeuri->exec();
}

void Tfd100::j7Click()
{
    if (!incearca([this] {
            // The boxes are read before append, so a conversion error does not leave an empty new
            // row behind.
            const int ultimul = intreg(Edit1);
            const int zi = intreg(Edit2);
            m_dm.topeuri.append();
            // The new order takes the next number: after 12 it is "13". The month and year set
            // below also make the row match the filter, without which it would not belong to the
            // visible list.
            m_dm.topeuri[QStringLiteral("numar")].setValue(QString::number(ultimul + 1));
            m_dm.topeuri[QStringLiteral("zi")].setValue(zi);
            m_dm.topeuri[QStringLiteral("luna")].setValue(m_dm.luna);
            m_dm.topeuri[QStringLiteral("an")].setValue(m_dm.anul);
        }))
        return;
    fOpeuri->exec();
}

void Tfd100::j8Click()
{
    if (!m_dm.topeuri.isActive() || m_dm.topeuri.isEmpty())
        return;
    auto intreaba = [](const QString &text) {
        return zv::ui::confirmDeletion(text, zv::ui::MsgType::Confirmation, QStringLiteral("ATENTIE!"));
    };
    // Two questions in a row, and the second is asked only if the first was accepted. A refusal at
    // either one leaves the row untouched.
    if (!intreaba(QStringLiteral("Doriti stergerea inregistrarii curente?")) || !intreaba(QStringLiteral("SIGUR ?")))
        return;
    incearca([this] {
        m_dm.topeuri.remove();
        m_dm.topeuri.refresh();
    });
}

void Tfd100::Edit2Exit()
{
    bool ok = false;
    Edit2->text().trimmed().toInt(&ok);
    // The box also loses the focus when the form closes; by the time this queued call runs the
    // form is hidden, and no message should appear then.
    if (!ok && isVisible()) {
        zv::ui::showMessage(QStringLiteral("Introduceti doar valori intregi!"));
        Edit2->setFocus();
    }
}

// Prints the current row as a deposit slip (`foaie`) or as a payment order. Without company data
// it returns before the row is touched.
void Tfd100::listeazaPlata(bool foaie)
{
    zv::data::DataSet &op = m_dm.topeuri;
    if (!op.isActive() || op.isEmpty())
        return;
    incearca([&] {
        const auto f = dateFirma();
        if (!f)
            return;
        // The kind of document is recorded in the row and posted before printing starts, so the
        // mark remains even if the print program cannot be started.
        op.edit();
        op[QStringLiteral("fv")].setValue(foaie);
        op.post();
        OrdinPlata o;
        o.numar = op[QStringLiteral("numar")].asString();
        o.suma = op[QStringLiteral("suma")].asDecimal();
        o.beneficiar = op[QStringLiteral("beneficiar")].asString();
        o.iban = op[QStringLiteral("iban")].asString();
        o.bic = op[QStringLiteral("bic")].asString();
        o.banca = op[QStringLiteral("banca")].asString();
        o.explicatie = op[QStringLiteral("explicatie")].asString();
        o.zi = op[QStringLiteral("zi")].asInteger();
        o.luna = op[QStringLiteral("luna")].asInteger();
        o.an = op[QStringLiteral("an")].asInteger();
        // Each kind has its own check box for a single copy; the choice reaches the program as its
        // only argument, "1" or "0".
        const bool una = (foaie ? exfv : exop)->isChecked();
        QString error;
        const StareTiparire s =
            foaie ? tipareste(QStringLiteral("depositslip"), {una ? QStringLiteral("1") : QStringLiteral("0")},
                              {{QStringLiteral("fv.txt"), TextFisier(LiniiFv(*f, o))}}, &error)
                  : tipareste(QStringLiteral("payorder"), {una ? QStringLiteral("1") : QStringLiteral("0")},
                              {{QStringLiteral("op.txt"), TextFisier(LiniiOp(*f, o))}}, &error);
        if (s == StareTiparire::LipsaProgram)
            zv::ui::showMessage(MesajLipsaProgram);
        else if (s == StareTiparire::EroareFisiere)
            zv::ui::showError(error);
    });
}

void Tfd100::JvXPButton3Click() { listeazaPlata(false); }
void Tfd100::JvXPButton4Click() { listeazaPlata(true); }

void Tfd100::JvXPButton9Click()
{
    incearca([this] {
        const auto c = firma();
        const auto f = dateFirma();
        if (!c || !f)
            return;
        // The proposed date is worked out from the open month, the company's liquidation settings
        // and today's date; the user can still change it in the dialog.
        fSelData->preseteaza(DataImplicitaBorderou(m_dm.luna, m_dm.anul, f->lichidareainluna, f->ziualichidarii,
                                                   QDate::currentDate()));
        if (fSelData->exec() != QDialog::Accepted)
            return;
        const QDate zi = fSelData->data();
        // The same report object is refilled for each listing and stays owned by this form, so the
        // preview only borrows it.
        m_borderou->umple(*f, zi, PlatileZilei(*c, zi));
        arataRaport(*m_borderou);
    });
}

int ArataDeclaratia(Tfd100 &screen) { return screen.exec(); }

} // namespace zv::budget
