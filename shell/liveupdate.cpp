/*
 * Shows what a new version brings, downloads it on request and reports where the verified file
 * lies. The main window fills in the server, identity, folder and description before showing the
 * window. Pressing the download button swaps the description for a progress strip and runs
 * downloadUpdate, whose callback drives the bar. The outcome then decides whether the window
 * closes, the program is asked to end through terminate, or the file is left for later.
 */
#include "liveupdate.h"


#include <lookdialog.h>
#include <vextorbutton.h>
#include <messageboxes.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zv::shell {

using namespace zv::controls;
using namespace zv::widgets;

TfLiveUpdate::TfLiveUpdate(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fLiveUpdate"));
    setWindowTitle(QStringLiteral("Live Update"));
    auto *outer = new QVBoxLayout(this);
    pansus = new QWidget(this);
    auto *l = new QVBoxLayout(pansus);
    l->addWidget(new QLabel(QStringLiteral("Descriere"), pansus));
    desc = new QTextBrowser(pansus);
    // With links off, a click in the description does not replace the displayed text.
    desc->setOpenLinks(false);
    l->addWidget(desc, 1);
    auto *box = new QGroupBox(QStringLiteral("[ Actiune dupa descarcare ]"), pansus);
    auto *bl = new QVBoxLayout(box);
    actiune = new QButtonGroup(this);
    auto *r0 = new QRadioButton(QStringLiteral("Opreste aplicatia imediat si instaleaza actualizarile"), box);
    auto *r1 = new QRadioButton(QStringLiteral("Instaleaza actualizarile dupa ce parasesc aplicatia"), box);
    // The ids are what SpeedButton1Click reads through checkedId(): 0 stops the program after the
    // download, 1 lets it run on.
    actiune->addButton(r0, 0);
    actiune->addButton(r1, 1);
    r0->setChecked(true);
    bl->addWidget(r0);
    bl->addWidget(r1);
    l->addWidget(box);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new VextorButton(pansus);
    SpeedButton1->SetCaption(QStringLiteral("Descarca"));
    SpeedButton2 = new VextorButton(pansus);
    SpeedButton2->SetCaption(QStringLiteral("Renunta"));
    for (VextorButton *b : {SpeedButton1, SpeedButton2}) {
        b->setFixedSize(110, 30);
        b->XShadowDepth = b->YShadowDepth = 4;
        b->FromColor = QColor(0x36, 0x36, 0x36);
        b->ToColor = QColor(0xC0, 0xC0, 0xC0);
        b->TubeEfect = true;
        buttons->addWidget(b);
    }
    l->addLayout(buttons);
    outer->addWidget(pansus);
    panjos = new QWidget(this);
    auto *jl = new QHBoxLayout(panjos);
    desclb = new QLabel(QStringLiteral("Descarcare actualizare"), panjos);
    pb = new QProgressBar(panjos);
    jl->addWidget(desclb);
    jl->addWidget(pb, 1);
    panjos->hide();
    outer->addWidget(panjos);
    resize(480, 360);
    connect(SpeedButton1, &VextorButton::clicked, this, &TfLiveUpdate::SpeedButton1Click);
    connect(SpeedButton2, &VextorButton::clicked, this, &TfLiveUpdate::SpeedButton2Click);
}

// The description is loaded here, so textDescriere must be set before show().
void TfLiveUpdate::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    lookOnShow(this, windowTitle());
    desc->setHtml(textDescriere);
    // Queued, so that it runs after the show event has been dealt with.
    QMetaObject::invokeMethod(this, [this] { lookOnActivate(this); }, Qt::QueuedConnection);
}

// Escape takes the button's path instead of QDialog's reject(), so the rule about lookOnClose
// holds for both.
void TfLiveUpdate::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        SpeedButton2Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfLiveUpdate::SpeedButton2Click()
{
    if (!actualizareObligatorie)
        lookOnClose(this);
    close();
}

void TfLiveUpdate::SpeedButton1Click()
{
    pansus->hide();
    panjos->show();
    // Shrinks the window to the strip and tucks it into the parent's lower right corner: with that
    // corner at (1919, 1079), a window of 480 by 40 moves to (1439, 1039).
    if (QWidget *main = parentWidget()) {
        resize(width(), panjos->sizeHint().height());
        move(main->geometry().bottomRight() - QPoint(width(), height()));
    }
    QApplication::processEvents();
    const DownloadResult r = downloadUpdate(setting, server, identity, folder, [this](qint64 done, qint64 total) {
        // The bar counts in int, so both numbers are capped: a total of 3,000,000,000 becomes
        // 2,147,483,647 instead of overflowing.
        pb->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        pb->setValue(int(std::min<qint64>(done, INT_MAX)));
        QApplication::processEvents();
    });
    switch (r.outcome) {
    case DownloadOutcome::Verified:
        break;
    case DownloadOutcome::BadData:
        zv::ui::showMessage(QStringLiteral("Date incorecte"));
        close();
        return;
    case DownloadOutcome::ConnectionDied:
        zv::ui::showMessage(QStringLiteral("Conexiunea a murit"));
        close();
        return;
    case DownloadOutcome::Unreachable:
    case DownloadOutcome::NoPassword:
        return;
    default:
        descarcat = false;
        close();
        return;
    }
    pb->setValue(pb->maximum());
    desclb->setText(QStringLiteral("Descarcare terminata"));
    QApplication::processEvents();
    // Must be set before terminate() is called, because the main window's callback copies the path
    // from here.
    kitInstalare = r.file;
    // The setup program is not started by this program: nothing authenticates it beyond a digest
    // sent by the same server. The place of the verified file is reported instead.
    zv::ui::showMessage(QStringLiteral("Actualizarea a fost descarcata si verificata:\n") + r.file +
                        QStringLiteral("\nInstalati-o dupa ce parasiti aplicatia."));
    // A mandatory update stops the program whichever option is checked. This path returns before
    // descarcat is set.
    if (actiune->checkedId() == 0 || actualizareObligatorie) {
        zv::ui::showMessage(QStringLiteral("Aplicatia se va opri"));
        if (terminate)
            terminate();
        return;
    }
    descarcat = true;
}

} // namespace zv::shell
