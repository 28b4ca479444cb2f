#pragma once
// ScriptedSnmpAgent: runs snmpagent.py (our scripted SNMPv2c agent) on 127.0.0.1 at a port
// it picks, tells it how to misbehave, and collects the requests it received. The agent is
// stopped by its own pid when this object goes, also when a test fails half-way.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestrune::testkit {

class ScriptedSnmpAgent : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        qint64 epochMs = 0; // when the agent read it
        QByteArray datagram;
    };

    explicit ScriptedSnmpAgent(QObject *parent = nullptr);
    ~ScriptedSnmpAgent() override;

    // rows: size of the synthetic table 1.3.6.1.4.1.99991.1.1.<r> (INTEGER r).
    // quiet: no per-request log (for benchmarks). False with the reason in error().
    bool start(int rows = 0, bool quiet = false);
    void stop();

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // A second socket of the agent; "otherport" answers come from here.
    quint16 otherPort() const { return m_otherPort; }
    QString error() const { return m_error; }

    // Sends one command line (see snmpagent.py) and waits for its acknowledgement.
    bool command(const QString &line);
    bool setDefault(const QString &action) { return command(QStringLiteral("default ") + action); }
    bool script(const QStringList &actions)
    {
        return command(QStringLiteral("script ") + actions.join(QLatin1Char(' ')));
    }

    // Requests received so far, in order (the agent logs them unless quiet).
    QList<Received> received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Processes events until at least `count` requests have arrived or `ms` passed.
    bool waitForReceived(int count, int ms);

    static QString scriptPath();

private:
    void readOutput();

    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_acks;
    QList<Received> m_received;
    quint16 m_port = 0;
    quint16 m_otherPort = 0;
    QString m_error;
};

} // namespace kestrune::testkit
