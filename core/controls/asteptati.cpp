/*
 * Keeps one small always-on-top window in front of long work that runs on the interface thread.
 * The work calls progres between its units; each call updates bar and text, repaints and runs the
 * event loop, which is when a click on the cancel button gets noticed. The window is a single
 * shared object, so its count, text and cancel flag outlive a run unless reset() clears them, as
 * ProgressScope does at both ends.
 */
#include "asteptati.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::controls {

TfAsteptati::TfAsteptati(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fAsteptati"));
    setFixedSize(305, 124);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Asteptati!"), this);
    QFont f1 = Label1->font();
    f1.setBold(true);
    f1.setPixelSize(21);
    Label1->setFont(f1);
    Label1->setAlignment(Qt::AlignCenter);
    jga1 = new QProgressBar(this);
    // An empty range makes QProgressBar show a moving busy bar instead of a percentage.
    jga1->setRange(0, 0);
    jga1->setTextVisible(false);
    jga2 = new QProgressBar(this);
    jga2->setRange(0, 0);
    jga2->setTextVisible(false);
    jga2->setFixedSize(164, 20);
    jga2->hide();
    Label2 = new QLabel(QStringLiteral("Se proceseaza datele ..."), this);
    QFont f2(QStringLiteral("Arial"));
    f2.setBold(true);
    f2.setPixelSize(16);
    Label2->setFont(f2);
    Label2->setAlignment(Qt::AlignCenter);
    l->addWidget(Label1);
    l->addWidget(jga1);
    l->addWidget(jga2, 0, Qt::AlignCenter);
    l->addWidget(Label2);
    renunta = new QPushButton(QStringLiteral("Renunta"), this);
    renunta->setObjectName(QStringLiteral("renunta"));
    renunta->hide();
    // The click only sets a flag and interrupts nothing; the caller learns of it from the return
    // value of progres.
    connect(renunta, &QPushButton::clicked, this, [this] { m_renuntat = true; });
    l->addWidget(renunta, 0, Qt::AlignCenter);
}

bool TfAsteptati::progres(int facut, int total, const QString &ce, bool poateRenunta)
{
    // Without a known total the bar keeps its present mode, so it can go on moving while the text
    // changes.
    if (total > 0) {
        jga1->setRange(0, total);
        jga1->setValue(std::clamp(facut, 0, total));
    }
    if (!ce.isEmpty())
        Label2->setText(ce);
    // A button inside a hidden window reports itself as not visible, so a first call with
    // poateRenunta set enters here before the window is up. The window grows from 124 to 160
    // pixels to make room.
    if (renunta->isVisible() != poateRenunta) {
        renunta->setVisible(poateRenunta);
        setFixedSize(305, poateRenunta ? 160 : 124);
    }
    if (!isVisible())
        showNow();
    repaint();
    // Pending events are delivered here, so other handlers of the program may run before this call
    // returns.
    QApplication::processEvents();
    return !m_renuntat;
}

void TfAsteptati::reset()
{
    jga1->setRange(0, 0);
    Label2->setText(QStringLiteral("Se proceseaza datele ..."));
    renunta->hide();
    setFixedSize(305, 124);
    m_renuntat = false;
}

std::function<bool(int facut, int total, const QString &ce)> progresInFereastra(const QString &unitate, bool poateRenunta)
{
    return [unitate, poateRenunta](int facut, int total, const QString &ce) {
        // While work remains, the text names the unit being started: 2 done of 12 reads "3 din
        // 12". At 12 of 12 it turns to "Gata".
        const QString text = facut < total ? QStringLiteral("%1 %2 din %3").arg(unitate).arg(facut + 1).arg(total)
                                           : QStringLiteral("Gata: %1 din %2").arg(total).arg(total);
        return fAsteptati()->progres(facut, total, ce.isEmpty() ? text : text + QStringLiteral(": ") + ce, poateRenunta);
    };
}

ProgressScope::ProgressScope() { fAsteptati()->reset(); }

ProgressScope::~ProgressScope()
{
    // Closing comes first, so the window is not seen jumping back to its starting look.
    fAsteptati()->close();
    fAsteptati()->reset();
}

void TfAsteptati::showNow()
{
    if (QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents();
}

TfAsteptati *fAsteptati()
{
    // Created on first use, which must come after the QApplication exists. Closing only hides it,
    // so the pointer stays good for the next run.
    static TfAsteptati *window = new TfAsteptati;
    return window;
}

} // namespace zv::controls
