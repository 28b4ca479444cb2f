#pragma once
// Startup: the program's identity and what its command line asks for, decided before any
// GUI application object exists, so -h and -V answer even where no display can be opened.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Startup {

QString applicationName();      // "tn-drovane-tool"
QString applicationVersion();   // "0.6.0"
QString organizationName();     // "Talnor Systems"
QString organizationDomain();   // "talnor.systems"

QString versionLine();          // "tn-drovane-tool v0.6.0\n"
QString helpText();             // usage, ending in an empty line
QString needsDisplayMessage();  // one line, for a start without any display

// What Qt's platform choice depends on, read once from the process environment.
struct Environment
{
    QByteArray qpaPlatform;        // QT_QPA_PLATFORM
    QByteArray display;            // DISPLAY
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    bool waylandDisplaySet = false;   // Qt prefers Wayland once the variable exists at all
    QByteArray sessionType;        // XDG_SESSION_TYPE
    QStringList installedPlatforms;   // platform plugin keys, e.g. "xcb", "offscreen"

    static Environment current();
};

// The arguments (argv[0] first) that are left once the Qt application object has taken its
// own options and their values, as Qt 6.4 does it; *platformGiven tells whether a
// -platform option with a value was among them.
QStringList argumentsLeftByQt(const QStringList &arguments, const Environment &env,
                              bool *platformGiven = nullptr);

enum class Action { Run, ShowHelp, ShowVersion, NeedsDisplay };

// The first -h/--help/-V/--version among the arguments left by Qt decides; anything else is
// ignored. Without an informational option, a start with no display asked for or present
// is NeedsDisplay rather than an abort inside Qt.
Action decide(const QStringList &arguments, const Environment &env);

// Only the informational options, over arguments Qt has already filtered.
Action informationalOption(const QStringList &argumentsLeft);

} // namespace Startup
