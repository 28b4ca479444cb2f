/*
 * Gives a test process its own home, identity and source folder. isolateUserFolders() works
 * through environment variables that Qt reads later, so it has to run before the application
 * object is created; setProgramIdentity() then sets the names from which Qt builds its settings
 * and standard paths.
 */
#include "testmain.h"

#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace kestrune::testkit {

QString isolateUserFolders()
{
    // Heap-held and removed at exit: the folder must outlive every test function.
    static QTemporaryDir *home = nullptr;
    // Later calls skip the setup and return the same folder.
    if (!home) {
        home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kestrune-test-XXXXXX"));
        std::atexit([] {
            delete home;
            home = nullptr;
        });
        const QString root = home->path();
        const struct { const char *var; const char *sub; } dirs[] = {
            { "HOME", "" },
            { "XDG_CONFIG_HOME", "/.config" },
            { "XDG_DATA_HOME", "/.local/share" },
            { "XDG_CACHE_HOME", "/.cache" },
            { "XDG_STATE_HOME", "/.local/state" },
            { "XDG_RUNTIME_DIR", "/.runtime" },
        };
        for (const auto &d : dirs) {
            // The empty entry makes HOME the folder itself, and the others lie below it, so
            // removing it removes them all.
            const QString path = root + QLatin1String(d.sub);
            QDir().mkpath(path);
            if (qstrcmp(d.var, "XDG_RUNTIME_DIR") == 0)   // Qt and keyrings want it private
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ExeOwner);
            qputenv(d.var, path.toLocal8Bit());
        }
        // Never reach the developer's own keyring; tests that need one start their own bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // A platform chosen by the caller or a display that is present stays in use; otherwise
        // windows are drawn offscreen, so tests also run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
            && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return home->path();
}

void setProgramIdentity()
{
    QCoreApplication::setApplicationName(Startup::applicationName());
    QCoreApplication::setApplicationVersion(Startup::applicationVersion());
    QCoreApplication::setOrganizationName(Startup::organizationName());
    QCoreApplication::setOrganizationDomain(Startup::organizationDomain());
}

QString testsDir()
{
    const QByteArray env = qgetenv("KESTRUNE_TESTS_DIR");
    // An empty variable counts as unset, and the folder fixed at compile time is used.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(KESTRUNE_SOURCE_DIR "/tests");
}

} // namespace kestrune::testkit
