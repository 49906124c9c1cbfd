// zovirav: the payroll program.

#include <widgetmessageboxes.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zovirav"));
    QApplication::setApplicationVersion(QStringLiteral(ZOVIRAV_VERSION));
    zv::ui::WidgetMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Salarizare"));
    auto *label = new QLabel(QStringLiteral("Programul de salarizare nu este inca construit."), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(640, 400);
    window.show();
    return app.exec();
}
