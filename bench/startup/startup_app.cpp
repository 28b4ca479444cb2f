// The program's own start, step by step as its main does it, up to the first painted frame.

#include "firstpaint.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "common/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Startup::applicationName());
    QApplication::setApplicationVersion(Startup::applicationVersion());
    QApplication::setOrganizationName(Startup::organizationName());
    QApplication::setOrganizationDomain(Startup::organizationDomain());
    Pictures::prefetchStartPictures();
    if (QFile::exists(Pictures::iconPath()))
        QApplication::setWindowIcon(Pictures::icon(Pictures::iconPath()));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    MainWindow window;
    new FirstPaint(&window);
    window.show();
    return app.exec();
}
