// A bare Qt main window: the floor the program's start is compared with.

#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QMainWindow window;
    window.resize(1300, 800);
    new FirstPaint(&window);
    window.show();
    return app.exec();
}
