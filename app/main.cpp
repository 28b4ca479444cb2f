#include "mainwindow.h"
#include "startup.h"

#include "common/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

int printInformation(Startup::Action action)
{
    QTextStream out(stdout);
    out << (action == Startup::Action::ShowVersion ? Startup::versionLine()
                                                   : Startup::helpText());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before the GUI application exists: creating it aborts where there is no display
    // (over ssh, in CI), and -h or -V must still answer there.
    const Startup::Action early =
        Startup::decide(rawArguments(argc, argv), Startup::Environment::current());
    if (early == Startup::Action::ShowHelp || early == Startup::Action::ShowVersion)
        return printInformation(early);
    if (early == Startup::Action::NeedsDisplay) {
        QTextStream(stderr) << Startup::needsDisplayMessage();
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(Startup::applicationName());
    QApplication::setApplicationVersion(Startup::applicationVersion());
    QApplication::setOrganizationName(Startup::organizationName());
    QApplication::setOrganizationDomain(Startup::organizationDomain());

    // Qt has taken its own options now; what it left is the final word.
    const Startup::Action action = Startup::informationalOption(QCoreApplication::arguments());
    if (action != Startup::Action::Run)
        return printInformation(action);

    // The pictures of the first frame are decoded in the background from here on.
    Pictures::prefetchStartPictures();
    if (QFile::exists(Pictures::iconPath()))
        QApplication::setWindowIcon(Pictures::icon(Pictures::iconPath()));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    MainWindow window;
    window.show();
    return app.exec();
}
