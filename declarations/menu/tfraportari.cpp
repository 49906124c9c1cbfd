/*
 * Shows a full-screen menu of nine numbered buttons and runs the action that the program has put
 * in `open` for the chosen one. A click passes through `press`, which turns the number into an
 * index; number 5 first asks for a section and narrows the employees to it while its action runs.
 * Actions run inside `reported`, so their errors end as messages. The banner is written again
 * after clicks, keys and activation, since an opened form may have changed it.
 */
#include "tfraportari.h"

#include <lookdialog.h>
#include <lookup.h>
#include <vextorbutton.h>

#include <dataset.h>
#include <dataseterror.h>
#include <messageboxes.h>

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::declarations {

namespace {

/// Runs a button's action: a failure is shown and ends the action, so that no error leaves
/// through the window system's event handling.
template <typename Action> void reported(Action &&action)
{
    // An Abort ends the action in silence. Handlers are tried in order, so it has to stay ahead of
    // the general std::exception one.
    try {
        std::forward<Action>(action)();
    } catch (const zv::data::Abort &) {
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

struct Place {
    int number;
    const char *name;
    int row, column;
};

// The grid as the user sees it: the component names follow their handlers.
constexpr Place kPlaces[] = {
    {1, "VextorButton1", 0, 0}, {9, "VextorButton9", 0, 1}, {2, "VextorButton5", 0, 2},
    {3, "VextorButton4", 1, 0}, {4, "VextorButton8", 1, 1}, {5, "VextorButton3", 1, 2},
    {6, "VextorButton6", 2, 0}, {7, "VextorButton2", 2, 1}, {8, "VextorButton7", 2, 2},
};

} // namespace

// Indexed by button number less one: number 9 reads entry 8, "Declaratie unica 112". Reordering
// the list would put captions on buttons that open something else.
const std::array<const char *, 9> &raportariCaptions()
{
    static const std::array<const char *, 9> captions = {
        "Somaj (A.J.O.F.M.)", "Pensii(C.N.P.A.S.)", "Sanatate (C.A.S.S.)", "I.T.M.",           "Rectificari",
        "Fise fiscale",       "Cumul",              "Declaratia 100/102",  "Declaratie unica 112",
    };
    return captions;
}

TfRaportari::TfRaportari(QObject &dataModule, RaportariServices services, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fRaportari"));
    setWindowTitle(QStringLiteral("Raportari"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("glHoleShape1"));
    top->setFixedHeight(24);
    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("glHoleShape2"));
    bottom->setFixedHeight(26);
    for (QFrame *shape : {top, bottom})
        shape->setFrameShape(QFrame::Panel), shape->setFrameShadow(QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(40, 40, 40, 40);
    grid->setSpacing(40);
    layout->addLayout(grid, 1);
    layout->addWidget(bottom);

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(16);
    for (const Place &p : kPlaces) {
        auto *vb = new zv::controls::VextorButton(this);
        vb->setObjectName(QString::fromLatin1(p.name));
        vb->CaptionFont = font;
        vb->FirstCaptionFont = font;
        vb->FromColor = zv::widgets::windowsColor(3552822);
        vb->ToColor = QColor(0xC0, 0xC0, 0xC0);
        vb->BorderColor = zv::widgets::windowsColor(15906728);
        vb->BorderSize = 2;
        vb->XShadowDepth = vb->YShadowDepth = 5;
        vb->TrueShadow = true;
        vb->TubeEfect = true;
        vb->Decoration = false;
        vb->SetFirstCaption(QString::number(p.number));
        vb->SetCaption(QString::fromLatin1(raportariCaptions()[size_t(p.number - 1)]));
        vb->SetActionList(this);
        vb->setMinimumSize(240, 70);
        vb->setMaximumHeight(110);
        // The outer columns and rows keep to their edges; the centre keeps its place.
        Qt::Alignment align = p.column == 0 ? Qt::AlignLeft : p.column == 2 ? Qt::AlignRight : Qt::AlignHCenter;
        // Number 9, at row 0 and column 1, is thus held to the top and centred across, while
        // number 4 in the middle is centred both ways.
        align |= p.row == 0 ? Qt::AlignTop : p.row == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
        grid->addWidget(vb, p.row, p.column, align);
        const int number = p.number;
        // The digit keys reach the buttons as shortcuts: the banner names the menu again after them too.
        connect(vb, &zv::controls::VextorButton::clicked, this, [this, number] {
            reported([this, number] { press(number); });
            writeCaption();
        });
        // Slots follow the number and not the order of placing: number 9 is placed second but kept
        // in slot 8.
        buttons[size_t(number - 1)] = vb;
    }

    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F11);
    // The shortcut works wherever the focus is in this window, but only once the action belongs to
    // a widget, hence addAction.
    action1->setShortcutContext(Qt::WindowShortcut);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] {
        reported([this] { Action1Execute(); });
        writeCaption();
    });
}

void TfRaportari::writeCaption()
{
    if (m_services.banner)
        m_services.banner(windowTitle());
}

void TfRaportari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    writeCaption();
}

// ActivationChange comes both on gaining and on losing activation. Only the gain counts, for
// instance on return from a form opened here; otherwise the menu would overwrite the title of the
// window just activated.
void TfRaportari::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        writeCaption();
}

void TfRaportari::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The picture is in no layout, so it is sized by hand to the whole window and put below the
    // buttons, then loaded again for the new size.
    img->setGeometry(rect());
    img->lower();
    if (m_services.loadBackground)
        m_services.loadBackground(img);
}

void TfRaportari::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    writeCaption();
}

void TfRaportari::Action1Execute()
{
    if (m_services.employeeActions)
        m_services.employeeActions();
}

// A number outside 1 to 9 is ignored, which keeps the index within 0 to 8, and a button whose
// action is not set does nothing.
void TfRaportari::press(int number)
{
    if (number < 1 || number > 9)
        return;
    if (number == 5) {
        VextorButton3Click();
        return;
    }
    if (const auto &show = open[size_t(number - 1)])
        show();
}

// Number 5's handler, despite the 3 in its name. A chosen section 12 gives the filter idsectie =
// '12', which lasts only until `show` returns, so the opened action has to finish with the
// employees before returning. With no section chosen nothing opens, yet a filter set earlier on
// the employees is cleared as well.
void TfRaportari::VextorButton3Click()
{
    zv::data::DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    // Whatever happens, the employees are shown whole again afterwards.
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    try {
        const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
        if (section) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
            employees.setFiltered(true);
            if (const auto &show = open[4])
                show();
        }
    } catch (...) {
        // The error goes on to `reported` in the click handler, which shows it after the filter is
        // gone.
        unfilter();
        throw;
    }
    unfilter();
}

} // namespace zv::declarations
