/*
 * Editors for four lists of the payroll: job functions, health funds, banks and bonus types. Each
 * hands NomenclatureEditor its dataset, source and table names, then adds its own controls to the
 * panel, and the addField calls set their order on screen. The hooks onShow, beforePost, afterSave
 * and onClose tidy the row or reload the list, and reloading is limited to browsing so that a row
 * being typed is left alone. In the bonus type editor the calculation buttons are not bound to the
 * column: a click writes it, and showCalculation copies it back to the buttons.
 */
#include "payrolleditors.h"
#include <dateedit.h>

#include <formhelpers.h>

#include <deschiderepersonal.h>
#include <lookup.h>
#include <nomenclatures.h>

#include <databinder.h>
#include <dataset.h>
#include <lookdialog.h>
#include <zanboautocompletitionedit.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

namespace {

/// The name field's caption, where an editor calls it otherwise than "Denumire".
void nameCaption(NomenclatureEditor *editor, const QString &caption)
{
    // The base has already created the label, so it is found through the form layout by the field
    // it belongs to. With another kind of layout, or no label, the caption stays as it was.
    if (auto *form = qobject_cast<QFormLayout *>(editor->panel->layout()))
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(editor->DBEdit1)))
            label->setText(caption);
}

// Does nothing on a null or closed dataset, nor on one in edit or insert, where a reload could
// disturb the row being typed.
void refreshBrowsing(zv::data::DataSet *d)
{
    if (d && d->isActive() && d->state() == zv::data::DataSetState::Browse)
        d->refresh();
}

} // namespace

// The numbers are what modcalcul stores and also serve as button ids, and followCalculation tests
// for 2, so they must not be renumbered. The order is that of the buttons on screen.
QList<ListItem> bonusCalculationItems()
{
    return {{QStringLiteral("la ore lucrate"), 0}, {QStringLiteral("la alt numar de ore"), 1}, {QStringLiteral("suma fixa"), 2}};
}

// --- job functions -------------------------------------------------------------------------------

