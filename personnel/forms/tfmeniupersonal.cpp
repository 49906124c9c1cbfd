/*
 * Finds an employee in a grid or by `marca` and runs one of eight actions on the current record of
 * `tPersonal`. Enter in the grid opens the action list, and a click or a hot key there leads to
 * run(), which asks refuzata() about the user's rights and then calls the callback kept in `open`
 * under the action's caption. Most actions go through withReturn(), which may filter the dataset
 * to the employee's section and afterwards puts filter and record back. The position of a caption
 * in actions() is the index used by the list rows, refuzata() and run(), so the three must change
 * together.
 */
#include "tfmeniupersonal.h"

#include <deschiderepersonal.h>
#include <lookup.h>
#include <reported.h>
#include <forms/tfpersonal.h>
#include <menus.h>

#include <datasetmodel.h>
#include <dataset.h>
#include <messageboxes.h>
#include <vextorgrid.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::personnel {

using zv::data::DataSet;

TfMeniuPersonal::TfMeniuPersonal(QObject &dataModule, QWidget *parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fMeniuPersonal"));
    setWindowTitle(QStringLiteral("Cauta Salariat"));
    resize(783, 477);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&zv::core::dataSource(dataModule, QStringLiteral("sPersonal")));
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP")});
    dbg->setColumnWidth(0, 267);
    dbg->setColumnWidth(1, 255);
    dbg->setColumnWidth(2, 199);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    marca = new QLineEdit(this);
    marca->setObjectName(QStringLiteral("marca"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    actiuni = new QListWidget(this);
    actiuni->setObjectName(QStringLiteral("actiuni"));
    // The captions with their hot key underlined, as a menu shows them (no "&").
    for (const QString &caption : actions()) {
        // The item keeps plain text, but a label drawn over it shows the underlined letter. The
        // item's own text is made transparent so that it is not seen twice, and the label lets
        // mouse events through so that clicks still reach the list and raise itemClicked.
        auto *item = new QListWidgetItem(QString(caption).remove(QLatin1Char('&')), actiuni);
        auto *label = new QLabel(hotKeyMarkup(caption), actiuni);
        label->setTextFormat(Qt::RichText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setContentsMargins(4, 0, 4, 0);
        item->setData(Qt::UserRole, caption);
        item->setSizeHint(QSize(label->sizeHint().width() + 8, std::max(label->sizeHint().height(), 20)));
        item->setForeground(Qt::transparent);
        actiuni->setItemWidget(item, label);
    }
    operatiuni = new QToolButton(this);
    operatiuni->setObjectName(QStringLiteral("operatiuni"));
    operatiuni->setText(QStringLiteral("Operatiuni"));
    operatiuni->setCheckable(true);
    operatiuni->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    operatiuni->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    detalii = new QPushButton(QStringLiteral("Detalii salariat"), this);
    detalii->setObjectName(QStringLiteral("JvXPButton1"));
    detalii->setAutoDefault(false);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Marca"), marca);
    top->addRow(QStringLiteral("Salariat curent"), Edit1);
    auto *right = new QVBoxLayout;
    right->addWidget(operatiuni);
    right->addWidget(actiuni, 1);
    right->addStretch();
    right->addWidget(detalii);
    auto *body = new QHBoxLayout;
    body->addWidget(dbg, 2);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);

    // textEdited comes only from the user's typing, so setting the text from code starts no
    // search.
    connect(marca, &QLineEdit::textEdited, this, [this](const QString &text) { zv::core::reported([this, &text] { searchMarca(text); }); });
    connect(actiuni, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { zv::core::reported([this, item] { run(actiuni->row(item)); }); });
    connect(operatiuni, &QToolButton::toggled, this, [this](bool on) { actiuni->setVisible(on); });
    connect(detalii, &QPushButton::clicked, this, [this] {
        if (details)
            zv::core::reported(details);
    });
    actiuni->installEventFilter(this);
    marca->installEventFilter(this);
    dbg->installEventFilter(this);
    // In a scrolling view, mouse presses arrive at the viewport and keys at the view itself, so
    // both are watched.
    dbg->viewport()->installEventFilter(this);
    detalii->installEventFilter(this);
    expandActiuni(false);
    // "Salariat curent" follows the employee chosen in the grid or by the search.
    zv::data::DataSource *employees = &zv::core::dataSource(dataModule, QStringLiteral("sPersonal"));
    // Moves made while the window is hidden are ignored here, and showEvent() catches up by
    // calling showCurrentEmployee() itself.
    for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
        connect(employees, signal, this, [this] {
            if (isVisible())
                showCurrentEmployee();
        });
}

// Underlines the letter after the first "&" and drops the "&": "Pri&me" splits at position 3 into
// "Pri", an underlined "m" and "e". The parts are escaped one by one so that the added tags
// survive. A caption with no "&", or with one as its last character, is returned escaped as it is.
QString TfMeniuPersonal::hotKeyMarkup(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size())
        return caption.toHtmlEscaped();
    return caption.left(amp).toHtmlEscaped() + QStringLiteral("<u>") + caption.mid(amp + 1, 1).toHtmlEscaped()
        + QStringLiteral("</u>") + caption.mid(amp + 2).toHtmlEscaped();
}

