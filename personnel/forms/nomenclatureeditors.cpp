/*
 * Builds three nomenclature editors on the shared base. Each constructor passes the base a
 * `Design` naming its dataset, source, table and caption, then adds its own controls to the panel
 * in the order they are to appear. The controls are bound to the edited row through the base's
 * source and binder, so nothing here copies values by hand. The sections editor has the most logic
 * of its own: its 10% box follows the chosen category, and its work-point list accepts a typed
 * name, which is resolved when the focus leaves it.
 */
#include "nomenclatureeditors.h"

#include <reported.h>

#include <formhelpers.h>

#include <lookup.h>
#include <employeerecord.h>

#include <databinder.h>
#include <dataset.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace zv::personnel {

using namespace zv::core;

// The trailing `true` is `withSelection`, which the other two editors leave off. The fields of
// `Design` after it keep their defaults, so the name column is `denumire` and a duplicate name is
// refused.
TfActualizareSectii::TfActualizareSectii(QObject &dataModule, std::function<std::optional<Company>()> company,
                                         std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tSectii", "sSectii", "sectii", QStringLiteral("Actualizare sectii"), true}, parent)
{
    setObjectName(QStringLiteral("fActualizareSectii"));
    tip = new QComboBox(panel);
    zv::core::bindValueCombo(tip, source(), QStringLiteral("tip"), sectionTypeItems());
    addField(QStringLiteral("Tip"), tip);
    cb1 = boundFlag("impozitare cu 10%", "impozit10");
    addField(cb1);
    punctLucru = new QComboBox(panel);
    // The row keeps the work point's `id` in `id_punctlucru`, while the list shows `denumire` from
    // the work points' own source.
    binder()->bindLookup(punctLucru, source(), QStringLiteral("id_punctlucru"),
                         &zv::core::dataSource(dataModule, QStringLiteral("sPuncteLucru")), QStringLiteral("id"),
                         QStringLiteral("denumire"));
    punctLucru->setEditable(true);
    // Without this policy Enter would turn any typed text into a list item with no work point
    // behind it. Unknown names are left to `punctLucruParasit`.
    punctLucru->setInsertPolicy(QComboBox::NoInsert);
    addField(QStringLiteral("Punct de lucru"), punctLucru);
    cod = new QLineEdit(panel);
    if (source())
        binder()->bind(cod, source(), QStringLiteral("cod"));
    addField(QStringLiteral("Cod ordine"), cod);
    capitol = new QLineEdit(panel);
    // The field is never passed to `addField`, so it has no place in the layout. Left visible, it
    // would appear over the panel's corner.
    capitol->hide();
    capitol->setEnabled(false);
    // After Enter on "Tip" the 10% box follows the category.
    connect(tip, &QComboBox::activated, this, [this] { cb1->setVisible(tax10Visible(tip->currentData().toInt())); });
}

void TfActualizareSectii::onShow()
{
    capitol->hide();
    capitol->setEnabled(false);
}

void TfActualizareSectii::editingStarts()
{
    // `activated` fires only when the user picks an entry, so the category that comes with the row
    // has to be applied here. With no entry chosen, `toInt()` gives 0.
    cb1->setVisible(tax10Visible(tip->currentData().toInt()));
}

// Looks the typed text up as a whole name regardless of letter case. If that fails, it asks the
// work-point editor and searches again for the name returned, which may differ from the one typed.
// When neither search succeeds, the current choice is left as it was.
void TfActualizareSectii::punctLucruParasit()
{
    const QString text = punctLucru->currentText().trimmed();
    if (!panel->isEnabled() || text.isEmpty())
        return;
    int i = punctLucru->findText(text, Qt::MatchFixedString);
    if (i < 0 && selecteazaPunctLucru) {
        const QString name = selecteazaPunctLucru(text);
        zv::data::DataSet &points = zv::core::dataSet(dataModule(), QStringLiteral("tPuncteLucru"));
        // The refresh comes before the second search, so that the list can hold a row that was
        // just added.
        if (points.isActive())
            points.refresh();
        i = punctLucru->findText(name, Qt::MatchFixedString);
    }
    if (i >= 0) {
        punctLucru->setCurrentIndex(i);
        // `setCurrentIndex` does not emit `activated`, so the signal is sent by hand for listeners
        // that wait for a user's choice.
        emit punctLucru->activated(i);
    }
}

bool TfActualizareSectii::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == punctLucru && event->type() == QEvent::FocusOut)
        zv::core::reported([this] { punctLucruParasit(); });
    // The focus event is not consumed: the base class still handles it once the text has been
    // resolved.
    return NomenclatureEditor::eventFilter(watched, event);
}

TfActualizareRetineriForm::TfActualizareRetineriForm(QObject &dataModule, std::function<std::optional<Company>()> company,
                                                     std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tRetineri", "sRetineri", "retineri", QStringLiteral("Definire retineri / Drepturi nete"), false}, parent)
{
    setObjectName(QStringLiteral("fActualizareRetineriForm"));
    seaplicala = new QComboBox(panel);
    zv::core::bindValueCombo(seaplicala, source(), QStringLiteral("seaplicala"), deductionBaseItems());
    addField(QStringLiteral("Se aplica la (doar daca este in procent)"), seaplicala);
    edesindicat = boundFlag("este de sindicat", "edesindicat");
    addField(edesindicat);
    einprocent = boundFlag("este in procent", "einprocent");
    addField(einprocent);
    prioritate = new QLineEdit(panel);
    if (source())
        binder()->bind(prioritate, source(), QStringLiteral("prioritate"));
    addField(QStringLiteral("Prioritate"), prioritate);
    dreptnet = boundFlag("este drept net ( se aduna la rest)", "dreptnet");
    addField(dreptnet);
    sepastreaza = boundFlag("se pastreaza luna urmatoare", "sepastreaza");
    addField(sepastreaza);
    apare = boundFlag("Se afiseaza pe lista de viramente", "apare");
    addField(apare);
    dinavans = boundFlag("se retine din avans", "dinavans");
    addField(dinavans);
    mandat = boundFlag("cu mandat postal", "mandat");
    addField(mandat);
}

void TfActualizareRetineriForm::onClose()
{
    // Rows are read again from the browse state only; a row still being edited or added is not
    // disturbed.
    if (dataSet() && dataSet()->isActive() && dataSet()->state() == zv::data::DataSetState::Browse)
        dataSet()->refresh();
}

TfActualizareOperatii::TfActualizareOperatii(QObject &dataModule, std::function<std::optional<Company>()> company,
                                             std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tOperatii", "sOperatii", "operatii", QStringLiteral("Operatii acord"), false}, parent)
{
    setObjectName(QStringLiteral("fActualizareOperatii"));
    valoare = new QLineEdit(panel);
    if (source())
        binder()->bind(valoare, source(), QStringLiteral("valoare"));
    addField(QStringLiteral("Valoare"), valoare);
}

} // namespace zv::personnel
