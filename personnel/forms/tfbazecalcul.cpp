/*
 * Extends the nomenclature editor of `tBazeSporuri` with a panel that ties bonus types to the base
 * in front. `Button1Click` opens and closes the panel, first saving a base that is still being
 * inserted, since a link needs its id. `sb1Click` and `sb2Click` add and remove rows of
 * `tBazeLaSporuri`, then call `ReincarcaListe` to bring both lists in line with the base. The same
 * reload runs when the base changes while browsing. The links are narrowed by a filter on the
 * shared dataset, set by `ReincarcaListe` and taken off in `onClose`.
 */
#include "tfbazecalcul.h"

#include <formhelpers.h>
#include <reported.h>

#include <bonusbases.h>
#include <deschiderepersonal.h>
#include <lookup.h>

#include <dataset.h>
#include <messageboxes.h>
#include <unav.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;
using zv::data::DataSetState;

// The controls are added as rows of the form the base class has built, so the layout of `panel`
// must be a `QFormLayout`; with another kind the cast would give null.
TfBazeCalcul::TfBazeCalcul(QObject &dataModule, std::function<std::optional<Company>()> company,
                           std::function<void(const QString &)> warn, QWidget *parent)
    : NomenclatureEditor(dataModule, std::move(company), std::move(warn),
                         {"tBazeSporuri", "sBazeSporuri", "bazesporuri", QStringLiteral("Baze calcul sporuri"), true}, parent)
{
    setObjectName(QStringLiteral("fBazeCalcul"));
    auto *form = qobject_cast<QFormLayout *>(panel->layout());
    Button1 = new QPushButton(QStringLiteral("Componenta"), panel);
    Button1->setAutoDefault(false);
    form->addRow(Button1);

    Panel1 = new QWidget(panel);
    auto *grid = new QGridLayout(Panel1);
    grid->addWidget(new QLabel(QStringLiteral("sporuri disponibile"), Panel1), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("sporuri selectate"), Panel1), 0, 2);
    DBLookupListBox1 = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sqSporuri")),
                                   {QStringLiteral("denumire")}, Panel1);
    DBLookupListBox2 = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sBazeLaSporuri")),
                                   {QStringLiteral("denumire")}, Panel1);
    grid->addWidget(DBLookupListBox1, 1, 0, 3, 1);
    grid->addWidget(DBLookupListBox2, 1, 2, 3, 1);
    sb1 = new QPushButton(QStringLiteral(">>"), Panel1);
    sb2 = new QPushButton(QStringLiteral("<<"), Panel1);
    sb3 = new QPushButton(QStringLiteral("Verifica corectitudinea !"), Panel1);
    // Without this, a push button in a dialog can become the default one and be pressed by Enter,
    // a key the two lists use for adding and removing.
    for (QPushButton *b : {sb1, sb2, sb3})
        b->setAutoDefault(false);
    grid->addWidget(sb1, 1, 1);
    grid->addWidget(sb2, 2, 1);
    grid->addWidget(sb3, 4, 0, 1, 3);
    form->addRow(Panel1);
    Panel1->hide();

    connect(Button1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { Button1Click(); }); });
    connect(sb1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { sb1Click(); }); });
    connect(sb2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { sb2Click(); }); });
    connect(sb3, &QPushButton::clicked, this, [this] { zv::core::reported([this] { VerificaLegaturi(); }); });
    DBLookupListBox1->installEventFilter(this);
    DBLookupListBox2->installEventFilter(this);
    // The lists follow the base in front.
    if (source())
        connect(source(), &zv::data::DataSource::scrolled, this, [this] {
            // Reloads are limited to a visible window and a base in Browse state. While a base is
            // being inserted or edited its row is not settled, and `Button1Click` reloads the
            // lists itself after posting.
            if (isVisible() && dataSet() && dataSet()->state() == DataSetState::Browse)
                zv::core::reported([this] { ReincarcaListe(); });
        });
}

DataSet *TfBazeCalcul::ds(const char *name) const
{
    return &zv::core::dataSet(dataModule(), QString::fromLatin1(name));
}

// Sets the panel's visibility, its minimum height and the window height together; the width stays
// as the user left it. It doesn't touch `componenteVizibile`, which the callers keep in step.
void TfBazeCalcul::showComponents(bool on)
{
    Panel1->setVisible(on);
    panel->setMinimumHeight(on ? 199 : 35);
    resize(width(), on ? 452 : 320);
}

// Depends on two cursors, the base in front and the bonus type in front in `tSporuri`. An inactive
// or empty table gives an invalid QVariant for its id instead of a field read on no row.
void TfBazeCalcul::ReincarcaListe()
{
    DataSet *bases = dataSet();
    DataSet *bonuses = ds("tSporuri");
    const QVariant base = bases && bases->isActive() && !bases->isEmpty() ? (*bases)[QStringLiteral("id")].value() : QVariant();
    if (auto *free = qobject_cast<zv::data::Query *>(ds("qSporuri"))) {
        rules::deschideSporurileLibere(*free, {base, bonuses && bonuses->isActive() && !bonuses->isEmpty()
                                                         ? (*bonuses)[QStringLiteral("id")].value()
                                                         : QVariant()});
    }
    // The links are narrowed on the client side: for a base with id 7 the filter is `idBaza =
    // '7'`. The filter stays on between calls, so it has to be set anew whenever the base changes.
    if (DataSet *links = ds("tBazeLaSporuri")) {
        links->setFilter(QStringLiteral("idBaza = '%1'").arg(base.toString()));
        links->setFiltered(true);
    }
}

// The window opens with the panel folded, whatever its state was at the last closing, and with the
// lists already matching the base.
void TfBazeCalcul::onShow()
{
    componenteVizibile = false;
    showComponents(false);
    ReincarcaListe();
}