// Compares without regard to case and returns the first match in list order, or -1: "M" gives 5
// through "Pri&me".
int TfMeniuPersonal::actionOfHotKey(QChar key)
{
    const QStringList all = actions();
    for (int i = 0; i < all.size(); ++i) {
        const qsizetype amp = all[i].indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < all[i].size() && all[i].at(amp + 1).toLower() == key.toLower())
            return i;
    }
    return -1;
}

// The full captions, "&" included, are also the keys of `open`, so a changed spelling must be
// changed where the callbacks are registered too.
QStringList TfMeniuPersonal::actions()
{
    return {QStringLiteral("Date &salarizare"), QStringLiteral("Date &personale"), QStringLiteral("Drepturi &banesti"),
            QStringLiteral("&Pontaj"), QStringLiteral("&Avans"), QStringLiteral("Pri&me"),
            QStringLiteral("Alte &drepturi salariale"), QStringLiteral("&Transfer")};
}

// The pointer is taken from a reference, so callers test isActive() and not null.
DataSet *TfMeniuPersonal::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

// Runs at each edit of the field. Blank text leaves the current record alone, and a number that is
// not found gives no message, since the user may still be typing. SpeedButton1Click() is the
// search that reports a miss.
void TfMeniuPersonal::searchMarca(const QString &text)
{
    DataSet *p = ds("tPersonal");
    if (p->isActive() && !text.trimmed().isEmpty())
        p->locate(QStringLiteral("marca"), text.trimmed(), zv::data::LocateOption::CaseInsensitive);
}

void TfMeniuPersonal::SpeedButton1Click()
{
    DataSet *p = ds("tPersonal");
    if (!p->isActive())
        return;
    if (!p->locate(QStringLiteral("marca"), marca->text().trimmed(), zv::data::LocateOption::CaseInsensitive))
        zv::ui::showMessage(QStringLiteral("Marca inexistenta!!!"));
}

bool TfMeniuPersonal::actiuniExpandate() const
{
    return operatiuni->isChecked();
}

void TfMeniuPersonal::expandActiuni(bool expanded)
{
    operatiuni->setChecked(expanded);
    // Set directly as well as through the button's toggled signal, because setChecked() emits
    // nothing when the state does not change. In the constructor the button is already unchecked,
    // so without this line the list would start visible.
    actiuni->setVisible(expanded);
}

// Works in two steps. The first Enter remembers the employee, moves `tSectii` to his section and
// opens the actions; the next Enter in the grid clears actiuniDeschise and opens the details.
// Collapsing the list does not clear the flag, so the second step still follows after the focus
// returns to the grid.
void TfMeniuPersonal::enterInLista()
{
    if (actiuniDeschise) {
        actiuniDeschise = false;
        if (details)
            details();
        return;
    }
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty())
        return;
    idSalariat = p->fieldByName(QStringLiteral("id")).asLargeInt();
    actiuni->setEnabled(true);
    if (DataSet *s = ds("tSectii"); s->isActive())
        s->locate(QStringLiteral("id"), p->fieldByName(QStringLiteral("idsectie")).value());
    expandActiuni(true);
    actiuniDeschise = true;
    actiuni->setFocus();
    // An action selected earlier stays selected; the first row is taken only when there is none.
    if (!actiuni->currentItem())
        actiuni->setCurrentRow(0);
}

// Returns true when the action is refused. A set `salarizare` flag refuses 0, 1, 2 and 7, and a
// set `personal` flag refuses 3, 5 and 6. For 4, `administrare` or `guest` lifts the refusal: a
// user with `personal` and `administrare` set may open "&Avans" (4) but not "Pri&me" (5).
bool TfMeniuPersonal::refuzata(int index, const DrepturiUtilizator &d)
{
    switch (index) {
    case 0:  // "Date &salarizare", "Date &personale", "Drepturi &banesti", "&Transfer": the personnel button
    case 1:
    case 2:
    case 7:
        return d.salarizare;
    case 3:  // "&Pontaj", "Pri&me", "Alte &drepturi salariale": the payroll button
    case 5:
    case 6:
        return d.personal;
    case 4:  // "&Avans": the advances button
        return d.personal && !d.administrare && !d.guest;
    default:
        return false;
    }
}

