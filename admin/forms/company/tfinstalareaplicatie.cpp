/*
 * Edits a company's identity row (tMonitor) together with the open month's parameters row
 * (tParametrii): both go into edit when the form shows, both are handed to one save, and both are
 * cancelled by reject. The constructor binds most fields through the DataBinder; the four lists
 * that store codes, and a typed county, are moved by hand between widget and row. showEvent
 * locates the rows before it edits them and fills the widgets last. jvx3Click saves and then
 * publishes the new name, month and year in Tdm.
 */
#include "tfinstalareaplicatie.h"

#include "datesocietate.h"

#include <atentie.h>

#include <reported.h>
#include <define.h>
#include <numefirma.h>
#include <udm.h>

#include <databinder.h>
#include <dataset.h>
#include <dataseterror.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zv::admin {

using zv::core::reported;

// The fields are created in the order they are placed, and focusNextChild follows the order of
// creation, so moving a block changes where Enter goes as well as the layout.
TfInstalareAplicatie::TfInstalareAplicatie(Tdm &dm, InstalareServices services, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_services(std::move(services)), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fInstalareAplicatie"));
    setWindowTitle(QStringLiteral("Instalare Aplicatie"));
    auto *grid = new QGridLayout(this);
    int row = 0, column = 0;
    // Puts a label and its field in the next pair of cells, three pairs to a row: the fifth field
    // lands in row 1, columns 2 and 3. The event filter installed here gives the field its Enter
    // handling, which a widget added to the grid directly would lack.
    const auto place = [&](const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(w);  // the field's name in the refusals of what is typed
        grid->addWidget(label, row, column * 2);
        grid->addWidget(w, row, column * 2 + 1);
        w->installEventFilter(this);
        if (++column == 3)
            column = 0, ++row;
    };
    DBEdit1 = edit(QStringLiteral("numefirma"), false, true, 50);
    place(QStringLiteral("Nume firma"), DBEdit1);
    prefix = new QComboBox(this);
    prefix->addItems(zv::core::PrefixeFirma());
    // "Altele" has to stay the last entry: showCombos and the handler of the choice both treat the
    // last index as code 0 and the others as position plus one.
    prefix->addItem(QStringLiteral("Altele"));
    place(QStringLiteral("Tip"), prefix);
    sufix = new QComboBox(this);
    sufix->addItems(zv::core::SufixeFirma());
    sufix->addItem(QStringLiteral("Altele"));
    place(QStringLiteral("Forma de proprietate:"), sufix);
    JvDBMaskEdit2 = edit(QStringLiteral("cui"), false, false, 13);
    // Digits and spaces only, so a country prefix such as RO cannot be typed; the spaces are why
    // eventFilter trims the text before checking it.
    JvDBMaskEdit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,13}")), JvDBMaskEdit2));
    place(QStringLiteral("C.U.I./C.N.P.A."), JvDBMaskEdit2);
    place(QStringLiteral("Cod ITM"), edit(QStringLiteral("coditm"), false, false, 20));
    place(QStringLiteral("Nr. Reg. Com."), edit(QStringLiteral("registrucomertului"), false, true, 25));
    auto *judet = new QComboBox(this);
    // showCounty and jvx3Click find the list by this name, as no member points to it.
    judet->setObjectName(QStringLiteral("judet"));
    m_binder->bindLookup(judet, &dm.sMonitor, QStringLiteral("judet"), &dm.sJudete, QStringLiteral("nume"), QStringLiteral("nume"));
    place(QStringLiteral("Judet"), judet);
    tara = new QComboBox(this);
    // The code travels as item data, which showCombos searches and the choice writes back, so the
    // order of the countries is free except that the first one is shown for an unknown code.
    for (const Country &c : countries())
        tara->addItem(QString::fromLatin1(c.label), QString::fromLatin1(c.code));
    place(QStringLiteral("Tara"), tara);
    const struct {
        const char *caption, *field;
        int length;
    } texts[] = {
        {"Localitate", "localitate", 25}, {"Sector", "sector", 1},         {"Cod postal", "codpostal", 25},
        {"Strada", "strada", 25},         {"Nr", "nr", 25},                 {"Bloc", "bloc", 10},
        {"Scara", "scara", 10},           {"Etaj", "etaj", 5},              {"Apartament", "apartament", 3},
        {"Telefon", "telefon", 25},       {"e-mail", "email", 25},          {"Director general", "directorgeneral", 50},
        {"Contabil sef", "contabilsef", 50},
        {"Banca", "b1", 30}, {"Filiala", "f1", 30}, {"Contul", "c1", 24},
        {"Banca 2", "b2", 30}, {"Filiala 2", "f2", 30}, {"Contul 2", "c2", 24},
        {"Banca 3", "b3", 30}, {"Filiala 3", "f3", 30}, {"Contul 3", "c3", 24},
        {"Ziua lichidarii", "ziualichidarii", 2},
    };
    for (const auto &t : texts) {
        QLineEdit *e = edit(QString::fromLatin1(t.field), false, false, t.length);
        // A 7, 8 or 9 is refused as it is typed; the field may still be left blank.
        if (QLatin1String(t.field) == QLatin1String("sector"))
            e->setValidator(new QIntValidator(0, 6, e));
        place(QString::fromLatin1(t.caption), e);
    }
    auto *inLuna = new QCheckBox(QStringLiteral("lichidarea in luna curenta"), this);
    m_binder->bind(inLuna, &dm.sMonitor, QStringLiteral("lichidareainluna"));
    place(QString(), inLuna);
    DBEdit18 = edit(QStringLiteral("luna"), false, false, 2);
    place(QStringLiteral("Luna de lucru"), DBEdit18);
    DBEdit19 = edit(QStringLiteral("anul"), false, false, 4);
    place(QStringLiteral("Anul de lucru"), DBEdit19);
    place(QStringLiteral("Pagina web"), edit(QStringLiteral("site"), true, false, 100));
    place(QStringLiteral("Capital social"), edit(QStringLiteral("capital"), true));
    tipSalarizare = new QComboBox(this);
    for (const SalaryType &s : salaryTypes())
        tipSalarizare->addItem(QString::fromLatin1(s.label), s.code);
    place(QStringLiteral("Tip salarizare"), tipSalarizare);
    auto *tva = new QCheckBox(QStringLiteral("neplatitor TVA"), this);
    m_binder->bind(tva, &dm.sParametrii, QStringLiteral("neplatitor_tva"));
    place(QString(), tva);

    jvx3 = new QPushButton(QStringLiteral("&De acord"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    Sigla = new QPushButton(QStringLiteral("Sigla"), this);
    // Without auto-default, Enter does not press these buttons; saving by Enter goes through the
    // year field in eventFilter.
    jvx3->setAutoDefault(false);
    j4->setAutoDefault(false);
    Sigla->setAutoDefault(false);
    grid->addWidget(Sigla, row + 1, 0);
    grid->addWidget(jvx3, row + 1, 4);
    grid->addWidget(j4, row + 1, 5);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    connect(jvx3, &QPushButton::clicked, this, [this] { jvx3Click(); });
    connect(j4, &QPushButton::clicked, this, [this] { j4Click(); });
    connect(Sigla, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without the service the button does nothing.
        if (m_services.sigla)
            reported([this] { m_services.sigla(); });
    });

    // The four lists store codes: their index follows the field and the choice sets it.
    const auto follow = [this](QComboBox *combo, zv::data::DataSet *set, const QString &field, bool byData) {
        // activated is emitted for the user's choice and not for setCurrentIndex, so filling the
        // lists in showCombos writes nothing back. When showEvent has already put the set in edit,
        // the value simply joins that pending edit.
        connect(combo, &QComboBox::activated, this, [=, this](int index) {
            reported([&] {
                if (set->state() == zv::data::DataSetState::Browse)
                    set->edit();
                // With byData the item's code is stored, otherwise its position: in a list of 5
                // entries index 0 stores 1, index 3 stores 4, and index 4, the last, stores 0.
                if (byData)
                    (*set)[field].setValue(combo->itemData(index));
                else
                    (*set)[field].setValue(index + 1 == combo->count() ? 0 : index + 1);
            });
        });
    };
    follow(prefix, &dm.tMonitor, QStringLiteral("prefix"), false);
    follow(sufix, &dm.tMonitor, QStringLiteral("sufix"), false);
    follow(tara, &dm.tMonitor, QStringLiteral("codtara"), true);
    follow(tipSalarizare, &dm.tParametrii, QStringLiteral("tipsalarizare"), true);
}

