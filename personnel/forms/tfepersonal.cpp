/*
 * Builds a maximized menu dialog from the entries personnelMenuButtons() returns and sends each
 * button click to press() with that entry's target. press() looks the entry up again and runs the
 * callback stored for the target in `open`. Entries marked forOneSection run between setting and
 * clearing a filter on the shared `tPersonal` dataset, so their callbacks have to block until
 * their window closes.
 */
#include "tfepersonal.h"

#include <programpaths.h>
#include <reported.h>
#include <deschiderepersonal.h>
#include <lookup.h>

#include <dataset.h>
#include <vextorbutton.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace zv::personnel {

TfEPersonal::TfEPersonal(QObject &dataModule, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_design(personnelMenuButtons())
{
    setObjectName(QStringLiteral("fEPersonal"));
    setWindowTitle(QStringLiteral("Personal"));
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    auto *layout = new QGridLayout(this);
    // The picture spans the whole grid, rows 0 to 8 and columns 0 to 2, while the buttons share
    // column 1 from row 1 down. They are created after it, so they are drawn on top of it.
    layout->addWidget(img, 0, 0, 9, 3);
    int row = 1;
    for (const MenuButton &b : m_design) {
        auto *button = new zv::controls::VextorButton(this);
        button->setObjectName(b.name);
        button->SetFirstCaption(QString(b.key));
        button->SetCaption(b.caption);
        button->SetActionList(this);
        button->setMinimumSize(260, 60);
        layout->addWidget(button, row++, 1);
        const MenuTarget target = b.target;
        connect(button, &zv::controls::VextorButton::clicked, this, [this, target] { zv::core::reported([this, target] { press(target); }); });
        buttons.append(button);
    }
    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::Key_F11));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, &TfEPersonal::Action1Execute);
    setWindowState(Qt::WindowMaximized);
}

void TfEPersonal::press(MenuTarget target)
{
    const auto design = std::find_if(m_design.begin(), m_design.end(), [target](const MenuButton &b) { return b.target == target; });
    if (design == m_design.end())
        return;
    if (target == MenuTarget::PersonalData) {
        personalData();
        return;
    }
    // A target without an entry gives an empty function here. A section entry still asks for the
    // section in that case and then opens nothing.
    const std::function<void()> show = open.value(target);
    if (design->forOneSection)
        forOneSection(show);
    else if (show)
        show();
}

void TfEPersonal::forOneSection(const std::function<void()> &show)
{
    // No picker and a cancelled pick look the same: `show` is not run, yet the filter is still
    // cleared below.
    const std::optional<qlonglong> section = pickSection ? pickSection() : std::nullopt;
    zv::data::DataSet &p = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    if (section) {
        p.setFilter(sectionFilter(*section));
        p.setFiltered(true);
        if (show)
            show();
    }
    p.setFiltered(false);
    p.setFilter(QString());
}

void TfEPersonal::personalData()
{
    const QString folder = QDir::currentPath();
    // The photo's passing copy is a working file of the user's (the program gives its data folder).
    caleFotografie = QDir(programFolder.isEmpty() ? zv::rtl::dataFolder() : programFolder).filePath(QStringLiteral("tmp.jpg"));
    // This runs only after a section was chosen, with the filter already on, so the `id` read is
    // that of the current employee among the filtered rows. A section with no employees passes a
    // null QVariant. `studii` is closed as soon as `show` returns.
    forOneSection([this] {
        auto &studii = zv::core::dataSetOf<zv::data::Query>(m_dm, QStringLiteral("studii"));
        zv::data::DataSet &p = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
        rules::deschideStudiile(studii, !p.isEmpty() ? p.fieldByName(QStringLiteral("id")).value() : QVariant());
        if (const std::function<void()> show = open.value(MenuTarget::PersonalData))
            show();
        studii.close();
    });
    // The photo dialogs may have changed the current folder.
    QDir::setCurrent(folder);
}

void TfEPersonal::Action1Execute()
{
    if (actionsMenu)
        actionsMenu();
}

void TfEPersonal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (banner)
        banner(windowTitle());
}

void TfEPersonal::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (loadBackground)
        loadBackground(img);
}

void TfEPersonal::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    // The banner is called again after every key handled here, Esc included.
    if (banner)
        banner(windowTitle());
}

} // namespace zv::personnel