// Runs `action` on the current employee and then restores `tPersonal`, also when the action
// throws, because the work is done in a destructor. With `sectionFilter` the action sees only the
// employees of his section. Nothing runs when the dataset is closed or empty.
void TfMeniuPersonal::withReturn(bool sectionFilter, const std::function<void()> &action)
{
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty())
        return;
    // The employee remembered by enterInLista() is preferred to the current row; an id of 0 means
    // there is none.
    const QVariant back = idSalariat != 0 ? QVariant(idSalariat) : p->fieldByName(QStringLiteral("id")).value();
    struct Return {
        DataSet *p;
        QVariant id;
        bool filtered;
        ~Return()
        {
            zv::core::reported([this] {
                if (p->state() != zv::data::DataSetState::Browse)
                    p->cancel();
                // The order matters: a pending edit is cancelled first, and the filter goes before
                // locate(), since the wanted employee may lie outside the filtered section.
                if (filtered) {
                    p->setFiltered(false);
                    p->setFilter(QString());
                }
                p->locate(QStringLiteral("id"), id);
            });
        }
    } ret{p, back, sectionFilter};
    if (sectionFilter) {
        // Both values are read before filtering, which can move the current record; locate() then
        // returns to the same employee. Section 7 gives the filter idsectie = '7'.
        const QVariant id = p->fieldByName(QStringLiteral("id")).value();
        const QVariant section = p->fieldByName(QStringLiteral("idsectie")).value();
        if (DataSet *s = ds("tSectii"); s->isActive())
            s->locate(QStringLiteral("id"), section);
        p->setFilter(QStringLiteral("idsectie = '%1'").arg(section.toString()));
        p->setFiltered(true);
        p->locate(QStringLiteral("id"), id);
    }
    action();
}

// Opens the pay rows of the current employee's section and puts his own row in edit. Returns
// false, with nothing in edit, when he has no row there. An edit still pending in `qSalarizare` is
// cancelled before it is opened again.
bool TfMeniuPersonal::payRowOfSection()
{
    DataSet *p = ds("tPersonal");
    const QVariant id = p->fieldByName(QStringLiteral("id")).value();
    const QVariant section = p->fieldByName(QStringLiteral("idsectie")).value();
    if (DataSet *s = ds("tSectii"); s->isActive())
        s->locate(QStringLiteral("id"), section);
    DataSet *q = ds("qSalarizare");
    if (q->state() != zv::data::DataSetState::Inactive && q->state() != zv::data::DataSetState::Browse)
        q->cancel();
    rules::deschideSalarizareaSectiei(*q, section);
    if (!q->locate(QStringLiteral("idpers"), id))
        return false;
    q->edit();
    return true;
}

void TfMeniuPersonal::run(int index)
{
    const QStringList all = actions();
    if (index < 0 || index >= all.size())
        return;
    // With no `drepturi` callback set, nothing is refused.
    if (drepturi && refuzata(index, drepturi())) {
        zv::ui::showMessage(noRightsMessage());
        return;
    }
    // A caption without a callback gives an empty function, hence the test before each call below.
    const std::function<void()> show = open.value(all[index]);
    switch (index) {
    case 0:
        DateSalarizare();
        break;
    case 1:  // "Date &personale": the employee's row in edit, among his section's employees
        withReturn(true, [&] {
            // The edit begins after withReturn() has filtered and found the employee again. If the
            // window leaves the row in edit, withReturn() cancels it.
            ds("tPersonal")->edit();
            if (show)
                show();
        });
        break;
    case 2:  // the pay row of the month: "Drepturi &banesti", "Pri&me", "Alte &drepturi salariale"
    case 5:
    case 6:
        withReturn(false, [&] {
            if (!payRowOfSection()) {
                // the employee came without the month's pay row (a takeover, a row deleted)
                DataSet *p = ds("tPersonal");
                // Without a workMonth callback the message receives 0 for both numbers.
                const std::pair<int, int> month = workMonth ? workMonth() : std::pair<int, int>{0, 0};
                zv::ui::showMessage(noPayRowMessage(p->fieldByName(QStringLiteral("nume")).asString(),
                                                    p->fieldByName(QStringLiteral("prenume")).asString(), month.first,
                                                    month.second));
                return;
            }
            if (show)
                show();
        });
        break;
    case 4:  // "&Avans": the employee's pay row of the month, in edit, among his section's employees
        withReturn(true, [&] {
            DataSet *s = ds("tSalarizare");
            struct Leave {
                DataSet *s;
                ~Leave()
                {
                    // what the advance window did not save is given up
                    zv::core::reported([this] {
                        if (s->state() != zv::data::DataSetState::Browse && s->state() != zv::data::DataSetState::Inactive)
                            s->cancel();
                    });
                }
            } leave{s};
            // With no pay row the edit is skipped but the window still opens. `leave` is destroyed
            // when this lambda ends, so the pay row is cancelled before withReturn() restores
            // `tPersonal`.
            if (s->isActive() && !s->isEmpty())
                s->edit();
            if (show)
                show();
        });
        break;
    case 7:
        Transfer();
        break;
    default:  // "&Pontaj": its opener puts the pay row in edit itself
        withReturn(false, [&] {
            if (show)
                show();
        });
        break;
    }
    // Reached after each action that was let through; a refusal or a bad index returns earlier.
    if (banner)
        banner(windowTitle());
}

