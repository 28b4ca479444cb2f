// snmpprobe: one get, getnext, getbulk or walk with our SnmpClient, printed in net-snmp's
// "-On" form. Usage:
//   snmpprobe [-c community] [-t timeout-ms] [-r retries] [--count] AGENT get OID...
//   snmpprobe ... AGENT getnext OID | AGENT bulk MAX-REPETITIONS OID | AGENT walk ROOT
// AGENT is ADDRESS[:PORT] or [IPv6]:PORT. Errors go to stderr as "Error: <text>" (exit 1);
// --count adds "requests sent: N" on stderr, counted by a relay in front of the agent.

#include "countingrelay.h"
#include "netsnmpformat.h"
#include "snmp/snmpclient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace kestrune::snmpprobe;

namespace {

// The stream is created on first use and shared by all callers. Its text may stay buffered until
// finish() flushes it.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Splits the agent argument, with port 161 when none is given. "[::1]:1161" gives "::1" and 1161,
// "host:1161" is cut at its single colon, and a bare IPv6 address has several colons and so stays
// whole. The outputs count only when the result is true, as host is set before the port is
// checked.
bool splitAgent(const QString &agent, QString *host, quint16 *port)
{
    QString h = agent;
    QString p;
    if (h.startsWith(QLatin1Char('['))) {
        const int close = h.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        p = h.mid(close + 1);
        h = h.mid(1, close - 1);
        if (p.startsWith(QLatin1Char(':')))
            p = p.mid(1);
        else if (!p.isEmpty())
            return false;
    } else if (h.count(QLatin1Char(':')) == 1) {
        p = h.section(QLatin1Char(':'), 1);
        h = h.section(QLatin1Char(':'), 0, 0);
    }
    *host = h;
    *port = 161;
    if (!p.isEmpty()) {
        bool ok = false;
        const uint v = p.toUInt(&ok);
        // The range check has to come before the cast, which would turn 65537 into 1.
        if (!ok || v == 0 || v > 65535)
            return false;
        *port = static_cast<quint16>(v);
    }
    return !h.isEmpty();
}

// Runs one operation and prints what came back; finish() ends the event loop.
class Probe : public QObject
{
public:
    // Neither pointer is owned, so both objects must outlive the event loop. relay is null unless
    // requests are being counted.
    Probe(SnmpClient *client, CountingRelay *relay) : m_client(client), m_relay(relay)
    {
        connect(client, &SnmpClient::responseReceived, this, &Probe::onResponse);
        connect(client, &SnmpClient::walkCompleted, this, &Probe::onWalk);
        connect(client, &SnmpClient::errorOccurred, this, &Probe::onError);
    }

    // Starts the one request and hands its id to expect(). For bulk the command line gives the
    // repetitions first, while getBulk() takes the OID first.
    void run(const QString &command, const QStringList &args)
    {
        m_command = command;
        if (command == QLatin1String("get") && !args.isEmpty())
            expect(m_client->get(args));
        else if (command == QLatin1String("getnext") && args.size() == 1)
            expect(m_client->getNext(args.first()));
        else if (command == QLatin1String("bulk") && args.size() == 2)
            expect(m_client->getBulk(args.at(1), args.at(0).toInt()));
        else if (command == QLatin1String("walk") && args.size() == 1) {
            // Kept because the steps after the walk compare with the root and may ask for it
            // again.
            m_root = args.first();
            expect(m_client->walk(m_root));
        } else {
            err() << "snmpprobe: unknown command or wrong arguments: " << command << Qt::endl;
            finish(2);
        }
    }

    int exitCode() const { return m_exit; }

private:
    // Errors about a request that is still being sent arrive before its id is known.
    void expect(int id)
    {
        m_calling = false;
        m_id = id;
        // A negative id means nothing was sent. If onError() has already finished the run, m_exit
        // is set and this is skipped.
        if (id < 0 && m_exit < 0)
            finish(1); // errorOccurred has already said why
    }

    void print(const QList<SnmpVarBind> &bindings)
    {
        for (const QString &line : formatBindings(bindings))
            out() << line << '\n';
        // The running total decides after a walk whether the root itself still has to be asked
        // for.
        m_printed += bindings.size();
    }

