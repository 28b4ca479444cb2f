#pragma once
// The rigs the tests build on the scripted switch console: the console on one end of a pty
// pair, and the program's link (the test's own, or a window's) on the other. Members go in
// reverse, so whatever a rig adds (a window, a link) closes its port before the console and
// the pty stop.

#include "ptypair.h"

#include "console/serialmanager.h"

#include <QJsonObject>

class QTemporaryDir;

namespace kestrune::testkit {

// A scenario of the test's own in dir, on top of one of the scripted console's (base): keys
// replace the base's. Returns the scenario's folder, or an empty text when it cannot be written.
QString ownScenario(const QTemporaryDir &dir, const QString &base, QJsonObject keys);

struct SwitchConsole
{
    PtyPair pty;
    ScriptedSwitch sw;

    // Starts socat and the console on its first end; false, with the reason as a warning,
    // when either fails.
    bool start(const ScriptedSwitch::Options &options);
    bool start(const QString &scenario, int paceBaud = -1);
    // Points the link at the pty's other end and opens it.
    bool connect(SerialManager &link) const;
};

// The console with a SerialManager of the test's own on the other end.
struct ConsoleLink : SwitchConsole
{
    SerialManager link;

    bool open(const ScriptedSwitch::Options &options) { return start(options) && connect(link); }
    bool open(const QString &scenario = QStringLiteral("privileged"), int paceBaud = -1)
    {
        return start(scenario, paceBaud) && connect(link);
    }
};

} // namespace kestrune::testkit
