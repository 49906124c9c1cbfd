/*
 * Lets the user pick an employee and start one of the actions on him. Typing in the search field
 * moves the shared tPersonal dataset, whose data source signals then refresh the field with the
 * current number; the grid works on the same data source. A chosen list row or a hot key ends in
 * run(), which dispatches by position in actions(), so the list, the hot keys and the handlers
 * depend on that one order. The callbacks and the employee record are set from outside, and an
 * action without its target opens nothing.
 */
#include "tfmeniupersonal.h"

#include <lookup.h>
#include <forms/reported.h>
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
#include <QVBoxLayout>

#include <algorithm>

namespace zv::personnel {

using zv::data::DataSet;

TfMeniuPersonal::TfMeniuPersonal(QObject &dataModule, QWidget *parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("fMeniuPersonal"));
    setWindowTitle(QStringLiteral("Cauta Salariat"));
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&zv::core::dataSource(dataModule, QStringLiteral("sPersonal")));
    dbg->dataModel()->setColumns({QStringLiteral("marca"), QStringLiteral("nume"), QStringLiteral("prenume")});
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
        auto *item = new QListWidgetItem(QString(caption).remove(QLatin1Char('&')), actiuni);
        auto *label = new QLabel(hotKeyMarkup(caption), actiuni);
        label->setTextFormat(Qt::RichText);
        // The label covers the row, so clicks must pass through it to reach the list and select or
        // activate the item.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setContentsMargins(4, 0, 4, 0);
        item->setData(Qt::UserRole, caption);
        // A widget set on an item does not size its row, so the row takes the label's size, with
        // at least 20 pixels of height.
        item->setSizeHint(QSize(label->sizeHint().width() + 8, std::max(label->sizeHint().height(), 20)));
        // The item's own text would show behind the label; it is drawn transparent so that just
        // the label is seen.
        item->setForeground(Qt::transparent);
        actiuni->setItemWidget(item, label);
    }
    detalii = new QPushButton(QStringLiteral("Detalii salariat"), this);
    // Keeps Enter in the dialog from pressing this button, as it would with a push button's
    // default setting in a dialog.
    detalii->setAutoDefault(false);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Marca"), marca);
    top->addRow(QStringLiteral("Salariat curent"), Edit1);
    auto *right = new QVBoxLayout;
    right->addWidget(actiuni);
    right->addWidget(detalii);
    auto *body = new QHBoxLayout;
    body->addWidget(dbg, 2);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);

    connect(marca, &QLineEdit::textEdited, this, [this](const QString &text) { reported([this, &text] { searchMarca(text); }); });
    connect(actiuni, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { reported([this, item] { run(actiuni->row(item)); }); });
    connect(detalii, &QPushButton::clicked, this, [this] {
        if (details)
            details();
    });
    actiuni->installEventFilter(this);
    marca->installEventFilter(this);
    // "Salariat curent" follows the employee chosen in the grid or by the search.
    zv::data::DataSource *employees = &zv::core::dataSource(dataModule, QStringLiteral("sPersonal"));
    for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
        connect(employees, signal, this, [this] {
            // Changes made while the menu is hidden are skipped; showEvent catches up when it
            // opens.
            if (isVisible())
                showCurrentEmployee();
        });
}

QString TfMeniuPersonal::hotKeyMarkup(const QString &caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // No ampersand, or one at the very end, gives no hot key; the caption is then just escaped.
    if (amp < 0 || amp + 1 >= caption.size())
        return caption.toHtmlEscaped();
    // The three pieces are escaped separately so that the underline is the sole markup: Pri&me
    // splits into Pri, an underlined m, and e.
    return caption.left(amp).toHtmlEscaped() + QStringLiteral("<u>") + caption.mid(amp + 1, 1).toHtmlEscaped()
        + QStringLiteral("</u>") + caption.mid(amp + 2).toHtmlEscaped();
}

int TfMeniuPersonal::actionOfHotKey(QChar key)
{
    const QStringList all = actions();
    for (int i = 0; i < all.size(); ++i) {
        const qsizetype amp = all[i].indexOf(QLatin1Char('&'));
        // The first match in list order wins: p gives 1, the Date personale entry, before Pontaj
        // at 3.
        if (amp >= 0 && amp + 1 < all[i].size() && all[i].at(amp + 1).toLower() == key.toLower())
            return i;
    }
    return -1;
}