TfFunctii::TfFunctii(QObject &dataModule, std::function<std::optional<Company>()> company,
                     std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tFunctii", "sFunctii", "functii", QStringLiteral("Functii publice"), true}, parent)
{
    setObjectName(QStringLiteral("fFunctii"));
    conducere = boundFlag("e functie de conducere", "conducere");
    addField(conducere);
    treapta = new QComboBox(panel);
    // The row stores the id of the step, while the list shows its name.
    binder()->bindLookup(treapta, source(), QStringLiteral("id_treapta"),
                         &zv::core::dataSource(dataModule, QStringLiteral("sTrepteIerarhice")), QStringLiteral("id"),
                         QStringLiteral("denumire"));
    addField(QStringLiteral("Treapta ierarhica"), treapta);
    dudRef = boundText("dud_ref");
    addField(QStringLiteral("Salariul de referinta"), dudRef);
}

void TfFunctii::onShow()
{
    if (dataSet() && dataSet()->isActive())
        dataSet()->first();
}

// Runs the row through prepareFunctionForSave before it is posted. While browsing or closed there
// is no pending row to change, so it returns early.
void TfFunctii::beforePost()
{
    zv::data::DataSet *d = dataSet();
    if (!d || d->state() == zv::data::DataSetState::Browse || d->state() == zv::data::DataSetState::Inactive)
        return;
    // Only id_treapta goes in; both id_treapta and studii are read back out. If the rule leaves
    // studii out of the map, value() gives an empty variant and the column is set to that.
    QVariantMap row{{QStringLiteral("id_treapta"), (*d)[QStringLiteral("id_treapta")].value()}};
    prepareFunctionForSave(row);
    (*d)[QStringLiteral("studii")].setValue(row.value(QStringLiteral("studii")));
    (*d)[QStringLiteral("id_treapta")].setValue(row.value(QStringLiteral("id_treapta")));
}

// Only when inSelectie is set: the list is reloaded and the cursor goes to its last row. The
// reload has to come first, as it may change which row is last.
void TfFunctii::afterSave()
{
    if (!inSelectie)
        return;
    refreshBrowsing(dataSet());
    if (dataSet() && dataSet()->isActive())
        dataSet()->last();
}

// --- health funds --------------------------------------------------------------------------------

TfCaseSanatate::TfCaseSanatate(QObject &dataModule, std::function<std::optional<Company>()> company,
                               std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tCaseAsigurari", "sCaseAsigurari", "casesanatate", QStringLiteral("Case asigurari sanatate"), true},
                         parent)
{
    setObjectName(QStringLiteral("fCaseSanatate"));
    // Column and caption pairs, in the order shown on screen. The captions pass through
    // fromLatin1, so they have to stay plain ASCII to be shown correctly.
    const std::pair<const char *, const char *> fields[] = {
        {"abreviere", "Abreviere"},       {"oras", "Oras"},
        {"strada", "Strada"},             {"nr", "Nr."},
        {"judet", "Judet"},               {"telefon", "Telefon"},
        {"fax", "Fax"},                   {"reprezentant", "Presedinte (reprezentant)"},
        {"nr_contract", "Nr. contract"},  {"data_contract", "Data contract"},
        {"executiv", "Director executiv"}, {"juridic", "Reprezentant juridic"}};
    for (const auto &[field, caption] : fields) {
        // The one date among the columns gets a date control instead of a text field, so it has no
        // entry in edits.
        if (QByteArray(field) == "data_contract") {
            dataContract = new zv::controls::DateEdit(panel);
            dataContract->bind(source(), QStringLiteral("data_contract"));
            addField(QString::fromLatin1(caption), dataContract);
            continue;
        }
        QLineEdit *edit = boundText(field);
        edits.insert(QString::fromLatin1(field), edit);
        addField(QString::fromLatin1(caption), edit);
    }
    // the house's code as the declarations give it: two letters, in capitals
    QLineEdit *abreviere = edits.value(QStringLiteral("abreviere"));
    abreviere->setMaxLength(2);
    // Other characters than letters are refused as they are typed. An empty field and a single
    // letter are accepted, since typing passes through both.
    abreviere->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}")), abreviere));
    // textEdited comes from the user's typing only, so a code loaded from the row is not altered.
    // setText sends the caret to the end and does not emit textEdited; hence the caret is put back
    // and the signal sent by hand, for listeners to get the capitals. Typing "c" gives "C"; the
    // second signal finds nothing to change and the chain stops.
    connect(abreviere, &QLineEdit::textEdited, abreviere, [abreviere](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = abreviere->cursorPosition();
            abreviere->setText(t.toUpper());
            abreviere->setCursorPosition(pos);
            emit abreviere->textEdited(abreviere->text());
        }
    });
    abreviere->setToolTip(QStringLiteral("Codul casei de sanatate din declaratii: doua litere (de exemplu CJ, IS, AB)"));
    sediu = boundFlag("Casa de baza - (sediul social al unitatii)", "sediu");
    addField(sediu);
}

void TfCaseSanatate::afterSave()
{
    if (inSelectie)
        refreshBrowsing(dataSet());
}

// Not tied to inSelectie, unlike afterSave: closing the editor reloads the list in either case.
void TfCaseSanatate::onClose()
{
    refreshBrowsing(dataSet());
}

// --- banks ---------------------------------------------------------------------------------------

