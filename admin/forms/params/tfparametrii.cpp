/*
 * Edits the payroll parameters of the working month, one row of `tParametrii`, through fields
 * bound to it by edit(). showEvent() finds or appends that row, leaves it open for editing and
 * picks the extra page that suits the installation. The CAEN code is either chosen from the
 * nomenclature or, when that is empty, typed; typed text lives in `m_caenTastat` and in the combo
 * box until "De acord", so code that refreshes the controls has to put it back. "De acord" checks
 * the code and posts the row, while closing in another way cancels it.
 */
#include "tfparametrii.h"

#include "parametriimpliciti.h"

#include <cifrelege.h>
#include <programpaths.h>
#include <reported.h>
#include <semnatari.h>

#include <coduricaen.h>
#include <inifile.h>
#include <udm.h>

#include <databinder.h>
#include <dataset.h>
#include <dataseterror.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>

namespace zv::admin {

using zv::core::reported;

using zv::rtl::Decimal;

// Gives a page number counted from 1, while the stacked widget counts from 0. `tolvina` wins over
// the salary type: with it set, type 2 still gives page 4. Without it, types 2 and 3 give their
// own page and any other type gives page 1.
int parametriPage(bool tolvina, int tipSalarizare)
{
    if (tolvina)
        return 4;
    return tipSalarizare == 2 ? 2 : tipSalarizare == 3 ? 3 : 1;
}

// Zero counts as usual, like the two known rates: 0, 0.25 and 0.75 give false, 0.5 gives true.
bool itmCommissionUnusual(const Decimal &procent)
{
    return procent != Decimal(0) && procent != Decimal::fromString(u"0.75") && procent != Decimal::fromString(u"0.25");
}

TfParametrii::TfParametrii(Tdm &dm, ParametriiServices services, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_services(std::move(services)), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fParametrii"));
    setWindowTitle(QStringLiteral("Parametrii aplicatiei"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    int n = 0;
    // Puts caption and control side by side, two pairs to a row, and advances `n`. For n = 5 the
    // label goes to row 2, column 2 and the control to column 3. Because `n` counts the pairs, it
    // also tells the check boxes below where the grid ends.
    const auto place = [&](const QString &caption, QWidget *w) {
        const int row = n / 2, column = (n % 2) * 2;
        auto *label = new QLabel(caption, this);
        label->setWordWrap(true);
        grid->addWidget(label, row, column);
        grid->addWidget(w, row, column + 1);
        ++n;
    };
    // The field is kept in a member because showEvent() gives it the focus. In the calls below, a
    // second argument of false makes a field read-only.
    zile = edit(QStringLiteral("zilelucratoare"));
    place(QStringLiteral("Zile lucratoare"), zile);
    place(QStringLiteral("Numar zile pentru avans"), edit(QStringLiteral("zileavans")));
    place(QStringLiteral("Salariul minim"), edit(QStringLiteral("salminim"), false));
    place(QStringLiteral("Salariul mediu"), edit(QStringLiteral("salmediu"), false));
    place(QStringLiteral("Somaj - procent pentru angajator"), edit(QStringLiteral("procentsomajangajator"), false));
    place(QStringLiteral("Somaj - procent pentru angajat"), edit(QStringLiteral("procentsomajangajat"), false));
    place(QStringLiteral("CAS angajator - conditii normale"), edit(QStringLiteral("procentcasangajator"), false));
    place(QStringLiteral("CAS angajator - conditii deosebite"), edit(QStringLiteral("procentcasgrupa2"), false));
    place(QStringLiteral("CAS angajator - conditii speciale"), edit(QStringLiteral("procentcasgrupa1"), false));
    place(QStringLiteral("CAS - procent pentru angajat"), edit(QStringLiteral("procentcasangajat"), false));
    place(QStringLiteral("CASS - procent pentru angajator"), edit(QStringLiteral("procentcassangajator"), false));
    place(QStringLiteral("CASS - procent pentru angajat"), edit(QStringLiteral("procentcassangajat"), false));
    place(QStringLiteral("Procent calcul impozit pe salarii"), edit(QStringLiteral("procentimpozit"), false));
    caen = new QComboBox(this);
    caen->installEventFilter(this);
    m_binder->bindLookup(caen, &dm.sParametrii, QStringLiteral("caen"), &dm.sCaen, QStringLiteral("caen"), QStringLiteral("caen"));
    // Another field typed after the code shows the row's controls again, the list of codes with
    // them: a typed code is put back (it is stored at "De acord").
    connect(&dm.sParametrii, &zv::data::DataSource::recordChanged, this, [this] {
        if (caen->isEditable())
            caen->setEditText(m_caenTastat);
    });
    place(QStringLiteral("Cod C.A.E.N."), caen);
    place(QStringLiteral("Procent F.A.M.B.P"), edit(QStringLiteral("procentfambp")));
    place(QStringLiteral("Procent C.C.I."), edit(QStringLiteral("procentcci"), false));
    place(QStringLiteral("Procent calcul Fond Garantare"), edit(QStringLiteral("procentgarantare")));
    place(QStringLiteral("Procent calcul contributie I.T.M."), edit(QStringLiteral("procentcomisionitm")));
    place(QStringLiteral("Cuantum deducere personala de baza"), edit(QStringLiteral("deducerepersonala"), false));
    place(QStringLiteral("Procent pentru calculul orelor de noapte"), edit(QStringLiteral("procentoranoapte")));
    place(QStringLiteral("Procent calcul ore suplimentare 1"), edit(QStringLiteral("procentoresup1")));
    place(QStringLiteral("Procent calcul ore suplimentare 2"), edit(QStringLiteral("procentoresup2")));
    place(QStringLiteral("Procent calcul ore lucrate sambata/dumnica"), edit(QStringLiteral("procentoresd")));
    place(QStringLiteral("Procent pentru calculul orelor stop de productie"), edit(QStringLiteral("procentorastop")));
    place(QStringLiteral("Valoarea orei stop de productie"), edit(QStringLiteral("valoareorastop")));
    place(QStringLiteral("Norma medie a lunii in ore"), edit(QStringLiteral("normamedie")));
    place(QStringLiteral("Numar ore/zi minim lucrate pentru un tichet"), edit(QStringLiteral("oreminimtichet")));
    place(QStringLiteral("Valoare tichet net"), edit(QStringLiteral("tichetnet")));
    place(QStringLiteral("Valoare tichet brut"), edit(QStringLiteral("tichetbrut")));
    place(QStringLiteral("Salariul minim pentru compensare unitati bugetare"), edit(QStringLiteral("salminimc")));
    const struct {
        const char *caption, *field;
    } boxes[] = {
        {"NU platesc fond suplimentar pentru pers. cu handicap", "farahandicapati"},
        {"NU platesc CCI pentru colaboratori", "ccifaracolaboratori"},
        {"NU platesc contrib. unitatii la sanatate pentru colaboratori", "sanatatefaracodcivil"},
        {"Cota de sanatate pentru ajutor social 6,5%", "sanatate_sase_virgula_cinci"},
    };
    // The loop variable must stay a reference, since the box's index comes from its address within
    // the array. Thirty pairs fill rows 0 to 14, so the boxes start in row 16. The last one, index
    // 3, goes to row 17, column 2, spanning two columns.
    for (const auto &b : boxes) {
        auto *box = new QCheckBox(QString::fromLatin1(b.caption), this);
        m_binder->bind(box, &dm.sParametrii, QString::fromLatin1(b.field));
        grid->addWidget(box, n / 2 + 1 + int(&b - boxes) / 2, (int(&b - boxes) % 2) * 2, 1, 2);
    }

    pages = new QStackedWidget(this);
    // Page 1 is empty on purpose: the salary types without extra fields still need a page to show.
    pages->addWidget(new QWidget(pages));
    // edit() creates its fields as children of the dialog, so each is moved to the page, which
    // then shows, hides and disables it. The pages must be added in the order that parametriPage()
    // numbers them: the guard percentages are 2, the consultant values 3 and the piecework values
    // 4.
    const auto pageOf = [&](std::initializer_list<std::pair<const char *, const char *>> fields) {
        auto *w = new QWidget(pages);
        auto *form = new QFormLayout(w);
        for (const auto &[caption, field] : fields) {
            QLineEdit *e = edit(QString::fromLatin1(field));
            e->setParent(w);
            form->addRow(QString::fromLatin1(caption), e);
        }
        pages->addWidget(w);
    };
    pageOf({{"Procent ore garda 1 (in timpul saptamanii)", "procgarda1"}, {"Procent ore garda 2 (in zilele libere)", "procgarda2"}});
    pageOf({{"Valoarea referinta profesor consultant", "referintaconsultant"},
            {"Valoarea referinta calcul indemnizatie conducere", "referintaconducere"}});
    pageOf({{"Valoare minut acord", "valoare_minut_acord"}, {"Prag minim randament", "prag_randament"}});
    outer->addWidget(pages);

    auto *buttons = new QHBoxLayout;
    JvXPButton4 = new QPushButton(QStringLiteral("&Valori implicite"), this);
    JvXPButton1 = new QPushButton(QStringLiteral("&Semnaturi pe state"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Responsabil declaratii"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("&De acord"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    // Keeps the dialog from pressing one of the buttons when Enter is meant to move between
    // fields.
    for (QPushButton *b : {JvXPButton4, JvXPButton1, JvXPButton2, JvXPButton3, j4}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Enter on these four moves the focus on, as it does in the fields. "Inchide" has no filter.
    for (QPushButton *b : {JvXPButton4, JvXPButton1, JvXPButton2, JvXPButton3})
        b->installEventFilter(this);
    outer->addLayout(buttons);
    connect(JvXPButton4, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton4Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton3Click(); }); });
    connect(j4, &QPushButton::clicked, this, [this] { j4Click(); });
}

// Creates one field bound to a column of the month's row, with the column name as object name. The
// event filter gives it the Enter, Esc and F2 keys. The layout is left to the caller.
QLineEdit *TfParametrii::edit(const QString &field, bool editable)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(field);
    e->setReadOnly(!editable);
    e->installEventFilter(this);
    m_binder->bind(e, &m_dm.sParametrii, field);
    return e;
}

int TfParametrii::page() const
{
    return pages->currentIndex() + 1;
}

void TfParametrii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reported([this] {
        zv::data::DataSet &t = m_dm.tParametrii;
        // The row is left in Edit or Insert state for the whole time the dialog is shown;
        // JvXPButton3Click() posts it and j4Click() cancels it. A month without a row gets a new
        // one with both key fields set.
        if (t.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul})) {
            t.edit();
        } else {
            t.append();
            t[QStringLiteral("luna")].setValue(m_dm.luna);
            t[QStringLiteral("anul")].setValue(m_dm.anul);
        }
        // The refresh comes first because it shows the row's values again; arataCaen() then
        // settles whether the code is chosen or typed.
        m_binder->refreshAll();
        arataCaen();
        // The defaults are offered freely just while the minimum salary is still zero, as in a
        // month not yet filled in. F2 enables the button for other months.
        JvXPButton4->setEnabled(t[QStringLiteral("salminim")].asDecimal() == Decimal(0));
        const int p = parametriPage(m_dm.tolvina, t[QStringLiteral("tipsalarizare")].asString().toInt());
        // Turns the page number into the index from 0. The loop below enables this page alone.
        pages->setCurrentIndex(p - 1);
        for (int i = 0; i < pages->count(); ++i)
            pages->widget(i)->setEnabled(i == p - 1);
    });
    zile->setFocus();
}

