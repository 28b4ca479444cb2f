/*
 * Builds a separate Secret Service for tests: a private dbus-daemon with a gnome-keyring-daemon on
 * it, their logs and sockets kept in a temporary folder. start() follows a fixed order, since each
 * step needs the one before: folders and configuration, the bus, its printed address, the keyring,
 * then the wait for its bus name. The address goes into the children's environment and into that
 * of the test process, so libraries used by the test reach the same bus. lookup() goes through
 * secretTool(), which runs the secret-tool command against this keyring. stop() takes the daemons
 * down in reverse order.
 */
#include "keyringpeer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace kestrune::testkit {

namespace {

const char kSecretsName[] = "org.freedesktop.secrets";

// A session bus of our own: no service directories, so nothing (no prompter, no second
// keyring) can be started on it behind the test's back.
QByteArray busConfig(const QString &socketDir)
{
    // With unix:dir the daemon picks the socket's file name itself, which is why start() has to
    // read the address it prints. EXTERNAL identifies clients by their user id, so no password is
    // involved.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" + socketDir.toUtf8() + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The modifier runs in the child between fork and exec, so only async-signal-safe calls belong in
// it.
std::unique_ptr<QProcess> newChild()
{
    auto p = std::make_unique<QProcess>();
    // The daemons die with the test process, also when it crashes.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return p;
}

} // namespace

KeyringPeer::KeyringPeer(Mode mode)
    : m_mode(mode), m_dir(QDir::tempPath() + QStringLiteral("/kestrune-keyring-XXXXXX"))
{
}

KeyringPeer::~KeyringPeer()
{
    stop();
}

// Usable only after start() has set the home, the runtime folder and the bus address. All XDG
// folders lie under these, which keeps the daemon away from the user's own keyring files.
QProcessEnvironment KeyringPeer::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // No display: nothing may try to show an unlock prompt.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Would point to the control folder of a keyring already running in the user's session.
    env.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    return env;
}

// A log that cannot be opened is left out, so this also works when only the bus has been started.
QString KeyringPeer::logs() const
{
    QString text;
    for (const char *name : { "bus.log", "keyring.log" }) {
        QFile f(m_dir.filePath(QLatin1String(name)));
        if (f.open(QIODevice::ReadOnly))
            text += QLatin1String(name) + QStringLiteral(":\n")
                    + QString::fromLocal8Bit(f.readAll());
    }
    return text;
}

bool KeyringPeer::start(const QString &home)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    // A home passed in lets several peers in turn work on the same keyring files; the default lies
    // inside the temporary folder.
    m_home = home.isEmpty() ? m_dir.filePath(QStringLiteral("home")) : home;
    m_runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(m_home);
    QDir().mkpath(m_runtime);
    // A runtime folder has to be accessible to its owner only.
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    {
        // The inner block closes the file, and so flushes it, before dbus-daemon reads it.
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly) || config.write(busConfig(m_runtime)) < 0) {
            m_error = QStringLiteral("cannot write the bus configuration");
            return false;
        }
    }

    m_bus = newChild();
    m_bus->setStandardErrorFile(m_dir.filePath(QStringLiteral("bus.log")));
    // --nofork keeps the daemon as the direct child, so its state and pid stay known to m_bus.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 { QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address") });
    if (!m_bus->waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon does not start: ") + m_bus->errorString();
        return false;
    }
    QByteArray line;
    QDeadlineTimer deadline(10000);
    // The address may arrive in pieces. The loop ends at the newline, at the deadline, or when the
    // daemon exits.
    while (!line.contains('\n') && !deadline.hasExpired()
           && m_bus->state() == QProcess::Running) {
        m_bus->waitForReadyRead(100);
        line += m_bus->readAllStandardOutput();
    }
    // Without a newline, indexOf() gives -1 and left(-1) is empty, so a partly read address is
    // treated as none.
    m_address = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address\n") + logs();
        stop();
        return false;
    }
    // Before the first job: the keyring library stays on the bus it met first.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    // Desktop hints would lead the keychain library to KWallet instead of the Secret Service.
    for (const char *var : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "KDE_SESSION_VERSION" })
        qunsetenv(var);

    m_keyring = newChild();
    // Built only now because it includes m_address.
    m_keyring->setProcessEnvironment(childEnvironment());
    // Merged, so that standard error ends up in keyring.log too.
    m_keyring->setProcessChannelMode(QProcess::MergedChannels);
    m_keyring->setStandardOutputFile(m_dir.filePath(QStringLiteral("keyring.log")));
    QStringList args{ QStringLiteral("--foreground"), QStringLiteral("--components=secrets") };
    // Gives --foreground --unlock --components=secrets; in the other modes the daemon gets no
    // password.
    if (m_mode == Mode::Unlocked)
        args.insert(1, QStringLiteral("--unlock"));
    m_keyring->start(QStringLiteral("gnome-keyring-daemon"), args);
    if (!m_keyring->waitForStarted(5000)) {
        m_error = QStringLiteral("gnome-keyring-daemon does not start: ")
                  + m_keyring->errorString();
        stop();
        return false;
    }
    // --unlock reads the keyring password on standard input, up to its end.
    // Written out here: nothing runs an event loop while we wait for the bus name.
    if (m_mode == Mode::Unlocked) {
        m_keyring->write(password().toUtf8());
        m_keyring->waitForBytesWritten(5000);
    }
    m_keyring->closeWriteChannel();

    // A started process is not yet a usable service; only the owned name shows that requests will
    // find it.
    if (!waitForSecretsName(15000)) {
        m_error = QStringLiteral("the keyring did not take org.freedesktop.secrets\n") + logs();
        stop();
        return false;
    }
    // Comes after the wait, since a stopped daemon could not take the name.
    if (m_mode == Mode::Hanging) {
        // Without a display the locked daemon fails requests at once (it cannot start its
        // prompter); stopped, it keeps the name and every request waits, as a hung one does.
        ::kill(pid_t(m_keyring->processId()), SIGSTOP);
        // Tells stop() that the daemon needs a SIGCONT before it can act on SIGTERM.
        m_frozen = true;
    }
    return true;
}

