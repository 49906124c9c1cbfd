/*
 * Two table editors derived from NomenclatureEditor: one for hierarchical steps, one for job
 * functions with their grid values. The constructors pass the table, source and title to the base
 * and bind the extra fields, and the overridden hooks adjust rows and position. When an editor was
 * opened for picking (inSelectie), a save is followed by a reread that ends on the last row. The
 * step field of the second editor takes its list from the table of the first.
 */
#include "tfgrila.h"

#include <formhelpers.h>
#include <listitem.h>
#include <lookup.h>

#include <dataset.h>
#include <zanboautocompletitionedit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace zv::documents {

using zv::personnel::NomenclatureEditor;

namespace {

// Acts on an open set in Browse state; a null or closed set, or one with a row still being edited,
// is left alone. Last means last in the set's own order.
void refreshToLast(zv::data::DataSet *d)
{
    if (d && d->isActive() && d->state() == zv::data::DataSetState::Browse) {
        d->refresh();
        d->last();
    }
}

} // namespace

TfTrepteIerarhice::TfTrepteIerarhice(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                                     std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tTrepteIerarhice", "sTrepteIerarhice", "trepte_ierarhice", QStringLiteral("Trepte ierarhice"), true,
                          "denumire", true, "Treapta ierarhica"},
                         parent)
{
    setObjectName(QStringLiteral("fTrepteIerarhice"));
    resize(574, 350);
}

void TfTrepteIerarhice::afterSave()
{
    // Outside picking mode the position is not touched after a save.
    if (inSelectie)
        refreshToLast(dataSet());
}

QString TfGrila::EtichetaTreapta(int tipSalarizare)
{
    return tipSalarizare == 2 ? QStringLiteral("Grad") : QStringLiteral("Transa vechime");
}

TfGrila::TfGrila(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                 std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tFunctii", "sFunctii", "functii", QStringLiteral("Grila"), true}, parent)
{
    setObjectName(QStringLiteral("fGrila"));
    resize(662, 714);
    treapta = new TZANBOAutoCompletitionEdit(panel);
    treapta->setObjectName(QStringLiteral("ZANBOAutoCompletitionEdit1"));
    // The row stores the step's id in id_treapta, while the user sees and types its denumire from
    // the steps table.
    treapta->SetDataSource(source());
    treapta->SetDataField(QStringLiteral("id_treapta"));
    treapta->SetKeyField(QStringLiteral("id"));
    treapta->SetListSource(&zv::core::dataSource(dataModule, QStringLiteral("sTrepteIerarhice")));
    treapta->SetListField(QStringLiteral("denumire"));
    // selecteazaTreapta is read when the event fires, not here, so it may be assigned after
    // construction.
    treapta->OnNotInListSource = [this](QObject *) {
        zv::core::offerMissingEntry(treapta, selecteazaTreapta);
    };
    addField(QStringLiteral("Transa vechime"), treapta);
    // The lookup must follow addField, which puts the row into the form; onShow uses this label to
    // change the caption.
    if (auto *form = qobject_cast<QFormLayout *>(panel->layout()))
        eticheta = qobject_cast<QLabel *>(form->labelForField(treapta));
    conducere = boundFlag("e functie de conducere", "conducere");
    addField(conducere);
    studii = boundText("studii");
    addField(QStringLiteral("Studii"), studii);
    tip = new QComboBox(panel);
    // The column tip holds the numbers 1 to 3 and the user sees the captions.
    zv::core::bindValueCombo(tip, source(), QStringLiteral("tip"),
                             {{QStringLiteral("Personal didactic"), 1},
                              {QStringLiteral("Personal didactic-auxiliar"), 2},
                              {QStringLiteral("Personal executie (nedidactic)"), 3}});
    addField(QStringLiteral("Tip personal"), tip);
    const std::pair<const char *, const char *> numere[] = {{"Ore norma", "orenorma"}, {"Coef. min", "coef_min"},
                                                            {"Coef.max", "coef_max"},   {"Suma min.", "sum_min"},
                                                            {"Suma max.", "sum_max"},   {"Dud. Ref", "dud_ref"},
                                                            {"Ordine", "ordine"}};
    for (const auto &[caption, field] : numere)
        addField(QString::fromLatin1(caption), boundText(field));
}

void TfGrila::onShow()
{
    zv::data::DataSet *d = dataSet();
    // In picking mode the current row is kept; otherwise the editor opens on the first one.
    if (d && d->isActive() && !inSelectie)
        d->first();
    // Stays 0 when the parameters table is closed or empty, which gives the caption "Transa
    // vechime".
    int tipSalarizare = 0;
    zv::data::DataSet &p = zv::core::dataSet(dataModule(), QStringLiteral("tParametrii"));
    if (p.isActive() && !p.isEmpty())
        tipSalarizare = p[QStringLiteral("tipsalarizare")].asInteger();
    if (eticheta)
        eticheta->setText(EtichetaTreapta(tipSalarizare));
}

void TfGrila::beforePost()
{
    zv::data::DataSet *d = dataSet();
    // Fields are filled in only while a row is being edited or inserted; in the other two states
    // there is no pending row to change.
    if (!d || d->state() == zv::data::DataSetState::Browse || d->state() == zv::data::DataSetState::Inactive)
        return;
    // A row without studies gets a blank, one without a step the first step.
    if ((*d)[QStringLiteral("studii")].asString().isEmpty())
        (*d)[QStringLiteral("studii")].setValue(QStringLiteral(" "));
    // Any id below 1 counts as no step, so 0 becomes 1 while 4 is kept.
    if ((*d)[QStringLiteral("id_treapta")].asInteger() < 1)
        (*d)[QStringLiteral("id_treapta")].setValue(1);
}

void TfGrila::afterSave()
{
    if (inSelectie)
        refreshToLast(dataSet());
}

} // namespace zv::documents