// The column name doubles as the object name. The field is bound to the parameters row when
// parametri is set, else to the company row; a maxLength of 0 leaves Qt's own limit.
QLineEdit *TfInstalareAplicatie::edit(const QString &field, bool parametri, bool upper, int maxLength)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(field);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // textEdited comes from the user's typing only, so the setText below does not call this again.
    // setText moves the cursor to the end, hence the saved position: a "b" typed inside "AC" gives
    // "ABC" with the cursor still after the B.
    if (upper)
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
    m_binder->bind(e, parametri ? &m_dm.sParametrii : &m_dm.sMonitor, field);
    return e;
}

// The reverse of the handlers in the constructor; the rows must already be located, since the
// codes are read from the current ones.
void TfInstalareAplicatie::showCombos()
{
    // Codes from 1 to count - 1 select the position before them and the rest fall on the last
    // entry. With 5 entries code 2 selects index 1, while 0, 5 or a text that is no number (toInt
    // gives 0) select index 4.
    const auto codeIndex = [](QComboBox *combo, int code) {
        combo->setCurrentIndex(code >= 1 && code < combo->count() ? code - 1 : combo->count() - 1);
    };
    codeIndex(prefix, m_dm.tMonitor[QStringLiteral("prefix")].asString().toInt());
    codeIndex(sufix, m_dm.tMonitor[QStringLiteral("sufix")].asString().toInt());
    // findData gives -1 for a code that is not in the list and qMax turns that into the first
    // entry; the field itself keeps its stored code until the user chooses.
    tara->setCurrentIndex(qMax(0, tara->findData(m_dm.tMonitor[QStringLiteral("codtara")].asString())));
    tipSalarizare->setCurrentIndex(qMax(0, tipSalarizare->findData(m_dm.tParametrii[QStringLiteral("tipsalarizare")].asString().toInt())));
}