QStringList TfMeniuPersonal::actions()
{
    return {QStringLiteral("Date &salarizare"), QStringLiteral("Date &personale"), QStringLiteral("Drepturi &banesti"),
            QStringLiteral("&Pontaj"), QStringLiteral("&Avans"), QStringLiteral("Pri&me"),
            QStringLiteral("Alte &drepturi salariale"), QStringLiteral("&Transfer")};
}

DataSet *TfMeniuPersonal::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

void TfMeniuPersonal::searchMarca(const QString &text)
{
    DataSet *p = ds("tPersonal");
    if (p->isActive() && !text.trimmed().isEmpty())
        p->locate(QStringLiteral("marca"), text.trimmed(), zv::data::LocateOption::CaseInsensitive);
}

void TfMeniuPersonal::run(int index)
{
    const QStringList all = actions();
    if (index < 0 || index >= all.size())
        return;
    // The first and last positions have handlers here, so reordering actions() means changing
    // these tests too. The others are looked up in open by the full caption, ampersand included; a
    // caption not filled in yields an empty function and nothing opens.
    if (index == 0)
        DateSalarizare();
    else if (index == all.size() - 1)
        Transfer();
    else if (const std::function<void()> show = open.value(all[index]))
        show();
    if (banner)
        banner(windowTitle());
}

void TfMeniuPersonal::DateSalarizare()
{
    // A true answer refuses the action; with no callback set it goes ahead.
    if (dreptSalarizare && dreptSalarizare()) {
        zv::ui::showMessage(noRightsMessage());
        return;
    }
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty() || !employeeRecord)
        return;
    // Read before the filters are set, since filtering can move the current row.
    const QVariant id = p->fieldByName(QStringLiteral("id")).value();
    const QVariant section = p->fieldByName(QStringLiteral("idsectie")).value();
    if (DataSet *cor = ds("tCor"); cor->isActive())
        cor->locate(QStringLiteral("cod"), p->fieldByName(QStringLiteral("cor")).value());
    DataSet *c = ds("tCoasigurati");
    c->setFilter(QStringLiteral("idpers = '%1'").arg(id.toString()));
    c->setFiltered(true);
    if (DataSet *s = ds("tSectii"); s->isActive())
        s->locate(QStringLiteral("id"), section);
    p->setFilter(QStringLiteral("idsectie = '%1'").arg(section.toString()));
    p->setFiltered(true);
    p->locate(QStringLiteral("id"), id);
    employeeRecord->prepareFunctionList();
    employeeRecord->exec();
    // The user may have moved to another employee in the record; go back to the one it was opened
    // on, and again after the filter is dropped.
    p->locate(QStringLiteral("id"), id);
    p->setFiltered(false);
    p->setFilter(QString());
    p->locate(QStringLiteral("id"), id);
    employeeRecord->restoreFunctionList();
}

void TfMeniuPersonal::Transfer()
{
    DataSet *p = ds("tPersonal");
    if (!p->isActive() || p->isEmpty() || !transfer)
        return;
    // The row is put in edit mode before the callback runs; nothing here posts or cancels it, and
    // the callback's result is not used.
    p->edit();
    transfer();
}

void TfMeniuPersonal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (banner)
        banner(windowTitle());
    showCurrentEmployee();
    marca->setFocus();
}

void TfMeniuPersonal::showCurrentEmployee()
{
    reported([this] {
        DataSet *p = ds("tPersonal");
        Edit1->setText(p->isActive() && !p->isEmpty() ? p->fieldByName(QStringLiteral("marca")).asString() : QString());
    });
}

bool TfMeniuPersonal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == marca && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            actiuni->setFocus();
            if (!actiuni->currentItem())
                actiuni->setCurrentRow(0);
            // Consumed, so that Enter moves to the actions and does not reach the dialog's own
            // Enter handling.
            return true;
        }
        // A hot key in the list (or Alt with it anywhere) runs its action.
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool alt = k->modifiers() & Qt::AltModifier;
        if ((watched == actiuni || alt) && !k->text().isEmpty()) {
            const int index = actionOfHotKey(k->text().at(0));
            if (index >= 0) {
                actiuni->setCurrentRow(index);
                reported([this, index] { run(index); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
