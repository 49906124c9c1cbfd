// payorder: prints the payment order that zovirav wrote into op.txt of the working folder, in
// two copies or, with the argument "1", in one, through its own preview.
#include <messageboxes.h>
#include <tiparire.h>
#include <xpreview.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool singura = zv::formprinters::oSinguraCopie(app.arguments().mid(1));
    QWidget fMainpayorder(nullptr, Qt::FramelessWindowHint);
    fMainpayorder.setObjectName(QStringLiteral("fMainpayorder"));
    fMainpayorder.resize(854, 604);
    zv::formprinters::Tqorop qorop;
    zv::formprinters::Tfxpreview fxpreview(&fMainpayorder);
    QTimer::singleShot(0, &fMainpayorder, [&] {
        try {
            if (zv::formprinters::pregatesteOrdinul(qorop, QDir::currentPath(), singura))
                fxpreview.ArataRaport(&qorop);
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
        fMainpayorder.close();
    });
    fMainpayorder.show();
    return app.exec();
}