TfActualizareBanciForm::TfActualizareBanciForm(QObject &dataModule, std::function<std::optional<Company>()> company,
                                               std::function<void(const QString &)> warn, QList<ListItem> formate,
                                               QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tBanci", "sBanci", "banci", QStringLiteral("Banci pentru carduri"), true}, parent)
{
    setObjectName(QStringLiteral("fActualizareBanciForm"));
    nameCaption(this, QStringLiteral("Banca"));
    tipRaportare = new QComboBox(panel);
    zv::core::bindValueCombo(tipRaportare, source(), QStringLiteral("tip_raportare"), std::move(formate));
    tipRaportare->addItem(QString());  // no layout: the value is emptied
    addField(QStringLiteral("Tip raportare la banca"), tipRaportare);
    contBanca = boundText("cont_banca");
    addField(QStringLiteral("Iban colector"), contBanca);
    comision = boundText("comision");
    addField(QStringLiteral("Comision"), comision);
    codois = boundText("codois");
    addField(QStringLiteral("Cod OIS"), codois);
}

void TfActualizareBanciForm::afterSave()
{
    refreshBrowsing(dataSet());
}

// Closing goes through rules::deschide instead of the plain refresh used after a save. A row still
// in edit or insert is left alone.
void TfActualizareBanciForm::onClose()
{
    if (zv::data::DataSet *d = dataSet(); d && d->state() == zv::data::DataSetState::Browse)
        rules::deschide(*d, rules::Deschidere::DinNou);
}

// --- bonus types ---------------------------------------------------------------------------------

TfActualizareSporuri::TfActualizareSporuri(QObject &dataModule, std::function<std::optional<Company>()> company,
                                           std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tSporuri", "sSporuri", "sporuri", QStringLiteral("Actualizare sporuri"), true}, parent)
{
    setObjectName(QStringLiteral("fActualizareSporuri"));
    nameCaption(this, QStringLiteral("Denumire spor"));
    permanent = boundFlag("spor permanent", "permanent");
    addField(permanent);
    // The row stores the id of the base in idbazacalcul, while the clerk types and sees its name.
    // A name that is not in the list goes to baseNotInList.
    bazaCalcul = new TZANBOAutoCompletitionEdit(panel);
    bazaCalcul->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit1"));
    bazaCalcul->SetDataSource(source());
    bazaCalcul->SetDataField(QStringLiteral("idbazacalcul"));
    bazaCalcul->SetKeyField(QStringLiteral("id"));
    bazaCalcul->SetListSource(&zv::core::dataSource(dataModule, QStringLiteral("sBazeSporuri")));
    bazaCalcul->SetListField(QStringLiteral("denumire"));
    bazaCalcul->OnNotInListSource = [this](QObject *) { baseNotInList(); };
    addField(QStringLiteral("Baza de calcul"), bazaCalcul);
    intralaco = boundFlag("intra la calcul CO", "intralaco");
    addField(intralaco);

    calcul = new QGroupBox(QStringLiteral(" Calcul: "), panel);
    auto *modes = new QVBoxLayout(calcul);
    m_modes = new QButtonGroup(this);
    for (const ListItem &item : bonusCalculationItems()) {
        auto *radio = new QRadioButton(item.caption, calcul);
        modes->addWidget(radio);
        // The button id is the modcalcul value itself, so checkedId() can be compared with the
        // column without any mapping.
        m_modes->addButton(radio, item.value);
        modCalcul.append(radio);
    }
    if (auto *form = qobject_cast<QFormLayout *>(panel->layout()))
        form->addRow(calcul);
    // The box was put straight into the form and not through addField, so its buttons are handed
    // to watchField one by one.
    for (QRadioButton *radio : modCalcul)
        watchField(radio);
    // idClicked answers a click and not setChecked, so showing a row never writes back to it. A
    // row being browsed is put in edit before the value is set. With no row, the click changes
    // only whether the base can be chosen.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        zv::data::DataSet *d = dataSet();
        if (d && d->isActive() && !d->isEmpty()) {
            if (d->state() == zv::data::DataSetState::Browse)
                d->edit();
            (*d)[QStringLiteral("modcalcul")].setValue(mode);
        }
        followCalculation();
    });
    // Stands in for a binding: the buttons are set again when the cursor moves, the dataset or its
    // state changes, or a value of the row changes.
    if (source()) {
        for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged,
                            &zv::data::DataSource::stateChanged})
            connect(source(), signal, this, [this] { showCalculation(); });
        connect(source(), &zv::data::DataSource::recordChanged, this, [this] { showCalculation(); });
    }

    intralaplora = boundFlag("intra la plata cu ora", "intralaplora");
    addField(intralaplora);
    intralacumul = boundFlag("intra la cumul", "intralacumul");
    addField(intralacumul);
    innouabaza = boundFlag("Intra in baza cf. Legii 330/2209", "innouabaza");
    addField(innouabaza);
    labaza2009 = boundFlag("la salariul de baza Decembrie 2009", "labaza2009");
    addField(labaza2009);
    laLimita = boundFlag("intra la limitare", "la_limita");
    addField(laLimita);
    laminimrealizat = boundFlag("la minimul dintre salariul realizat si salariul lucrat", "laminimrealizat");
    addField(laminimrealizat);
    showCalculation();
}

