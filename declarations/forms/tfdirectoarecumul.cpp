/*
 * Edits the list of folders in two modes that exclude each other: browsing, with the grid enabled
 * and the fields disabled, and editing, the other way round. The navigator switches between them
 * through its two callbacks, and each show of the form starts again in browsing mode. The keyboard
 * follows the same split, since the event filter hands grid keys to the navigator and treats
 * Escape and Enter separately in the fields.
 */
#include "tfdirectoarecumul.h"

#include <cumul/cumul.h>
#include <reported.h>
#include <udm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::declarations {

using zv::core::reported;

TfDirectoareCumul::TfDirectoareCumul(Tdm &dm, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fDirectoareCumul"));
    setWindowTitle(QStringLiteral("Directoare cumulare declararii"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 54, 4, 4); // room for the record bar on top
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is for choosing a row only; values change through the two bound fields below it.
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setDataSource(&dm.sDirectoare);
    dbg->dataModel()->setColumns({QStringLiteral("denumire1"), QStringLiteral("denumire")},
                                 {QStringLiteral("Schema"), QStringLiteral("Director")});
    dbg->horizontalHeader()->setStretchLastSection(true);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    auto *fields = new QGridLayout(panel);
    fields->setContentsMargins(0, 0, 0, 0);
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    m_binder->bind(DBEdit1, &dm.sDirectoare, QStringLiteral("denumire1"));
    DBEdit2 = new QLineEdit(panel);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    m_binder->bind(DBEdit2, &dm.sDirectoare, QStringLiteral("denumire"));
    bDirector = new QPushButton(QStringLiteral("..."), panel);
    bDirector->setObjectName(QStringLiteral("bDirector"));
    bDirector->setAutoDefault(false);
    fields->addWidget(new QLabel(QStringLiteral("Schema"), panel), 0, 0);
    fields->addWidget(DBEdit1, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Director"), panel), 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    fields->addWidget(bDirector, 1, 2);
    panel->setEnabled(false);
    layout->addWidget(panel);
    for (QLineEdit *e : {DBEdit1, DBEdit2})
        e->installEventFilter(this);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    connect(bDirector, &QPushButton::clicked, this, [this] { reported([this] { alegeDirector(); }); });

    // The dialog returns an empty string on Cancel, which becomes "nothing" here so that callers
    // need not test for empty text. The path is stored with the platform's separators: on Windows
    // C:/decl becomes C:\decl.
    bffd1 = [this](const QString &start) -> std::optional<QString> {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Alegeti directorul"), start);
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(QDir::toNativeSeparators(folder));
    };

    nav = new TNav(this, nullptr, &dm.tDirectoare, Qt::AlignTop, 50);
    // The panel is enabled before the focus moves, because a disabled widget cannot take it. The
    // grid is disabled so that another row cannot be picked there while this one is being edited.
    nav->OnInainte = [this](QObject *) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        DBEdit1->setFocus();
    };
    nav->OnDupaSalvare = [this](QObject *) {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    };
    resize(462, 343);
}

void TfDirectoareCumul::alegeDirector()
{
    zv::data::DataSet &t = m_dm.tDirectoare;
    // The folder may be written only into a row already in edit or insert; in any other state the
    // call does nothing.
    if (t.state() != zv::data::DataSetState::Edit && t.state() != zv::data::DataSetState::Insert)
        return;
    // The browse dialog opens on the folder the row holds now.
    const QString current = t[QStringLiteral("denumire")].asString();
    const std::optional<QString> folder = bffd1 ? bffd1(current) : std::nullopt;
    if (!folder)
        return;
    // The value goes into the dataset and not into DBEdit2, so the bound fields are refreshed
    // afterwards to show it. The row is not posted here; it stays in edit until it is saved or
    // given up.
    t[QStringLiteral("denumire")].setValue(*folder);
    m_binder->refreshAll();
}

void TfDirectoareCumul::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] {
        // The table is opened first, so that the buttons are brought up to date against the opened
        // table.
        rules::deschideDirectoare(m_dm);
        nav->ActualizeazaButoane();
    });
    panel->setEnabled(false);
    dbg->setEnabled(true);
    dbg->setFocus();
}

bool TfDirectoareCumul::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    // In the grid the navigator decides, through the returned value, whether the key is consumed.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == dbg)
        return navGridKey(*nav, key);
    if (watched == DBEdit1 || watched == DBEdit2) {
        // Escape gives up the edit through the navigator; returning true stops the key here, so it
        // does not also act on the form.
        if (key == Qt::Key_Escape) {
            reported([this] { nav->Renunta(); });
            return true;
        }
        // Enter moves on to the next widget, as Tab would, and is consumed as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::declarations
