/*
 * Supplies the program's identity texts and decides from the arguments and environment whether to
 * run, print something or report a missing display. Environment::current takes a snapshot, and the
 * decision works on that value alone, so the result depends only on what is passed in. decide
 * first has argumentsLeftByQt imitate Qt's removal of its own options, then looks for help or
 * version in the rest, and only then considers the display. The imitation matters because an
 * option's value can look like one of the program's own options: in "-style -h", the "-h" is the
 * style's name and the program runs.
 */
#include "startup.h"

#include <QDir>
#include <QLibraryInfo>

#include <initializer_list>

namespace Startup {

QString applicationName() { return QStringLiteral("tn-drovane-tool"); }
QString applicationVersion() { return QStringLiteral("0.6.0"); }
QString organizationName() { return QStringLiteral("Talnor Systems"); }
QString organizationDomain() { return QStringLiteral("talnor.systems"); }

QString versionLine()
{
    return QStringLiteral("%1 v%2\n").arg(applicationName(), applicationVersion());
}

QString helpText()
{
    return QStringLiteral("%1 v%2 (unknown)\n").arg(applicationName(), applicationVersion())
        + QStringLiteral("Qt6 GUI for managing Cisco Catalyst IE3300 Rugged Series switches\n"
                         "\n"
                         "Usage:\n"
                         "  tn-drovane-tool [options]\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help                 Show this help message and exit\n"
                         "  -V, --version              Show version and exit\n"
                         "\n");
}

QString needsDisplayMessage()
{
    return QStringLiteral("%1: no display found; set DISPLAY or WAYLAND_DISPLAY, or use "
                          "-platform offscreen\n")
        .arg(applicationName());
}

Environment Environment::current()
{
    Environment env;
    env.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    env.display = qgetenv("DISPLAY");
    env.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    // Asked separately because qgetenv gives an empty array both for an unset variable and for one
    // set to nothing, and defaultPlatform needs to tell the two apart.
    env.waylandDisplaySet = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    env.sessionType = qgetenv("XDG_SESSION_TYPE");
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                       + QStringLiteral("/platforms"));
    const QStringList files = plugins.entryList({ QStringLiteral("libq*.so") }, QDir::Files);
    for (QString key : files) {
        // Drops the four characters "libq" in front and the three of ".so" behind: "libqxcb.so"
        // has 10 characters, so mid(4, 3) gives "xcb".
        key = key.mid(4, key.size() - 7);   // libq<key>.so
        if (key == QLatin1String("wayland-generic"))
            key = QStringLiteral("wayland");
        env.installedPlatforms << key;
    }
    return env;
}

namespace {

// Qt accepts each of its options with one dash or two.
QString optionName(const QString &arg)
{
    // Removes one dash only, so "--platform" and "-platform" both become "-platform", the form the
    // rules compare with.
    return arg.startsWith(QLatin1String("--")) ? arg.mid(1) : arg;
}

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// One pass of Qt's own argument handling: for each option, `rule` answers 0 (not Qt's, it
// stays), 1 (Qt's, alone) or 2 (Qt's, together with the argument after it, if any).
template <typename Rule>
QStringList pass(const QStringList &args, Rule rule)
{
    QStringList left;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // The program name and anything without a leading dash pass through without asking the
        // rule. A value is therefore removed only together with the option in front of it.
        if (i == 0 || !arg.startsWith(QLatin1Char('-'))) {
            left << arg;
            continue;
        }
        const bool hasNext = i + 1 < args.size();
        switch (rule(optionName(arg), hasNext ? args.at(i + 1) : QString(), hasNext)) {
        case 0: left << arg; break;         // not Qt's: stays
        case 1: break;                      // Qt's, without a value
        // Skips the value as well. When the option is the last argument, the extra step just ends
        // the loop, and the option is removed alone.
        default: ++i; break;                // Qt's, with its value
        }
    }
    return left;
}

// QT_QPA_PLATFORM wins over everything else. After it, a Wayland session or an existing
// WAYLAND_DISPLAY, even an empty one, puts wayland ahead of xcb.
QString defaultPlatform(const Environment &env)
{
    if (!env.qpaPlatform.isEmpty())
        return QString::fromLocal8Bit(env.qpaPlatform);
    if (env.waylandDisplaySet || env.sessionType == "wayland")
        return QStringLiteral("wayland;xcb");
    return QStringLiteral("xcb");
}

