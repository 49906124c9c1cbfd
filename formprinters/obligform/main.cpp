// obligform: prints the declaration of obligations that zovirav wrote into decl100.txt of the
// working folder, with its barcode, through the shared report preview.
#include <failures.h>
#include <pornire.h>
#include <tiparire.h>
#include <uvextorpreview.h>

#include <QDir>
#include <QWidget>

#ifndef ZOVIRAV_NROP
#define ZOVIRAV_NROP ""
#endif

int main(int argc, char **argv)
{
    zv::widgets::GuardedApplication app(argc, argv);
    zv::formprinters::pregatesteProgramul();
    QWidget fMain100;
    fMain100.setObjectName(QStringLiteral("fMain100"));
    fMain100.resize(870, 640);
    zv::formprinters::Tqr100 qr100;
    fVextorPreview = new TfVextorPreview(&fMain100);
    const QString titlu = zv::formprinters::titluProgram(QStringLiteral("obligform"));
    fVextorPreview->setWindowTitle(titlu);
    zv::formprinters::pornesteFormularul(fMain100, titlu, [&] {
        if (zv::formprinters::pregatesteDeclaratia(qr100, QDir::currentPath(), QStringLiteral(ZOVIRAV_NROP)))
            fVextorPreview->ArataRaport(&qr100);
    });
    return app.exec();
}
