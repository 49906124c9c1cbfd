/*
 * Builds a frameless, maximized menu dialog from one table whose rows hold a hot key, an object
 * name and a caption. The position of a row in that table is the index shared by the button grid,
 * by `buttons` and by the `open` actions, which are filled from outside this class. A click goes
 * through reported() to press(), which turns the key back into the index, checks the right where
 * one is needed and runs the action. The window title is sent to the banner again after clicks,
 * F11, key presses, showing and activation, so that it names this menu once more.
 */
#include "tfoperatiispeciale.h"

#include <reported.h>
#include <lookdialog.h>
#include <vextorbutton.h>

#include <dataseterror.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

const std::array<OperatiiSpecialeButton, 16> &operatiiSpecialeButtons()
{
    // Row order is the contract: moving a row moves its button and shifts the index its action
    // must have in `open`. Neither the keys nor the object names follow the index. 'S' stands at
    // index 14, before 'E' at 15, and '3' belongs to VextorButton4.
    static const std::array<OperatiiSpecialeButton, 16> buttons = {{
        {'1', "VextorButton1", "Date Societate"},
        {'2', "VextorButton2", "Parametrii aplicatiei"},
        {'3', "VextorButton4", "Zile lucratoare"},
        {'4', "VextorButton3", "Case de sanatate"},
        {'5', "VextorButton5", "Utilizatori aplicatie"},
        {'6', "VextorButton6", "Transe vechime"},
        {'7', "VextorButton7", "Procent vechime"},
        {'8', "VextorButton12", "Initializare note contabile"},
        {'9', "VextorButton8", "Configurare note contabile"},
        {'0', "VextorButton10", "Aspecte si Tematici"},
        {'A', "VextorButton9", "Configurari aplicatie"},
        {'B', "salvare", "Salvare banca date"},
        {'C', "VextorButton11", "Restaurare banca date"},
        {'D', "VextorButton13", "Indexare salarii"},
        {'S', "VextorButton14", "Sarbatori legale"},
        {'E', "VextorButton15", "Tipuri note contabile"},
    }};
    return buttons;
}

// A linear search with exact comparison, so case matters: '0' gives 9, 'A' gives 10 and 'a' gives
// -1.
int TfOperatiiSpeciale::indexOf(char key)
{
    const auto &b = operatiiSpecialeButtons();
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].key == key)
            return int(i);
    return -1;
}

TfOperatiiSpeciale::TfOperatiiSpeciale(OperatiiSpecialeServices services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fOperatiiSpeciale"));
    setWindowTitle(QStringLiteral("Operatii speciale"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    // The picture belongs to no layout. resizeEvent() stretches it over the whole dialog and keeps
    // it below the other widgets.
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
    grid->setContentsMargins(30, 30, 30, 30);
    grid->setSpacing(24);
    layout->addLayout(grid, 1);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setFixedHeight(8);
    pb->setTextVisible(false);
    pb->hide();
    layout->addWidget(pb);
    layout->addWidget(bottom);

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(15);
    const auto &table = operatiiSpecialeButtons();
    for (size_t i = 0; i < table.size(); ++i) {
        auto *vb = new zv::controls::VextorButton(this);
        vb->setObjectName(QString::fromLatin1(table[i].name));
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
        vb->SetFirstCaption(QString(QLatin1Char(table[i].key)));
        vb->SetCaption(QString::fromLatin1(table[i].caption));
        vb->SetActionList(this);
        vb->setMinimumSize(250, 70);
        vb->setMaximumHeight(100);
        // Four buttons to a row: index 14 lands in row 3, column 2.
        grid->addWidget(vb, int(i / 4), int(i % 4));
        // The lambda outlives the loop, so it takes its own copy of the key.
        const char key = table[i].key;
        connect(vb, &zv::controls::VextorButton::clicked, this, [this, key] {
            reported([this, key] { press(key); });
            writeCaption();
        });
        buttons[i] = vb;
    }

    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setText(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F11);
    action1->setShortcutContext(Qt::WindowShortcut);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] {
        reported([this] { Action1Execute(); });
        writeCaption();
    });
}

// A key without a button is ignored, and so is a button whose slot in `open` is still empty.
void TfOperatiiSpeciale::press(char key)
{
    const int i = indexOf(key);
    if (i < 0)
        return;
    // The right is asked for at each press and not remembered. A missing `administrare` callback
    // refuses just as a false answer does.
    if (key == '5' || key == 'C') {
        if (!m_services.administrare || !m_services.administrare()) {
            zv::ui::showMessage(kNoRights);
            return;
        }
    }
    if (const auto &run = open[size_t(i)])
        run();
}

void TfOperatiiSpeciale::progres(int done, int total)
{
    // Reaching the total hides the bar, and so does an empty run: 0 of 0 returns here, before a
    // maximum of 0 could turn the bar into a busy indicator.
    if (done >= total) {
        pb->hide();
        return;
    }
    pb->setMaximum(total);
    pb->setValue(done);
    pb->show();
    // Lets the bar repaint while the caller's loop is still running. Clicks and keys are held back
    // until later, so the user cannot start a second operation inside the first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfOperatiiSpeciale::Action1Execute()
{
    if (m_services.employeeActions)
        m_services.employeeActions();
}

void TfOperatiiSpeciale::writeCaption()
{
    if (m_services.banner)
        m_services.banner(windowTitle());
}

void TfOperatiiSpeciale::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    writeCaption();
}

void TfOperatiiSpeciale::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives both when the window gains and when it loses activation; the banner is
    // written just for the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        writeCaption();
}

void TfOperatiiSpeciale::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    img->setGeometry(rect());
    // Without this the picture could cover the buttons. The geometry is set before
    // loadBackground() so that the callback finds the label at its new size.
    img->lower();
    if (m_services.loadBackground)
        m_services.loadBackground(img);
}

void TfOperatiiSpeciale::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    writeCaption();
}

} // namespace zv::admin