bool KeyringPeer::waitForSecretsName(int timeoutMs)
{
    const QString connectionName = QStringLiteral("kestrune-keyringpeer");
    bool owned = false;
    {
        // A named connection of its own, independent of the shared session bus connection. The
        // block around it drops this object first, because disconnectFromBus() closes the
        // connection only when no reference is left.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, connectionName);
        QDeadlineTimer deadline(timeoutMs);
        // Gives up early when the daemon or the bus is gone, and the result is then false.
        while (bus.isConnected() && !deadline.hasExpired()
               && m_keyring->state() == QProcess::Running) {
            if (bus.interface()->isServiceRegistered(QLatin1String(kSecretsName)).value()) {
                owned = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return owned;
}

void KeyringPeer::stopProcess(QProcess *process, bool stopped)
{
    // Accepts null and ended processes, so stop() can run after a start that failed halfway, and
    // more than once.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    const pid_t pid = pid_t(process->processId());
    ::kill(pid, SIGTERM);
    if (stopped)
        ::kill(pid, SIGCONT);   // the pending SIGTERM is delivered once it runs again
    // SIGTERM gets 3 s, then SIGKILL, which also ends a process that is still stopped.
    if (!process->waitForFinished(3000)) {
        ::kill(pid, SIGKILL);
        process->waitForFinished(3000);
    }
}

void KeyringPeer::stop()
{
    // The keyring goes first, while its bus is still there. Changes that start() made to the test
    // process's own environment are not undone here.
    stopProcess(m_keyring.get(), m_frozen);
    m_frozen = false;
    stopProcess(m_bus.get(), false);
    m_keyring.reset();
    m_bus.reset();
}

// finished is false when the tool did not start or ran out of time, and err then holds the reason.
// Otherwise exitCode tells the outcome, with -1 for a crash.
KeyringPeer::ToolResult KeyringPeer::secretTool(const QStringList &args, const QByteArray &input,
                                                int timeoutMs) const
{
    ToolResult result;
    QProcess p;
    p.setProcessEnvironment(childEnvironment());
    p.start(QStringLiteral("secret-tool"), args);
    if (!p.waitForStarted(5000)) {
        result.err = p.errorString();
        return result;
    }
    if (!input.isEmpty())
        p.write(input);
    // Closed even without input, because a command that reads a secret from standard input waits
    // for its end.
    p.closeWriteChannel();
    // With a hanging keyring the request gets no answer, so this timeout is what brings the caller
    // back.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        result.err = QStringLiteral("secret-tool did not finish");
        return result;
    }
    result.finished = true;
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = QString::fromUtf8(p.readAllStandardOutput());
    result.err = QString::fromUtf8(p.readAllStandardError());
    return result;
}

// A failed lookup and an empty secret both return an empty string; only *found tells them apart.
QString KeyringPeer::lookup(const QStringList &attributes, bool *found) const
{
    const ToolResult r = secretTool(QStringList{ QStringLiteral("lookup") } + attributes);
    const bool ok = r.finished && r.exitCode == 0;
    if (found)
        *found = ok;
    return ok ? r.out : QString();
}

} // namespace kestrune::testkit