void TfInstalareAplicatie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reported([this] {
        // the open company's row, as the server now holds it (the edit reads it again)
        if (!locateOpenCompany(m_dm.tMonitor, m_dm.idFirma.toLongLong())) {
            // Queued, so that the rejection runs from the event loop and not in the middle of this
            // block, and posted before the throw because nothing after the throw runs here.
            QMetaObject::invokeMethod(this, &TfInstalareAplicatie::reject, Qt::QueuedConnection);
            throw zv::data::DataSetError(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
        }
        locateMonthRow(m_dm.tParametrii, m_dm.luna, m_dm.anul);
        m_dm.tMonitor.edit();
        m_dm.tParametrii.edit();
        // The widgets are filled after both edits, because edit reads the row again and an earlier
        // fill would show the older values.
        m_binder->refreshAll();
        showCombos();
        showCounty();
    });
    DBEdit1->setFocus();
}

void TfInstalareAplicatie::showCounty()
{
    // With no county in the company's list the county is typed, as it is printed.
    auto *judet = findChild<QComboBox *>(QStringLiteral("judet"));
    if (!judet)
        return;
    const bool typed = !m_dm.tJudete.isActive() || m_dm.tJudete.isEmpty();
    // This comes before the line edit is used, because lineEdit() is null while the list is not
    // editable. NoInsert keeps Enter from adding the typed county to the list, and the text is set
    // from the field, since an empty list has no entry to select.
    judet->setEditable(typed);
    if (typed) {
        judet->setInsertPolicy(QComboBox::NoInsert);
        judet->lineEdit()->setMaxLength(25);
        judet->setEditText(m_dm.tMonitor[QStringLiteral("judet")].asString().trimmed());
    }
}

