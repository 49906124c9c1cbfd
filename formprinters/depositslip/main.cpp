// depositslip: prints the treasury deposit slip that zovirav wrote into fv.txt of the working
// folder, in two copies or, with the argument "1", in one, through the shared report preview.
#include <messageboxes.h>
#include <tiparire.h>
#include <uvextorpreview.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool singura = zv::formprinters::oSinguraCopie(app.arguments().mid(1));
    QWidget fMaindepositslip;
    fMaindepositslip.setObjectName(QStringLiteral("fMaindepositslip"));
    fMaindepositslip.setWindowTitle(QStringLiteral("fMaindepositslip"));
    fMaindepositslip.resize(870, 640);
    zv::formprinters::Tqfv qfv;
    fVextorPreview = new TfVextorPreview(&fMaindepositslip);
    fVextorPreview->exportu->hide();
    QTimer::singleShot(0, &fMaindepositslip, [&] {
        try {
            if (zv::formprinters::pregatesteFoaia(qfv, QDir::currentPath(), singura))
                fVextorPreview->ArataRaport(&qfv);
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
        fMaindepositslip.close();
    });
    fMaindepositslip.show();
    return app.exec();
}
