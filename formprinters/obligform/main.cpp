// obligform: prints the declaration of obligations that zovirav wrote into decl100.txt of the
// working folder, with its barcode, through the shared report preview.
#include <messageboxes.h>
#include <tiparire.h>
#include <uvextorpreview.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#ifndef ZOVIRAV_NROP
#define ZOVIRAV_NROP ""
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget fMain100;
    fMain100.setObjectName(QStringLiteral("fMain100"));
    fMain100.setWindowTitle(QStringLiteral("fMain100"));
    fMain100.resize(870, 640);
    zv::formprinters::Tqr100 qr100;
    fVextorPreview = new TfVextorPreview(&fMain100);
    QTimer::singleShot(0, &fMain100, [&] {
        try {
            if (zv::formprinters::pregatesteDeclaratia(qr100, QDir::currentPath(), QStringLiteral(ZOVIRAV_NROP)))
                fVextorPreview->ArataRaport(&qr100);
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
        fMain100.close();
    });
    fMain100.show();
    return app.exec();
}
