#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tn-drovane-tool"));
    QApplication::setApplicationVersion(QStringLiteral("0.6.0"));
    QApplication::setOrganizationName(QStringLiteral("Talnor Systems"));
    MainWindow window;
    window.show();
    return app.exec();
}
