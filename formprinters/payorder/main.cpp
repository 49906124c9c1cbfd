// payorder: prints the payment order that zovirav wrote into op.txt of the working folder, in
// two copies or, with the argument "1", in one, through its own preview.
#include <failures.h>
#include <pornire.h>
#include <tiparire.h>
#include <xpreview.h>

#include <QDir>
#include <QWidget>

int main(int argc, char **argv)
{
    zv::widgets::GuardedApplication app(argc, argv);
    zv::formprinters::pregatesteProgramul();
    const bool singura = zv::formprinters::oSinguraCopie(app.arguments().mid(1));
    QWidget fMainpayorder(nullptr, Qt::FramelessWindowHint);
    fMainpayorder.setObjectName(QStringLiteral("fMainpayorder"));
    fMainpayorder.resize(854, 604);
    zv::formprinters::Tqorop qorop;
    zv::formprinters::Tfxpreview fxpreview(&fMainpayorder);
    const QString titlu = zv::formprinters::titluProgram(QStringLiteral("payorder"));
    fxpreview.setWindowTitle(titlu);
    zv::formprinters::pornesteFormularul(fMainpayorder, titlu, [&] {
        if (zv::formprinters::pregatesteOrdinul(qorop, QDir::currentPath(), singura))
            fxpreview.ArataRaport(&qorop);
    });
    return app.exec();
}
