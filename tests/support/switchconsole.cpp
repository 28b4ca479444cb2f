/*
 * Sets up a console rig in two steps: start brings up the pty pair and then the scripted console
 * on its first end, and connect opens a link on the second end, so start has to succeed first.
 */
#include "switchconsole.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace kestrune::testkit {

QString ownScenario(const QTemporaryDir &dir, const QString &base, QJsonObject keys)
{
    // insert replaces a value already stored under this key, so the caller's keys cannot point to
    // another base.
    keys.insert(QStringLiteral("inherits"), ScriptedSwitch::scenariosDir() + QLatin1Char('/') + base);
    QFile f(dir.filePath(QStringLiteral("scenario.json")));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(keys).toJson()) < 0)
        return QString();
    return dir.path();
}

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