// The result turns true only once the form is about to be accepted; a refused date, or an
// exception before that point, leaves it false and the form open.
bool TfInstalareAplicatie::jvx3Click()
{
    bool closed = false;
    reported([&] {
        // The save is given copies, so a refused date leaves the open month in m_dm as it was.
        int luna = m_dm.luna, anul = m_dm.anul;
        // An editable list means that showCounty chose typing; the typed text is then copied into
        // the field by hand, before the save.
        if (auto *judet = findChild<QComboBox *>(QStringLiteral("judet")); judet && judet->isEditable())
            m_dm.tMonitor[QStringLiteral("judet")].setValue(judet->currentText().trimmed());
        const CompanySave result = saveCompanyData(m_dm.tMonitor, m_dm.tParametrii, luna, anul, zv::core::intrebariProgram());
        if (result == CompanySave::InvalidDate) {
            DBEdit18->setFocus();
            return;
        }
        m_dm.luna = luna;
        m_dm.anul = anul;
        m_dm.firma.numefirma = m_dm.tMonitor[QStringLiteral("numefirma")].asString();
        // Only a notice: saveCompanyData has already returned, and the form closes whatever the
        // text says.
        if (const QString repetata = zv::core::FormaRepetataInNume(m_dm.tMonitor[QStringLiteral("prefix")].asInteger(),
                                                                   m_dm.firma.numefirma,
                                                                   m_dm.tMonitor[QStringLiteral("sufix")].asInteger());
            !repetata.isEmpty())
            zv::ui::showMessage(repetata);
        m_dm.firma.luna = luna;
        m_dm.firma.anul = anul;
        // Called after m_dm.firma has the new name, month and year, so that the callback finds
        // them there.
        if (m_services.refreshPanels)
            m_services.refreshPanels();
        closed = true;
        // Closes through accept, since reject would cancel pending edits; the form is closed
        // before the restart is announced.
        QDialog::accept();
        if (result == CompanySave::MonthChanged) {
            zv::ui::showMessage(QStringLiteral("Aplicatia se va reporni automat."));
            if (m_services.restart)
                m_services.restart();
        }
    });
    return closed;
}

void TfInstalareAplicatie::j4Click()
{
    reject();
}

// The common exit of "Inchide", Escape, the window's close button (QDialog turns it into a reject)
// and the queued rejection in showEvent. A set that is browsing or inactive has nothing to cancel
// and is skipped.
void TfInstalareAplicatie::reject()
{
    reported([this] {
        // Closing without the save discards the month's changes too (the logos among them), so
        // that no later save of another form writes them.
        for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&m_dm.tMonitor), static_cast<zv::data::DataSet *>(&m_dm.tParametrii)})
            if (d->state() != zv::data::DataSetState::Browse && d->state() != zv::data::DataSetState::Inactive)
                d->cancel();
    });
    QDialog::reject();
}

// Enter in the year field saves; in the other fields of the grid it moves to the next widget.
// Returning true consumes the key, so neither the field nor the dialog handles it again.
bool TfInstalareAplicatie::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == DBEdit19) {
                jvx3Click();
                return true;
            }
            // The focus moves before the code is checked, so a wrong one is reported without
            // holding the user in the field, and it stays as typed.
            focusNextChild();
            if (watched == JvDBMaskEdit2 && !IsValidFiscalCode(JvDBMaskEdit2->text().trimmed()))
                zv::ui::showMessage(QStringLiteral("C.U.I. incorect!!"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfInstalareAplicatie::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zv::admin
