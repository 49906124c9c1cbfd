#include "asteptati.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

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
    static TfAsteptati *window = new TfAsteptati;
    return window;
}

} // namespace zv::controls