// A closed or empty dataset and a null modcalcul all give -1, which is the id of no button. All
// three buttons are then off, checkedId() is -1 too, and the calculation base stays enabled.
void TfActualizareSporuri::showCalculation()
{
    zv::data::DataSet *d = dataSet();
    int mode = -1;
    if (d && d->isActive() && !d->isEmpty() && !(*d)[QStringLiteral("modcalcul")].isNull())
        mode = (*d)[QStringLiteral("modcalcul")].asInteger();
    // An exclusive group refuses to uncheck its checked button, so going from a row with mode 1 to
    // one without a mode would leave the old choice showing. Exclusivity is lifted for the loop
    // and restored before followCalculation.
    m_modes->setExclusive(false);
    for (QRadioButton *radio : modCalcul)
        radio->setChecked(m_modes->id(radio) == mode);
    m_modes->setExclusive(true);
    followCalculation();
}

void TfActualizareSporuri::followCalculation()
{
    // A fixed sum has no calculation base.
    bazaCalcul->setEnabled(m_modes->checkedId() != 2);
}

void TfActualizareSporuri::onShow()
{
    // Read at each opening and not in the constructor, so a change of company is noticed. Without
    // a company the type stays 0 and both boxes are hidden; hiding them does not change the values
    // in the row.
    int type = 0;
    if (const std::optional<Company> c = company())
        type = salaryType(*c);
    const bool hourly = type == 1 || type == 3;
    intralaplora->setVisible(hourly);
    intralacumul->setVisible(hourly);
    showCalculation();
}

bool TfActualizareSporuri::eventFilter(QObject *watched, QEvent *event)
{
    // Return and the keypad's Enter are different keys in Qt, so both are tested. The key is noted
    // before the base runs, as the focus is compared only afterwards.
    const bool enterOnHolidayPay = watched == intralaco && event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    // The base goes first, and its answer is returned unchanged. Only if the focus has left the
    // box is it redirected; if it is still there, nothing is forced.
    const bool handled = NomenclatureEditor::eventFilter(watched, event);
    // From "intra la calcul CO" straight to the chosen way of calculation.
    if (enterOnHolidayPay && focusWidget() != intralaco) {
        // With no way of calculation chosen checkedButton() is null, and the first button takes
        // the focus.
        QAbstractButton *chosen = m_modes->checkedButton();
        (chosen ? chosen : modCalcul.first())->setFocus(Qt::TabFocusReason);
    }
    return handled;
}

void TfActualizareSporuri::baseNotInList()
{
    // selecteazaBaza is not set in the constructor; whoever opens the editor supplies it, and it
    // is read only at this moment. Once the offer is over, the banner gets this editor's title.
    zv::core::offerMissingEntry(bazaCalcul, selecteazaBaza);
    zv::widgets::showInBanner(windowTitle());
}

} // namespace zv::personnel
