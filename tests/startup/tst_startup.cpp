/*
 * Checks how a command line is sorted into version, help, a refusal for lack of a display, or a
 * running window, and does so on two levels. The first two table-driven tests call
 * argumentsLeftByQt() and decide() in process with a made-up environment, so the session the tests
 * run in has no say. The last two start the built program with QProcess in an environment without
 * display variables and judge its exit and output. Each slot ending in _data fills the rows for
 * the slot of the same name, which Qt Test runs once per row.
 */
#include "app/startup.h"
#include "testmain.h"

#include <QProcess>
#include <QProcessEnvironment>

using Startup::Action;
// Lets an Action be stored in a QVariant, which the "action" column and its QFETCH need.
Q_DECLARE_METATYPE(Startup::Action)

namespace {

// Compared byte for byte with the program's standard output, so a change to the help text has to
// be made here as well.
const char *const helpOutput =
    "tn-drovane-tool v0.6.0 (unknown)\n"
    "Qt6 GUI for managing Cisco Catalyst IE3300 Rugged Series switches\n"
    "\n"
    "Usage:\n"
    "  tn-drovane-tool [options]\n"
    "\n"
    "Options:\n"
    "  -h, --help                 Show this help message and exit\n"
    "  -V, --version              Show version and exit\n"
    "\n";

const char *const versionOutput = "tn-drovane-tool v0.6.0\n";

// A name that matches no branch gives the same result as "none", so a misspelt kind in a row tests
// a session without a display and raises no error.
Startup::Environment makeEnvironment(const QString &kind)
{
    Startup::Environment env;
    // Without a wayland entry in this list, the "wayland" kind below becomes the fallback case.
    env.installedPlatforms = QStringList{ "xcb", "offscreen", "minimal" };
    if (kind == QLatin1String("x11")) {
        env.display = ":0";
    } else if (kind == QLatin1String("offscreen")) {
        env.qpaPlatform = "offscreen";
    } else if (kind == QLatin1String("wayland")) {
        // Qt tries Wayland first, falls back to xcb when its plugin is missing.
        env.display = ":0";
        env.waylandDisplay = "wayland-0";
        env.waylandDisplaySet = true;
    }
    return env;   // "none": nothing at all
}

// The environment of a shell with no display: no X11, no Wayland, no platform override.
QProcessEnvironment withoutDisplay()
{
    // Starts from the real environment so the child keeps its search paths and home; only what
    // could lead Qt to a display is taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
        env.remove(QString::fromLatin1(var));
    return env;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    // Which arguments survive Qt's own option handling; checked against Qt 6.4 itself.
    void qtOptionsAndTheirValuesAreSkipped_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QStringList>("arguments");
        // What should remain, without the program name; the test puts that in front of both lists.
        QTest::addColumn<QStringList>("left");
        const QStringList none;
        // -style takes the next argument whatever it looks like, so -V is a style name here and no
        // request for the version.
        QTest::newRow("style takes -V") << "x11" << QStringList{ "-style", "-V" } << none;
        QTest::newRow("two-dash style") << "x11" << QStringList{ "--style", "-V", "x" }
                                        << QStringList{ "x" };
        // The value is joined with "=", so the next argument is not consumed.
        QTest::newRow("style= is alone") << "x11" << QStringList{ "-style=Fusion", "-V" }
                                         << QStringList{ "-V" };
        // With no value behind it the option is not taken and stays in the list.
        QTest::newRow("style as last") << "x11" << QStringList{ "-style" }
                                       << QStringList{ "-style" };
        QTest::newRow("platform") << "none" << QStringList{ "--platform", "offscreen", "-V" }
                                  << QStringList{ "-V" };
        QTest::newRow("title on xcb") << "x11" << QStringList{ "-title", "-h" } << none;
        // -title is taken on xcb, as in the row above; with offscreen chosen on the command line,
        // both it and -h stay.
        QTest::newRow("title after offscreen")
            << "x11" << QStringList{ "-platform", "offscreen", "-title", "-h" }
            << QStringList{ "-title", "-h" };
        QTest::newRow("display on xcb") << "x11" << QStringList{ "-display", "-V" } << none;
        // The same effect as in the row above, but the platform comes from the environment instead
        // of the arguments.
        QTest::newRow("display on offscreen") << "offscreen" << QStringList{ "-display", "-V" }
                                              << QStringList{ "-display", "-V" };
        // Here -display still takes -h, while -title and -V stay, unlike in the plain x11 rows.
        QTest::newRow("wayland session, xcb fallback")
            << "wayland" << QStringList{ "-title", "-V", "-display", "-h" }
            << QStringList{ "-title", "-V" };
        // Each pass of Qt sees only what the previous one left.
        QTest::newRow("xcb before debugger") << "x11"
            << QStringList{ "-qmljsdebugger", "-display", ":0", "-V" } << none;
        // The debugger pass removes -qmljsdebugger and x, which leaves -plugin next to -V, and the
        // plugin pass takes both.
        QTest::newRow("debugger before plugin") << "x11"
            << QStringList{ "-plugin", "-qmljsdebugger", "x", "-V" } << none;
        // A single pass reads from left to right: -session takes -style as its value, so x and -V
        // are left over.
        QTest::newRow("session and style in one pass") << "x11"
            << QStringList{ "-session", "-style", "x", "-V" } << QStringList{ "x", "-V" };
        // -plugin and x go first, then -stylesheet finds -V behind it.
        QTest::newRow("stylesheet after plugin") << "x11"
            << QStringList{ "-stylesheet", "-plugin", "x", "-V" } << none;
        QTest::newRow("not Qt's") << "x11" << QStringList{ "-H", "-version", "--x", "y" }
                                  << QStringList{ "-H", "-version", "--x", "y" };
    }