// The plugin Qt ends up loading from a ";"-separated list: the first one installed.
QString loadedPlatform(const QString &platformList, const Environment &env)
{
    // Anything after a colon is a plugin parameter and is cut off before comparing. With only xcb
    // installed, "wayland;xcb" gives "xcb". If no plugins were found, the first entry is taken on
    // trust; if none of the entries is installed, the result is empty.
    for (const QString &entry : platformList.split(QLatin1Char(';'))) {
        const QString key = entry.section(QLatin1Char(':'), 0, 0);
        if (env.installedPlatforms.isEmpty() || env.installedPlatforms.contains(key))
            return key;
    }
    return QString();
}

} // namespace

QStringList argumentsLeftByQt(const QStringList &arguments, const Environment &env,
                              bool *platformGiven)
{
    // The passes run in the order Qt 6.4 makes them; each sees only what the one before left.
    QString platform = defaultPlatform(env);
    bool given = false;
    QStringList args = pass(arguments, [&](const QString &o, const QString &next, bool hasNext) {
        if (o == QLatin1String("-platform")) {
            if (hasNext) {
                // The rule changes platform while the pass is running, so options further right
                // are judged by the new value and those further left by the old one. With several
                // -platform options the last value counts, and an empty last value sets given back
                // to false.
                platform = next;
                given = !next.isEmpty();
            }
            return 2;
        }
        // Looks at the start of the whole list, not at the plugin that will load: with
        // "wayland;xcb", "-geometry" is not taken here even if only xcb is installed.
        const bool xcbFirst = platform.startsWith(QLatin1String("xcb"));
        if (isOneOf(o, { "-platformpluginpath", "-platformtheme", "-qwindowgeometry",
                         "-qwindowtitle", "-qwindowicon" })
            || (xcbFirst && isOneOf(o, { "-geometry", "-title", "-icon" })))
            return 2;
        return 0;
    });
    if (platformGiven)
        *platformGiven = given;

    // These options belong to the xcb plugin, so they are removed only when that plugin would be
    // the one loaded. Otherwise they stay among the arguments.
    if (loadedPlatform(platform, env) == QLatin1String("xcb")) {
        args = pass(args, [](const QString &o, const QString &, bool hasNext) {
            // Unlike the options in the first pass, these stay in the list when no value follows
            // them.
            if (isOneOf(o, { "-display", "-name", "-visual" }))
                return hasNext ? 2 : 0;
            return isOneOf(o, { "-nograb", "-dograb" }) ? 1 : 0;
        });
    }
    args = pass(args, [](const QString &o, const QString &, bool hasNext) {
        if (o == QLatin1String("-qmljsdebugger"))
            return hasNext ? 2 : 0;
        return o.startsWith(QLatin1String("-qmljsdebugger=")) ? 1 : 0;
    });
    args = pass(args, [](const QString &o, const QString &, bool hasNext) {
        if (o == QLatin1String("-plugin"))
            return 2;
        if (isOneOf(o, { "-session", "-style" }))
            return hasNext ? 2 : 0;
        return isOneOf(o, { "-reverse", "-testability" }) || o.startsWith(QLatin1String("-style="))
            ? 1 : 0;
    });
    args = pass(args, [](const QString &o, const QString &, bool hasNext) {
        if (o == QLatin1String("-stylesheet"))
            return hasNext ? 2 : 0;
        return isOneOf(o, { "-widgetcount", "-qdevel", "-qdebug" })
                || o.startsWith(QLatin1String("-stylesheet="))
            ? 1 : 0;
    });
    return args;
}

Action informationalOption(const QStringList &argumentsLeft)
{
    // Starts at 1 to skip the program name. The comparison is exact, so "--V" or "-help" is
    // ignored.
    for (qsizetype i = 1; i < argumentsLeft.size(); ++i) {
        const QString &arg = argumentsLeft.at(i);
        if (arg == QLatin1String("-V") || arg == QLatin1String("--version"))
            return Action::ShowVersion;
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help"))
            return Action::ShowHelp;
    }
    return Action::Run;
}

Action decide(const QStringList &arguments, const Environment &env)
{
    bool platformGiven = false;
    const Action info = informationalOption(argumentsLeftByQt(arguments, env, &platformGiven));
    // Help and version are settled before the display check, so they work on a machine without
    // one.
    if (info != Action::Run)
        return info;
    // A display counts as missing only if all four hints are absent. WAYLAND_DISPLAY set to
    // nothing is no display here, although it does steer defaultPlatform towards Wayland.
    if (!platformGiven && env.qpaPlatform.isEmpty() && env.display.isEmpty()
        && env.waylandDisplay.isEmpty())
        return Action::NeedsDisplay;
    return Action::Run;
}

} // namespace Startup