// Enter steps through the form instead of pressing buttons, and on the CAEN combo box it also
// looks up the work-accident rate. Keys handled here return true, so the widget and the dialog do
// not act on them a second time.
bool TfParametrii::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == caen) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                reported([this] {
                    const QString cod = caen->currentText().trimmed();
                    // A rate found for the code and the working month replaces `procentfambp` at
                    // once. If none is found but the code is one that can be declared, the rate
                    // already in the row stays and the user is told to check it. Any other code
                    // passes without a message, since the check comes at save.
                    if (const std::optional<Decimal> tarif = tarifRiscClasa(m_dm.db, cifreLege(), cod, m_dm.anul, m_dm.luna))
                        m_dm.tParametrii[QStringLiteral("procentfambp")].setValue(*tarif);
                    else if (zv::core::CodCaenDeclarabil(cod))
                        // a class whose rate the list does not know: the clerk is told to check it
                        zv::ui::showMessage(zv::core::AvertismentTarifRisc(
                            cod, std::nullopt, m_dm.tParametrii[QStringLiteral("procentfambp")].asDecimal()));
                    // The refresh and arataCaen() show the code stored in the row, so the typed
                    // text is taken before them and put back after.
                    const QString tastat = caen->currentText();
                    m_binder->refreshAll();
                    arataCaen();
                    if (caen->isEditable())
                        caen->setEditText(tastat);
                });
                focusNextChild();
                return true;
            }
            if (key == Qt::Key_Escape) {
                j4Click();
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            j4Click();
            return true;
        }
        // Lets the user load the defaults over a month that already has values.
        if (key == Qt::Key_F2) {
            JvXPButton4->setEnabled(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Drops the changes of an open row and closes. A row in Browse state has nothing to cancel.
void TfParametrii::j4Click()
{
    reported([this] {
        const zv::data::DataSetState s = m_dm.tParametrii.state();
        if (s == zv::data::DataSetState::Edit || s == zv::data::DataSetState::Insert)
            m_dm.tParametrii.cancel();
    });
    // The base version is named explicitly because reject() of this class calls j4Click(), and a
    // plain reject() here would recurse without end.
    QDialog::reject();
}

// Esc and the close box come through here, so they cancel the row just as the button does.
void TfParametrii::reject()
{
    j4Click();
}

// Switches the combo box between choosing and typing, then, when typing, loads the stored code
// into both the box and `m_caenTastat`. What was typed before is lost at this point, so a caller
// that needs it must save it first.
void TfParametrii::arataCaen()
{
    // With an empty nomenclature the code is typed: four digits, checked at save.
    const bool tastat = !m_dm.tCaen.isActive() || m_dm.tCaen.isEmpty();
    // The setup runs just when the mode changes. Leaving the editable mode deletes the line edit
    // together with its connection, so the validator and the connection are made anew on each
    // return to it, and repeated calls do not pile them up.
    if (caen->isEditable() != tastat) {
        caen->setEditable(tastat);
        if (tastat) {
            // Allows up to four digits with blanks around them, so that unfinished input such as
            // "62" can be typed. Whether the code is complete is decided in JvXPButton3Click().
            caen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*\\d{0,4}\\s*")), caen));
            caen->setInsertPolicy(QComboBox::NoInsert);
            // textEdited is emitted for the user's typing but not for setEditText(), so putting a
            // text back does not change the remembered one.
            connect(caen->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { m_caenTastat = t; });
        }
    }
    if (tastat) {
        const zv::data::DataSet &t = m_dm.tParametrii;
        // A dataset that is closed or has no row gives an empty code instead of a read from a
        // missing record.
        m_caenTastat = t.isActive() && !t.isEmpty() ? t[QStringLiteral("caen")].asString().trimmed() : QString();
        caen->setEditText(m_caenTastat);
    }
}

// Saves and closes. The typed code is checked before anything is written, so a refused code leaves
// the row open and the dialog on screen. If post() throws, accept() is not reached either.
void TfParametrii::JvXPButton3Click()
{
    zv::data::DataSet &t = m_dm.tParametrii;
    if (caen->isEditable()) {
        const QString cod = caen->currentText().trimmed();
        // An empty code is allowed and is stored as null. A code that is not empty must pass the
        // same test that the rate lookup uses.
        if (!cod.isEmpty() && !zv::core::CodCaenDeclarabil(cod)) {
            zv::ui::showMessage(QStringLiteral("Cod C.A.E.N.: %1 nu este o clasa CAEN rev. 2 (patru cifre) pe care o "
                                               "primeste declaratia 112.").arg(cod));
            caen->setFocus();
            return;
        }
        // The row can be in Browse state by now, and a value can be set just on a row open for
        // editing.
        if (t.state() == zv::data::DataSetState::Browse)
            t.edit();
        t[QStringLiteral("caen")].setValue(cod.isEmpty() ? QVariant() : QVariant(cod));
    }
    t.post();
    rules::redeschideParametrii(m_dm);
    // This is a notice and not a check: the row has already been posted, and the dialog closes
    // whatever the rate is.
    if (itmCommissionUnusual(t[QStringLiteral("procentcomisionitm")].asDecimal()))
        zv::ui::showMessage(QStringLiteral("Procent comision I.T.M. diferit de 0,75 si de 0,25!!!"));
    accept();
}

// The schema name may be kept with a trailing dot, ready to stand before a table name. CifreLege
// gets it without the dot: "firma." becomes "firma".
zv::core::CifreLege TfParametrii::cifreLege() const
{
    return zv::core::CifreLege::citeste(m_dm.db, m_dm.schema.endsWith(QLatin1Char('.')) ? m_dm.schema.chopped(1) : m_dm.schema);
}

// Loads the default parameters into the month's row, then sets the work-accident rate from the
// CAEN code. During an import it works without the confirmation and without the missing-rate
// warning. Without a callback for it, no import is assumed.
void TfParametrii::JvXPButton4Click()
{
    const bool import = m_services.importRunning && m_services.importRunning();
    if (!import && zv::ui::messageDlg(QStringLiteral("Doriti incarcarea valorilor implicite?"), zv::ui::MsgType::Confirmation,
                                      zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return;
    // Both app.ini and update.xml are looked for in the program's folder, or in the current
    // directory when no folder is set.
    const QString folder = m_dm.folder().isEmpty() ? QDir::currentPath() : m_dm.folder();
    const IniFile ini(QDir(folder).filePath(QStringLiteral("app.ini")));
    const QString schema = m_dm.schema.endsWith(QLatin1Char('.')) ? m_dm.schema.chopped(1) : m_dm.schema;
    const ParameterValues values = defaultParameters(&ini, zv::core::CifreLege::citeste(m_dm.db, schema), m_dm.anul, m_dm.luna,
                                                     calendarWorkingDays(m_dm.db, m_dm.anul, m_dm.luna));
    // An update.xml in that folder wins over the one from defaultFile(). A false result is
    // reported to the user but does not end the method: the row is still reopened and the rate
    // still looked up.
    if (!storeDefaultParameters(m_dm.tParametrii, m_dm.db, values, paramsScript(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("update.xml")))
                                                                        ? QDir(folder).filePath(QStringLiteral("update.xml"))
                                                                        : zv::rtl::defaultFile(QStringLiteral("update.xml"))),
                                schema))
        zv::ui::showMessage(QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!"));
    zv::data::DataSet &t = m_dm.tParametrii;
    rules::redeschideParametrii(m_dm);
    // Reopening ends the earlier edit, so the row is opened again for the user to go on. An import
    // stays in Browse state unless a rate has to be written below.
    if (!import)
        t.edit();
    // the work-accident rate of the company's CAEN class, where the list knows it; else the
    // clerk is told which rate to check
    QString cod = caen->isEditable() ? m_caenTastat.trimmed() : QString();
    // A code still being typed wins over the stored one, because it reaches the row just at "De
    // acord".
    if (cod.isEmpty())
        cod = t[QStringLiteral("caen")].asString().trimmed();
    if (const std::optional<Decimal> tarif = tarifRiscClasa(m_dm.db, cifreLege(), cod, m_dm.anul, m_dm.luna)) {
        // Needed for the import, where the row was not put into Edit state above. The rate is set
        // in the open row; nothing here posts it.
        if (t.state() == zv::data::DataSetState::Browse)
            t.edit();
        t[QStringLiteral("procentfambp")].setValue(*tarif);
    } else if (!import && !cod.isEmpty()) {
        zv::ui::showMessage(zv::core::AvertismentTarifRisc(cod, std::nullopt, t[QStringLiteral("procentfambp")].asDecimal()));
    }
    // The row was changed from code, so the controls are brought up to date at the end, once the
    // rate is in it too.
    m_binder->refreshAll();
}

// Shows the signatories of one section: the employees are filtered to the chosen section while the
// window is open. `tipLista` is handed on to the window unchanged. With `cleanUp`, orphan
// signatories are removed first, provided a company is known.
void TfParametrii::signatories(int tipLista, bool cleanUp)
{
    if (cleanUp) {
        if (const std::optional<zv::core::Company> company = m_dm.company())
            removeOrphanSignatories(*company);
    }
    zv::data::DataSet &employees = m_dm.tPersonal;
    // the signatories' window writes the month's row, which shows the stored code again: a code
    // typed meanwhile is kept for "De acord"
    const QString tastat = caen->isEditable() ? caen->currentText() : QString();
    // Puts the shared employees dataset back to unfiltered and restores the typed code. It must
    // run on each way out, since other forms would otherwise see just the one section.
    const auto unfilter = [this, &employees, &tastat] {
        employees.setFiltered(false);
        employees.setFilter(QString());
        if (caen->isEditable())
            caen->setEditText(tastat);
    };
    try {
        // No selector or no choice gives an empty result, and then neither the filter nor the
        // window is used. For section 7 the filter reads idsectie = '7'.
        const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
        if (section) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
            employees.setFiltered(true);
            if (m_services.showSignatories)
                m_services.showSignatories(tipLista);
        }
    } catch (...) {
        unfilter();
        // The exception is passed on after the clean-up, so that the reported() call around the
        // button handler receives it.
        throw;
    }
    unfilter();
}

// The signatures on the payrolls use list type 0 and clear orphan signatories first.
void TfParametrii::JvXPButton1Click()
{
    signatories(0, true);
}

// The person responsible for the declarations uses list type 1, and orphan signatories are left
// alone.
void TfParametrii::JvXPButton2Click()
{
    signatories(1, false);
}

} // namespace zv::admin