// After the refresh the last row is put in front, and the panel is folded so that the next base
// starts without it.
void TfBazeCalcul::afterSave()
{
    if (DataSet *d = dataSet(); d && d->isActive()) {
        d->refresh();
        d->last();
    }
    componenteVizibile = false;
    showComponents(false);
}

// `tBazeLaSporuri` is shared through the data module; a filter left on would show its next user
// the links of one base only.
void TfBazeCalcul::onClose()
{
    if (DataSet *links = ds("tBazeLaSporuri")) {
        links->setFiltered(false);
        links->setFilter(QString());
    }
}

void TfBazeCalcul::Button1Click()
{
    // The flag is turned first, so below it means the state wanted, not the one on screen. Esc in
    // either list calls this same method, and as the panel is open then, it folds it.
    componenteVizibile = !componenteVizibile;
    DataSet *bases = dataSet();
    if (bases && bases->state() == DataSetState::Insert) {
        // The base is saved at once so that components can be tied to it.
        if (inSelectie)
            denumireAleasa = (*bases)[QStringLiteral("denumire")].asString();
        // After posting, the new base is taken to be the last row. It must be in front before
        // going on, because `ReincarcaListe` and `sb1Click` take the id from the current row.
        bases->post();
        bases->refresh();
        bases->last();
        DataSet *bonuses = ds("tSporuri");
        if (bonuses && bonuses->state() == DataSetState::Insert) {
            // Opened from a new bonus type: it is saved too and edited on.
            bonuses->post();
            bonuses->refresh();
            bonuses->last();
            bonuses->edit();
        }
        // Runs after both saves, so that the ids of the new base and of the new bonus type are the
        // ones used for the lists.
        ReincarcaListe();
        nav->ActualizeazaButoane();
    }
    if (componenteVizibile) {
        showComponents(true);
        DBLookupListBox1->setFocus();
    } else {
        showComponents(false);
        nav->Renunta();
    }
}

// Adds one link between the free bonus type in front and the base in front. The name is copied
// into the link row, and the second list shows it from there.
void TfBazeCalcul::sb1Click()
{
    DataSet *free = ds("qSporuri");
    DataSet *links = ds("tBazeLaSporuri");
    DataSet *bases = dataSet();
    // Nothing to link: no free bonus type, or no saved base.
    if (!free || !links || !bases || !free->isActive() || free->isEmpty() || bases->isEmpty()
        || (*bases)[QStringLiteral("id")].isNull())
        return;
    const QVariant bonus = (*free)[QStringLiteral("id")].value();
    const QString name = (*free)[QStringLiteral("denumire")].asString();
    links->append();
    (*links)[QStringLiteral("idspor")].setValue(bonus);
    (*links)[QStringLiteral("idbaza")].setValue((*bases)[QStringLiteral("id")].value());
    (*links)[QStringLiteral("denumire")].setValue(name);
    links->post();
    // The link has to be posted before this, since the free bonus types are queried again here.
    ReincarcaListe();
}

// Removes the link in front; the bonus type and the base stay. With no link nothing is removed,
// but the lists are still reloaded.
void TfBazeCalcul::sb2Click()
{
    DataSet *links = ds("tBazeLaSporuri");
    if (links && links->isActive() && !links->isEmpty())
        links->remove();
    ReincarcaListe();
}

// False also covers the case where no check was possible: no company, or no bonus type in front. A
// circle is, for example, bonus 3 computed on a base that sums bonus 8, while the base of bonus 8
// sums bonus 3.
bool TfBazeCalcul::VerificaLegaturi()
{
    DataSet *bonuses = ds("tSporuri");
    const std::optional<Company> c = company();
    if (!bonuses || !c || !bonuses->isActive() || bonuses->isEmpty())
        return false;
    // The rows in front in these three tables are remembered and put back, so that the check
    // doesn't move the user's place. -1 marks a table that was not open.
    DataSet *kept[] = {bonuses, dataSet(), ds("tBazeLaSporuri")};
    int marks[3];
    for (int i = 0; i < 3; ++i)
        marks[i] = kept[i] && kept[i]->isActive() ? kept[i]->bookmark() : -1;
    const bool circle = hasCircularLink(loadBonusLinks(*c), (*bonuses)[QStringLiteral("id")].asLargeInt());
    if (circle) {
        zv::ui::Message m;
        m.type = zv::ui::MsgType::Warning;
        m.title = QStringLiteral("Atentie");
        m.text = circularLinkMessage();
        m.buttons = zv::ui::Ok;
        zv::ui::messageBoxes().show(m);
    }
    // Open state and rows are tested again here, as a bookmark can't be returned to in a closed or
    // empty table.
    for (int i = 0; i < 3; ++i)
        if (kept[i] && kept[i]->isActive() && !kept[i]->isEmpty()) {
            kept[i]->first();
            kept[i]->gotoBookmark(marks[i]);
        }
    return circle;
}

bool TfBazeCalcul::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Space links from the left list; Enter or Delete unlinks in the right one. Other
    // keys return false, so the arrows still reach the list, and they skip the base class filter.
    if ((watched == DBLookupListBox1 || watched == DBLookupListBox2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key == Qt::Key_Escape) {
            zv::core::reported([this] { Button1Click(); });
            return true;
        }
        if (watched == DBLookupListBox1 && (enter || key == Qt::Key_Space)) {
            zv::core::reported([this] { sb1Click(); });
            return true;
        }
        if (watched == DBLookupListBox2 && (enter || key == Qt::Key_Delete)) {
            zv::core::reported([this] { sb2Click(); });
            return true;
        }
        return false;
    }
    return NomenclatureEditor::eventFilter(watched, event);
}

} // namespace zv::personnel