    void qtOptionsAndTheirValuesAreSkipped()
    {
        QFETCH(QString, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, left);
        // Stands for argv[0], which must come back as the first element.
        arguments.prepend(QStringLiteral("tn-drovane-tool"));
        left.prepend(QStringLiteral("tn-drovane-tool"));
        QCOMPARE(Startup::argumentsLeftByQt(arguments, makeEnvironment(environment)), left);
    }

    void decision_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        // Both options are present and the earlier one decides.
        QTest::newRow("version first wins") << "none" << QStringList{ "-V", "--help" }
                                            << Action::ShowVersion;
        QTest::newRow("help after other") << "none" << QStringList{ "x", "-h" }
                                          << Action::ShowHelp;
        QTest::newRow("no display") << "none" << QStringList{} << Action::NeedsDisplay;
        // Options are case-sensitive: -H is not -h, so only the missing display counts.
        QTest::newRow("wrong case") << "none" << QStringList{ "-H" } << Action::NeedsDisplay;
        QTest::newRow("platform asked for") << "none" << QStringList{ "-platform", "offscreen" }
                                            << Action::Run;
        // An empty platform name counts as no platform at all.
        QTest::newRow("empty platform") << "none" << QStringList{ "-platform", "" }
                                        << Action::NeedsDisplay;
        // -version with one dash is not the version option, and the platform from the environment
        // is enough to run.
        QTest::newRow("QT_QPA_PLATFORM") << "offscreen" << QStringList{ "-version" }
                                         << Action::Run;
        QTest::newRow("wayland") << "wayland" << QStringList{} << Action::Run;
        QTest::newRow("style value") << "x11" << QStringList{ "-style", "-V" } << Action::Run;
    }

    void decision()
    {
        QFETCH(QString, environment);
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        arguments.prepend(QStringLiteral("tn-drovane-tool"));
        QCOMPARE(Startup::decide(arguments, makeEnvironment(environment)), action);
    }

    // The program itself, as a shell would start it.
    void informationWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<bool>("errorLine");
        QTest::newRow("-V") << QStringList{ "-V" } << 0 << QByteArray(versionOutput) << false;
        QTest::newRow("--version") << QStringList{ "--version" } << 0
                                   << QByteArray(versionOutput) << false;
        QTest::newRow("x --help") << QStringList{ "x", "--help" } << 0 << QByteArray(helpOutput)
                                  << false;
        QTest::newRow("-V then --help") << QStringList{ "-V", "--help" } << 0
                                        << QByteArray(versionOutput) << false;
        QTest::newRow("-platform offscreen -V") << QStringList{ "-platform", "offscreen", "-V" }
                                                << 0 << QByteArray(versionOutput) << false;
        QTest::newRow("-H") << QStringList{ "-H" } << 1 << QByteArray() << true;
        QTest::newRow("-version") << QStringList{ "-version" } << 1 << QByteArray() << true;
        QTest::newRow("nothing") << QStringList{} << 1 << QByteArray() << true;
    }

    void informationWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(bool, errorLine);
        QProcess p;
        p.setProcessEnvironment(withoutDisplay());
        p.start(QStringLiteral(KESTRUNE_PROGRAM), arguments);
        // Also false when the program could not be started, so a wrong path fails here.
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        QCOMPARE(p.readAllStandardOutput(), out);
        const QByteArray err = p.readAllStandardError();
        // Standard error is judged only in the rows that expect a message.
        if (errorLine) {
            // One newline in all, and that at the end, means exactly one line.
            QCOMPARE(err.count('\n'), 1);
            QVERIFY2(err.endsWith('\n') && err.contains("display"), err.constData());
        }
    }

    // Arguments that are no option, or the value of a Qt option, leave the window running.
    void windowStarts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-style -V") << QStringList{ "-style", "-V" };
        QTest::newRow("-H") << QStringList{ "-H" };
        QTest::newRow("-version") << QStringList{ "-version" };
    }

    // Passes when the program is still running after 1.5 s and has printed nothing to standard
    // output.
    void windowStarts()
    {
        QFETCH(QStringList, arguments);
        QProcessEnvironment env = withoutDisplay();
        // Gives the window a platform, so that a missing display cannot end the program.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KESTRUNE_PROGRAM), arguments);
        // Needed on its own: waitForFinished() also returns false for a program that never
        // started, which would look like a running window.
        QVERIFY(p.waitForStarted(10000));
        const bool ended = p.waitForFinished(1500);
        const QByteArray out = p.readAllStandardOutput();
        // The window does not close by itself, so it is killed and waited for before p is
        // destroyed.
        if (!ended) {
            p.kill();
            p.waitForFinished(10000);
        }
        QVERIFY2(!ended, p.readAllStandardError().constData());
        // Empty output shows that neither the version nor the help was printed.
        QCOMPARE(out, QByteArray());
    }
};

KESTRUNE_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