void TfMeniuPersonal::DateSalarizare()
{
    // run() has already asked this for index 0; asking again covers a direct call.
    if (drepturi && refuzata(0, drepturi())) {
        zv::ui::showMessage(noRightsMessage());
        return;
    }
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty() || !employeeRecord)
        return;
    const QVariant id = p->fieldByName(QStringLiteral("id")).value();
    if (DataSet *cor = ds("tCor"); cor->isActive())
        cor->locate(QStringLiteral("cod"), p->fieldByName(QStringLiteral("cor")).value());
    // the dependants stay on the employee after the action
    DataSet *c = ds("tCoasigurati");
    c->setFilter(QStringLiteral("idpers = '%1'").arg(id.toString()));
    c->setFiltered(true);
    struct Restore {
        TfPersonal *record;
        ~Restore()
        {
            zv::core::reported([this] { record->restoreFunctionList(); });
        }
    };
    withReturn(true, [&] {
        // The list is prepared before the guard exists, so restoreFunctionList() runs only after a
        // successful preparation. It runs once exec() ends, before withReturn() removes the
        // filter.
        employeeRecord->prepareFunctionList();
        Restore restore{employeeRecord};
        employeeRecord->exec();
    });
}

void TfMeniuPersonal::Transfer()
{
    if (drepturi && refuzata(7, drepturi())) {
        zv::ui::showMessage(noRightsMessage());
        return;
    }
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty() || !transfer)
        return;
    // No section filter here, as the transfer may change the section. withReturn() has gone back
    // to the employee by the time `idsectie` is read below.
    withReturn(false, [&] {
        p->edit();
        transfer();
    });
    // the section the employee is in now
    if (DataSet *s = ds("tSectii"); s->isActive() && !p->isEmpty())
        s->locate(QStringLiteral("id"), p->fieldByName(QStringLiteral("idsectie")).value());
}

void TfMeniuPersonal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (banner)
        banner(windowTitle());
    // Each showing starts from the same state. Clearing actiuniDeschise makes the first Enter open
    // the actions and not the details.
    actiuni->setEnabled(true);
    expandActiuni(false);
    actiuniDeschise = false;
    showCurrentEmployee();
    dbg->setFocus();
}

void TfMeniuPersonal::showCurrentEmployee()
{
    zv::core::reported([this] {
        DataSet *p = ds("tPersonal");
        // Shows the employee's `marca`, or nothing when the dataset is closed or empty.
        Edit1->setText(p->isActive() && !p->isEmpty() ? p->fieldByName(QStringLiteral("marca")).asString() : QString());
    });
}

bool TfMeniuPersonal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const int key = k->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == dbg) {
            // every key in the list collapses the actions first
            expandActiuni(false);
            if (enter) {
                zv::core::reported([this] { enterInLista(); });
                return true;
            }
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
            // Every key pressed in the grid ends in this branch, so the hot key test further down
            // is not reached from there.
            return QDialog::eventFilter(watched, event);
        }
        if (watched == marca && enter) {
            zv::core::reported([this] { SpeedButton1Click(); });
            return true;
        }
        if (watched == actiuni && enter) {
            // Enter does not run the selected action; it closes the list and returns to the grid,
            // where actiuniDeschise makes the next Enter open the details.
            expandActiuni(false);
            dbg->setFocus();
            return true;
        }
        if ((watched == actiuni || watched == detalii) && key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // A hot key in the list (or Alt with it anywhere) runs its action.
        const bool alt = k->modifiers() & Qt::AltModifier;
        // In `marca` and on the details button a letter counts only with Alt, so plain typing is
        // left alone. A matched key is consumed, which keeps the list from using it for its own
        // search by letter.
        if ((watched == actiuni || alt) && !k->text().isEmpty()) {
            const int index = actionOfHotKey(k->text().at(0));
            if (index >= 0) {
                actiuni->setCurrentRow(index);
                zv::core::reported([this, index] { run(index); });
                return true;
            }
        }
    } else if (watched == dbg->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press is not consumed, so the grid still selects the row that was clicked.
        expandActiuni(false);
    } else if (watched == dbg && event->type() == QEvent::FocusIn) {
        actiuni->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
