/*
 * Runs a Python agent as a child process and talks to it in lines: commands go to its stdin, while
 * PORT, RECV and OK lines come back on stdout. readOutput() sorts these into the ports, the
 * received requests and the pending acknowledgements, and start(), command() and waitForReceived()
 * poll it until what they wait for has turned up. A new start() first ends the old process and
 * clears that state.
 */
#include "scriptedsnmpagent.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>

namespace kestrune::testkit {

ScriptedSnmpAgent::ScriptedSnmpAgent(QObject *parent) : QObject(parent)
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ScriptedSnmpAgent::readOutput);
}

ScriptedSnmpAgent::~ScriptedSnmpAgent()
{
    stop();
}

QString ScriptedSnmpAgent::scriptPath()
{
    return QStringLiteral(KESTRUNE_SOURCE_DIR "/tests/support/snmpagent/snmpagent.py");
}

bool ScriptedSnmpAgent::start(int rows, bool quiet)
{
    // Comes before the clearing, as output delivered while the old process ends would otherwise
    // land in the new run's lists.
    stop();
    m_error.clear();
    m_received.clear();
    m_acks.clear();
    m_buffer.clear();
    m_port = m_otherPort = 0;
    QStringList args{scriptPath(), QStringLiteral("--rows"), QString::number(rows)};
    if (quiet)
        args << QStringLiteral("--quiet");
    m_process.setArguments(args);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("scripted agent did not start: ") + m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (m_port == 0 && !deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            break;
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        readOutput();
    }
    if (m_port == 0) {
        m_error = QStringLiteral("scripted agent reported no port: ")
            + QString::fromLocal8Bit(m_process.readAllStandardError());
        stop();
        return false;
    }
    return true;
}

void ScriptedSnmpAgent::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing stdin ends the agent; kill it by its pid if it does not go.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void ScriptedSnmpAgent::readOutput()
{
    m_buffer += m_process.readAllStandardOutput();
    int nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(nl).trimmed();
        // Only a finished line is taken; one cut off by the read stays in the buffer until its
        // newline arrives.
        m_buffer.remove(0, nl + 1);
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "RECV" && words.size() >= 3) {
            m_received.append(Received{words[1].toLongLong(), QByteArray::fromHex(words[2])});
        } else if (words.value(0) == "PORT" && words.size() >= 3) {
            m_port = quint16(words[1].toUInt());
            m_otherPort = quint16(words[2].toUInt());
        } else if (words.value(0) == "OK") {
            // Drops "OK " and keeps the echoed command: "OK default x" is stored as "default x",
            // the text command() looks for.
            m_acks.append(QString::fromUtf8(line.mid(3)));
        }
    }
}

bool ScriptedSnmpAgent::command(const QString &line)
{
    if (m_process.state() != QProcess::Running)
        return false;
    // Runs of whitespace, line breaks among them, become single spaces, so the command goes out as
    // one line.
    const QString wanted = line.simplified();
    m_process.write(wanted.toUtf8() + '\n');
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        readOutput();
        const int i = m_acks.indexOf(wanted);
        if (i >= 0) {
            // One entry goes per command, so repeating the same command waits for a fresh
            // acknowledgement.
            m_acks.removeAt(i);
            return true;
        }
        m_process.waitForReadyRead(50);
    }
    m_error = QStringLiteral("scripted agent did not acknowledge \"%1\"").arg(wanted);
    return false;
}

bool ScriptedSnmpAgent::waitForReceived(int count, int ms)
{
    QDeadlineTimer deadline(ms);
    while (m_received.size() < count && !deadline.hasExpired()) {
        // A nested event loop keeps this thread's sockets and timers running between checks, which
        // a blocking waitForReadyRead() would not do.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        readOutput();
    }
    return m_received.size() >= count;
}

} // namespace kestrune::testkit
