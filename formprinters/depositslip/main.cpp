// depositslip: prints the treasury deposit slip that zovirav wrote into fv.txt of the working
// folder, in two copies or, with the argument "1", in one, through the shared report preview.
#include <failures.h>
#include <pornire.h>
#include <tiparire.h>
#include <uvextorpreview.h>

#include <QDir>
#include <QToolButton>
#include <QWidget>

int main(int argc, char **argv)
{
    zv::widgets::GuardedApplication app(argc, argv);
    zv::formprinters::pregatesteProgramul();
    const bool singura = zv::formprinters::oSinguraCopie(app.arguments().mid(1));
    QWidget fMaindepositslip;
    fMaindepositslip.setObjectName(QStringLiteral("fMaindepositslip"));
    fMaindepositslip.resize(870, 640);
    zv::formprinters::Tqfv qfv;
    fVextorPreview = new TfVextorPreview(&fMaindepositslip);
    fVextorPreview->exportu->hide();
    const QString titlu = zv::formprinters::titluProgram(QStringLiteral("depositslip"));
    fVextorPreview->setWindowTitle(titlu);
    zv::formprinters::pornesteFormularul(fMaindepositslip, titlu, [&] {
        if (zv::formprinters::pregatesteFoaia(qfv, QDir::currentPath(), singura))
            fVextorPreview->ArataRaport(&qfv);
    });
    return app.exec();
}
