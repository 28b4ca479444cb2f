#pragma once
// KeyringPeer: a real Secret Service for tests. It starts a private session bus
// (dbus-daemon with our own configuration, nothing activatable on it) and gnome-keyring's
// secrets component on it, points this process's DBUS_SESSION_BUS_ADDRESS at that bus, and
// stops both by their pids. Start it before the first password-store job of the process:
// the keyring library keeps the first bus it meets.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kestrune::testkit {

class KeyringPeer
{
public:
    enum class Mode {
        Unlocked,   // a login keyring unlocked with password(): requests are served
        NoKeyring,  // no keyring and no unlock: a write fails at once (no prompter to ask)
        Hanging     // as NoKeyring, and the daemon stopped: requests never answer
    };

    explicit KeyringPeer(Mode mode = Mode::Unlocked);
    ~KeyringPeer();
    KeyringPeer(const KeyringPeer &) = delete;
    KeyringPeer &operator=(const KeyringPeer &) = delete;

    // The daemon keeps its keyrings under home/.local/share/keyrings; an empty home means a
    // temporary folder of the peer's own. Waits until org.freedesktop.secrets is owned on the
    // bus. On failure returns false with the reason (and the daemons' output) in error().
    bool start(const QString &home = QString());
    // SIGTERM to the keyring daemon and the bus (SIGKILL after 3 s). Safe to call twice.
    void stop();

    QString busAddress() const { return m_address; }
    QString home() const { return m_home; }
    QString error() const { return m_error; }
    static QString password() { return QStringLiteral("keyring-unlock-pw"); }

    // Runs secret-tool against this keyring. A run that does not end within timeoutMs is
    // killed and reported with finished false.
    struct ToolResult
    {
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };
    ToolResult secretTool(const QStringList &args, const QByteArray &input = QByteArray(),
                          int timeoutMs = 5000) const;
    // The secret of the one entry with these attributes (name, value, name, value...);
    // found is false when there is none.
    QString lookup(const QStringList &attributes, bool *found = nullptr) const;

private:
    QProcessEnvironment childEnvironment() const;
    bool waitForSecretsName(int timeoutMs);
    static void stopProcess(QProcess *process, bool stopped);
    QString logs() const;

    Mode m_mode;
    QTemporaryDir m_dir;
    QString m_home;
    QString m_runtime;
    QString m_address;
    QString m_error;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    bool m_frozen = false;
};

} // namespace kestrune::testkit
