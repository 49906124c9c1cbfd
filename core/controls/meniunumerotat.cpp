/*
 * Builds a maximized menu from a table of buttons and leads both the mouse and the number keys
 * through the same clicked signal to the virtual press. What press throws is caught in that slot.
 * The window title is the source of the banner text and is written again on show, activation, key
 * press and click. The background label lies outside the layout and follows the dialog's size in
 * resizeEvent.
 */
#include "meniunumerotat.h"

#include "vextorbutton.h"

#include <dataseterror.h>
#include <lookdialog.h>
#include <messageboxes.h>

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::controls {

MeniuNumerotat::MeniuNumerotat(const QString &objectName, const QString &caption, const std::vector<Buton> &def,
                               std::function<void(const QString &)> banner, std::function<void(QLabel *)> loadBackground,
                               QWidget *parent)
    : QDialog(parent), m_banner(std::move(banner)), m_loadBackground(std::move(loadBackground))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    auto *top = new QFrame(this);
    top->setFixedHeight(24);
    auto *bottom = new QFrame(this);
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
    for (const Buton &b : def) {
        auto *vb = new VextorButton(this);
        vb->setObjectName(QString::fromLatin1(b.nume));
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
        // No owner is known to the button yet, so this just stores the number; the key action is
        // made by SetActionList below.
        vb->SetFirstCaption(b.numar);
        vb->SetCaption(QString::fromLatin1(b.titlu));
        vb->SetActionList(this);
        vb->setMinimumSize(240, 60);
        vb->setMaximumHeight(110);
        grid->addWidget(vb, b.rand, b.coloana, b.aliniere);
        // The slot runs long after the constructor, when def may be gone, so it keeps its own copy
        // of the number.
        const QString numar = b.numar;
        connect(vb, &VextorButton::clicked, this, [this, numar] {
            // No failure leaves through the window system: it is shown and ends the action.
            try {
                // Abort ends the action without a message; the other kinds caught below are shown.
                press(numar);
            } catch (const zv::data::Abort &) {
            } catch (const zv::db::DbError &e) {
                zv::ui::showError(e.message());
            } catch (const std::exception &e) {
                zv::ui::showError(QString::fromUtf8(e.what()));
            }
            // Reached after a caught failure too, so this menu's caption returns if the action put
            // another text in the banner.
            writeCaption();
        });
        butoane.push_back(vb);
    }
}

void MeniuNumerotat::writeCaption()
{
    if (m_banner)
        m_banner(windowTitle());
}

void MeniuNumerotat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    writeCaption();
}

void MeniuNumerotat::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes on losing activation as well; without the second test a menu going to
    // the background would overwrite the banner.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        writeCaption();
}

void MeniuNumerotat::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // img is in no layout, so it is stretched over the dialog here and kept beneath the bars and
    // buttons.
    img->setGeometry(rect());
    img->lower();
    if (m_loadBackground)
        m_loadBackground(img);
}

void MeniuNumerotat::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    writeCaption();
}

} // namespace zv::controls