    // Handles plain replies and the two follow-ups of a walk, told apart by m_stage. A failed
    // reply ends the run with 1 at any stage.
    void onResponse(int id, const SnmpResponse &r)
    {
        if (id != m_id)
            return;
        if (!r.success) {
            err() << "Error: " << r.errorString << Qt::endl;
            finish(1);
            return;
        }
        if (m_stage == Stage::Tail) {
            // What snmpbulkwalk prints after the subtree: an exception inside it (end of
            // the MIB view) is shown; with nothing at all shown it asks for the root itself.
            m_stage = Stage::RootGet;
            const QList<SnmpVarBind> next = r.varbinds;
            // The range test relies on the exception types lying together in the enum. An ordinary
            // value here is the first one past the walk and is not printed.
            if (!next.isEmpty() && next.first().type >= SnmpDataType::NoSuchObject
                && next.first().type <= SnmpDataType::EndOfMibView
                && SnmpClient::isOidChildOf(next.first().oid, m_root)) {
                print({ next.first() });
            }
            // An exception printed just above counts too, so the root is asked for only when the
            // output is still empty.
            if (m_printed == 0) {
                m_calling = true;
                expect(m_client->get(m_root));
                return;
            }
            finish(0);
            return;
        }
        print(r.varbinds);
        finish(0);
    }

    // A finished walk does not end the run. It asks for the OID after the last result, or after
    // the root if there was none, and onResponse() settles the rest.
    void onWalk(int id, const QList<SnmpVarBind> &results)
    {
        if (id != m_id)
            return;
        print(results);
        m_stage = Stage::Tail;
        // Set again before each new request, because an error raised inside the call carries an id
        // that m_id does not hold yet.
        m_calling = true;
        expect(m_client->getNext(results.isEmpty() ? m_root : results.last().oid));
    }

    void onError(int id, const QString &text)
    {
        if (id != m_id && !m_calling)
            return;
        err() << "Error: " << text << Qt::endl;
        finish(1);
    }

    // The first call decides the exit code and later ones do nothing, so an error followed by
    // expect() seeing a negative id is handled once.
    void finish(int code)
    {
        if (m_exit >= 0)
            return;
        m_exit = code;
        // Flushed before the count is written, so the results come first when both streams go to
        // the same terminal.
        out().flush();
        if (m_relay)
            err() << "requests sent: " << m_relay->requestsRelayed() << Qt::endl;
        // The exit is queued so that the client's signal handler can return before the loop ends.
        QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
    }

    enum class Stage { Main, Tail, RootGet };
    SnmpClient *m_client;
    CountingRelay *m_relay;
    QString m_command;
    QString m_root;
    Stage m_stage = Stage::Main;
    int m_id = 0;
    // True from the start, which covers the first request made by run().
    bool m_calling = true;
    int m_printed = 0;
    // Negative while the run is still open; finish() depends on this.
    int m_exit = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("snmpprobe"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("One SNMP request with the program's client, printed like net-snmp's -On"));
    parser.addHelpOption();
    const QCommandLineOption community(QStringList { QStringLiteral("c") }, QStringLiteral("Community"),
                                       QStringLiteral("community"), QStringLiteral("public"));
    const QCommandLineOption timeout(QStringList { QStringLiteral("t") }, QStringLiteral("Time-out per try in ms"),
                                     QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption retries(QStringList { QStringLiteral("r") }, QStringLiteral("Re-sends"),
                                     QStringLiteral("count"), QStringLiteral("1"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Count the requests sent"));
    parser.addOptions({ community, timeout, retries, count });
    parser.addPositionalArgument(QStringLiteral("agent"), QStringLiteral("ADDRESS[:PORT]"));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("get|getnext|bulk|walk"));
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // arguments that parsed.
    parser.process(app);

    const QStringList pos = parser.positionalArguments();
    QString host;
    quint16 port = 0;
    // Three is the least that works: agent, command and one argument for it.
    if (pos.size() < 3 || !splitAgent(pos.at(0), &host, &port)) {
        err() << parser.helpText() << Qt::endl;
        return 2;
    }

    SnmpClient client;
    CountingRelay *relay = nullptr;
    if (parser.isSet(count)) {
        relay = new CountingRelay(&app);
        if (!relay->start(QHostAddress(host), port)) {
            err() << "snmpprobe: cannot open the counting relay" << Qt::endl;
            return 2;
        }
        // The client talks to the relay, which passes everything on to the real agent, so re-sends
        // are counted as well.
        client.setTarget(relay->address(), relay->port());
    } else {
        client.setTarget(host, port);
    }
    client.setCommunity(parser.value(community));
    client.setTimeout(parser.value(timeout).toInt());
    client.setRetries(parser.value(retries).toInt());

    Probe probe(&client, relay);
    // Queued so that the request starts inside the event loop. The captured locals stay alive
    // because main() remains in exec() until the loop ends.
    QTimer::singleShot(0, &app, [&] { probe.run(pos.at(1), pos.mid(2)); });
    const int code = app.exec();
    // The probe's own code wins; the loop's code is used only if the loop ended without finish().
    return probe.exitCode() >= 0 ? probe.exitCode() : code;
}
