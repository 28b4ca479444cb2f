/*
 * Brings the rig up in order: the pty pair first, because the scripted switch is started on its
 * first end and connect() gives the link the second. start() warns and returns false at the step
 * that fails.
 */
#include "switchconsole.h"

#include <QDebug>

namespace kestrune::testkit {

bool SwitchConsole::start(const ScriptedSwitch::Options &options)
{
    if (!pty.start()) {
        qWarning() << pty.errorString();
        return false;
    }
    if (!sw.start(pty.firstPath(), options)) {
        qWarning() << sw.errorString();
        return false;
    }
    return true;
}

bool SwitchConsole::start(const QString &scenario, int paceBaud)
{
    ScriptedSwitch::Options o;
    o.scenario = scenario;
    o.paceBaud = paceBaud;
    return start(o);
}

bool SwitchConsole::connect(SerialManager &link) const
{
    link.setPortName(pty.secondPath());
    return link.connect();
}

} // namespace kestrune::testkit
