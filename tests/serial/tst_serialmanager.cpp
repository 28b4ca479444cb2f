// SerialManager against a real pseudo-terminal pair: bytes on the wire, the signals a user's
// window would see, and the rules that need no port.

#include "ptypair.h"
#include "testmain.h"

#include "console/serialmanager.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using kestrune::testkit::PtyPair;
using kestrune::testkit::ScriptedSwitch;

namespace {

// Everything the manager says, in order, as "connected", "disconnected", "error:<text>".
struct SignalLog
{
    QStringList events;
    // Received bytes are joined across signals, so a test compares the whole stream and does not
    // depend on how the reads were split.
    QByteArray data;

    // The connections have no context object, so each lambda runs directly in the emitting call
    // and the list keeps the exact order of the signals. The lambdas hold this, so a log must stay
    // where it was constructed.
    explicit SignalLog(SerialManager *m)
    {
        QObject::connect(m, &SerialManager::connected, [this] { events << QStringLiteral("connected"); });
        QObject::connect(m, &SerialManager::disconnected, [this] { events << QStringLiteral("disconnected"); });
        QObject::connect(m, &SerialManager::errorOccurred,
                         [this](const QString &t) { events << QStringLiteral("error:") + t; });
        QObject::connect(m, &SerialManager::dataReceived, [this](const QByteArray &d) { data += d; });
    }
};

// The factor 7 is odd, so i * 7 modulo 256 takes each value once in a run of 256. Adding 31 per
// run shifts the start: with seed 0, index 0 gives 0, index 1 gives 7 and index 256 gives 31. A
// lost or swapped block of 256 or 4096 bytes therefore changes the data, which a plainly repeating
// pattern would hide.
QByteArray everyByteValue(int size, int seed)
{
    // Every value 0..255 in each run of 256, in an order that changes from run to run.
    QByteArray out;
    out.reserve(size);
    for (int i = 0; i < size; ++i)
        out.append(char((i * 7 + (i / 256) * 31 + seed) & 0xff));
    return out;
}

} // namespace

class TestSerialManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order. A slot whose name ends in _data is not a test
    // itself; it supplies the rows for the slot of the same name without the suffix.
    void prefixedPortName_data();
    void prefixedPortName();
    void portNameIsShort();
    void parityString_data();
    void parityString();
    void errorReaction_data();
    void errorReaction();
    void defaults();
    void closedPortIsQuiet();
    void hangUpDetection();

    // The tests from here on open a port, or try to. Those above work on a closed manager, on the
    // static helpers, or on a pipe and /dev/null.
    void connectAndDisconnectSignals();
    void textGoesOutUnchanged();
    void everyByteValueBothWays_data();
    void everyByteValueBothWays();
    void farEndKilledGivesOneLoss_data();
    void farEndKilledGivesOneLoss();
    void writeToAGoneDeviceIsRefused_data();
    void writeToAGoneDeviceIsRefused();
    void portHeldByAnotherManager();
    void missingDeviceFailsToOpen();
    void breakOnOpenPty();
};

// The rows pin one rule: a name that starts with a slash is kept as it is, and another non-empty
// name gets /dev/ in front.
void TestSerialManager::prefixedPortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name") << "ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("full path") << "/dev/ttyS0" << "/dev/ttyS0";
    // An empty name must stay empty. With the prefix it would become /dev/, a directory that looks
    // like a chosen port.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("pty path") << "/dev/pts/7" << "/dev/pts/7";
    QTest::newRow("absolute path outside /dev") << "/home/field/ttyV0" << "/home/field/ttyV0";
    QTest::newRow("absolute path, other case") << "/DEV/ttyS0" << "/DEV/ttyS0";
    // A slash inside the name does not make it absolute, so the prefix is still added. This is the
    // short form that portName() returns for a pty.
    QTest::newRow("relative path") << "pts/7" << "/dev/pts/7";
}

void TestSerialManager::prefixedPortName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(SerialLink::prefixedPortName(name), expected);
}

// Whatever form was set, portName() gives the name without /dev/. For a pty it must keep the pts/
// part: a bare "7" would be turned into /dev/7, and the way back through systemLocation() would
// miss the device.
void TestSerialManager::portNameIsShort()
{
    SerialManager m;
    QCOMPARE(m.portName(), QString());
    m.setPortName(QStringLiteral("ttyUSB0"));
    QCOMPARE(m.portName(), QStringLiteral("ttyUSB0"));
    m.setPortName(QStringLiteral("/dev/ttyS0"));
    QCOMPARE(m.portName(), QStringLiteral("ttyS0"));
    m.setPortName(QStringLiteral("/dev/pts/7"));
    QCOMPARE(m.portName(), QStringLiteral("pts/7"));
    QCOMPARE(SerialLink::systemLocation(m.portName()), QStringLiteral("/dev/pts/7"));
}

void TestSerialManager::parityString_data()
{
    QTest::addColumn<int>("parity");
    QTest::addColumn<QString>("letter");
    QTest::newRow("none") << int(QSerialPort::NoParity) << "N";
    QTest::newRow("even") << int(QSerialPort::EvenParity) << "E";
    QTest::newRow("odd") << int(QSerialPort::OddParity) << "O";
    QTest::newRow("space") << int(QSerialPort::SpaceParity) << "S";
    QTest::newRow("mark") << int(QSerialPort::MarkParity) << "M";
    // The value 1 is not an enumerator of QSerialPort::Parity, which goes from 0 for none to 2 for
    // even. It stands for a value that the letter mapping does not know.
    QTest::newRow("unknown") << 1 << "?";
}

void TestSerialManager::parityString()
{
    QFETCH(int, parity);
    QFETCH(QString, letter);
    QCOMPARE(SerialLink::parityLetter(QSerialPort::Parity(parity)), letter);
    // The unknown value is tried on the static mapping alone; the setter is given real
    // enumerators.
    if (parity != 1) {
        SerialManager m;
        m.setParity(QSerialPort::Parity(parity));
        QCOMPARE(m.parityString(), letter);
    }
}

// Two errors close the port, device not found and resource, because after them the device is gone.
// The others are reported and leave the port open, and NoError is not reported at all.
void TestSerialManager::errorReaction_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message");
    // This marker text is also what the test passes in as the port's message, so a row shows
    // whether the text came through unchanged or was replaced.
    const QString port = QStringLiteral("the port's own text");
    const QString hint = QStringLiteral("Permission denied. Try: sudo usermod -a -G dialout $USER");
    QTest::newRow("no error") << int(QSerialPort::NoError) << false << false << QString();
    // Permission is the one row whose text is replaced, here by advice the user can act on.
    QTest::newRow("permission") << int(QSerialPort::PermissionError) << true << false << hint;
    QTest::newRow("device not found") << int(QSerialPort::DeviceNotFoundError) << true << true << port;
    QTest::newRow("resource") << int(QSerialPort::ResourceError) << true << true << port;
    QTest::newRow("open") << int(QSerialPort::OpenError) << true << false << port;
    QTest::newRow("write") << int(QSerialPort::WriteError) << true << false << port;
    QTest::newRow("read") << int(QSerialPort::ReadError) << true << false << port;
    QTest::newRow("unsupported") << int(QSerialPort::UnsupportedOperationError) << true << false << port;
    QTest::newRow("unknown") << int(QSerialPort::UnknownError) << true << false << port;
    QTest::newRow("timeout") << int(QSerialPort::TimeoutError) << true << false << port;
    QTest::newRow("not open") << int(QSerialPort::NotOpenError) << true << false << port;
}

void TestSerialManager::errorReaction()
{
    QFETCH(int, error);
    QFETCH(bool, report);
    QFETCH(bool, closes);
    QFETCH(QString, message);
    const SerialLink::ErrorReaction r =
        SerialLink::reactionTo(QSerialPort::SerialPortError(error), QStringLiteral("the port's own text"));
    QCOMPARE(r.report, report);
    QCOMPARE(r.closesPort, closes);
    QCOMPARE(r.message, message);
}

// A new manager starts at 9600 baud, 8 data bits, no parity and one stop bit. The last two checks
// show that a setting made while the port is closed is kept and can be read back.
void TestSerialManager::defaults()
{
    SerialManager m;
    QCOMPARE(m.baudRate(), 9600);
    QCOMPARE(m.dataBits(), QSerialPort::Data8);
    QCOMPARE(m.parity(), QSerialPort::NoParity);
    QCOMPARE(m.stopBits(), QSerialPort::OneStop);
    QCOMPARE(m.flowControl(), QSerialPort::NoFlowControl);
    QCOMPARE(m.parityString(), QStringLiteral("N"));
    QCOMPARE(m.lastError(), QString());
    QVERIFY(!m.isConnected());
    m.setBaudRate(115200);
    QCOMPARE(m.baudRate(), 115200);
}

// On a closed port a write fails through its return value and lastError(), and no signal is
// emitted. A window that listens to errorOccurred therefore stays silent here.
void TestSerialManager::closedPortIsQuiet()
{
    SerialManager m;
    SignalLog log(&m);
    QCOMPARE(m.write(QByteArray("show version\r")), qint64(-1));
    QCOMPARE(m.lastError(), QStringLiteral("Port not open"));
    QCOMPARE(m.write(QStringLiteral("show version\r")), qint64(-1));
    QCOMPARE(m.lastError(), QStringLiteral("Port not open"));
    m.disconnect();
    m.sendBreak();
    // Longer than the 250 ms of a break, so a delayed break-off step would have run and left its
    // event in the log before the check.
    QTest::qWait(300);
    QCOMPARE(log.events, QStringList());
}

// A hang-up can show in two ways, on the descriptor or by the device path having vanished. Each
// half of the test holds one of them constant, so that the other alone decides the answer.
void TestSerialManager::hangUpDetection()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    // /dev/null exists throughout, so the change between this check and the next one can come only
    // from the pipe's descriptor.
    QVERIFY(!SerialLink::isHungUp(fds[0], QStringLiteral("/dev/null")));
    ::close(fds[1]);   // the writer goes away: the reader sees a hang-up
    QVERIFY(SerialLink::isHungUp(fds[0], QStringLiteral("/dev/null")));
    ::close(fds[0]);

    const int devNull = ::open("/dev/null", O_RDWR);
    QVERIFY(devNull >= 0);
    // Here the descriptor is healthy and the path does not exist, so the missing path alone must
    // count as a hang-up.
    QVERIFY(SerialLink::isHungUp(devNull, QStringLiteral("/dev/no-such-device-kestrune")));
    // Without a descriptor there is no session to lose, so -1 is not a hang-up.
    QVERIFY(!SerialLink::isHungUp(-1, QStringLiteral("/dev/null")));
    ::close(devNull);
}

void TestSerialManager::connectAndDisconnectSignals()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    SerialManager m;
    SignalLog log(&m);
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    QVERIFY(m.isConnected());
    QVERIFY(m.connect());   // reopening is not a disconnect
    // The second connect() announces itself again, and no "disconnected" comes between the two.
    QCOMPARE(log.events, QStringList({ "connected", "connected" }));
    m.disconnect();
    QVERIFY(!m.isConnected());
    // Disconnecting a closed port must add no event, or a window would report the same end twice.
    m.disconnect();
    QCOMPARE(log.events, QStringList({ "connected", "connected", "disconnected" }));
    // The pair outlives a close on one end: a new session works.
    QVERIFY(m.connect());
    QCOMPARE(log.events.last(), QStringLiteral("connected"));
}

void TestSerialManager::textGoesOutUnchanged()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch far;
    ScriptedSwitch::Options o;
    o.echo = true;
    QVERIFY2(far.start(pty.firstPath(), o), qPrintable(far.errorString()));
    SerialManager m;
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    // The return value counts bytes on the wire, not characters. Here the two agree; the accented
    // letter below is one character and two bytes.
    QCOMPARE(m.write(QStringLiteral("show version")), qint64(12));
    QCOMPARE(m.write(QStringLiteral("\u00e9")), qint64(2));   // UTF-8 on the wire
    QCOMPARE(m.write("\r\n"), qint64(2));
    // 12 + 2 + 2 bytes from the three writes.
    QVERIFY(far.waitForReceivedCount(16));
    // The count can be reached before a surplus byte arrives, for example from a translated line
    // end, so the test waits a little before it compares.
    QTest::qWait(100);
    QCOMPARE(far.received(), QByteArray("show version\xc3\xa9\r\n"));
}

void TestSerialManager::everyByteValueBothWays_data()
{
    QTest::addColumn<int>("piece");
    // One write far larger than the tty's output queue must not end the session.
    QTest::newRow("one write") << 0;
    QTest::newRow("4 KiB pieces") << 4096;
}

// The payload goes through the pty to the far end, which echoes it back into the log. Comparing
// what arrived there, what was sent back and what the manager delivered tells which direction
// changed a byte.
void TestSerialManager::everyByteValueBothWays()
{
    QFETCH(int, piece);
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch far;
    ScriptedSwitch::Options o;
    o.echo = true;
    QVERIFY2(far.start(pty.firstPath(), o), qPrintable(far.errorString()));

    SerialManager m;
    SignalLog log(&m);
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    QCOMPARE(m.baudRate(), 9600);

    // 66048 bytes are 258 runs of 256. The piece size is also the seed, and both 0 and 4096 are 0
    // in the low eight bits, so the two rows send the same bytes and differ only in how they are
    // cut.
    const QByteArray payload = everyByteValue(64 * 1024 + 512, piece);
    const int step = piece > 0 ? piece : int(payload.size());
    // For 4096-byte pieces this makes 16 full writes and a last one of 512 bytes, which is why the
    // expected count takes the smaller of step and remainder.
    for (int i = 0; i < payload.size(); i += step)
        QCOMPARE(m.write(payload.mid(i, step)), qint64(qMin(step, int(payload.size()) - i)));

    // A real line at 9600 baud would need about 69 seconds for this payload. A pty does not slow
    // down to its baud rate, so 20 seconds are enough.
    QTRY_COMPARE_WITH_TIMEOUT(log.data.size(), payload.size(), 20000);
    QVERIFY(far.waitForReceivedCount(payload.size(), 5000));
    const QByteArray atFarEnd = far.received();
    const QByteArray echoed = far.sent();
    QCOMPARE(atFarEnd.size(), payload.size());
    QVERIFY2(atFarEnd == payload, "bytes changed on the way to the switch");
    QVERIFY2(echoed == payload, "the far end did not send back what it received");
    QVERIFY2(log.data == payload, "bytes changed on the way from the switch");
    // Duplicated bytes would arrive late, so the size is checked once more after a pause.
    QTest::qWait(100);
    QCOMPARE(log.data.size(), payload.size());
    QCOMPARE(log.events, QStringList({ "connected" }));
}

void TestSerialManager::farEndKilledGivesOneLoss_data()
{
    QTest::addColumn<bool>("farEndOpen");
    QTest::addColumn<bool>("traffic");
    QTest::addColumn<bool>("librarySilent");
    QTest::newRow("far end never opened") << false << false << false;
    QTest::newRow("far end held by the console") << true << false << false;
    QTest::newRow("while bytes are flowing") << true << true << false;
    // The presence check alone must find it within one period.
    QTest::newRow("serial library says nothing") << true << false << true;
}

void TestSerialManager::farEndKilledGivesOneLoss()
{
    QFETCH(bool, farEndOpen);
    QFETCH(bool, traffic);
    QFETCH(bool, librarySilent);
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch far;
    if (farEndOpen) {
        ScriptedSwitch::Options o;
        o.echo = true;
        QVERIFY2(far.start(pty.firstPath(), o), qPrintable(far.errorString()));
    }
    SerialManager m;
    SignalLog log(&m);
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    // The manager owns its QSerialPort as a child object. The test reaches for it to count the raw
    // errors and, in one row, to silence it.
    auto *port = m.findChild<QSerialPort *>();
    QVERIFY(port);
    QSignalSpy rawErrors(port, &QSerialPort::errorOccurred);

    if (traffic) {
        m.write(everyByteValue(8192, 1));
        // Waiting for the first echoed byte, and not for all 8192, lets the kill come while the
        // transfer may still be running.
        QTRY_VERIFY(log.data.size() > 0);
    }
    QElapsedTimer clock;
    clock.start();
    // With its signals blocked the port can report neither an error nor new data, so the manager
    // has to notice the loss by itself.
    if (librarySilent)
        port->blockSignals(true);
    pty.kill();
    // Three events are expected: the "connected" from above, then the "disconnected" and the error
    // of the loss.
    QTRY_VERIFY_WITH_TIMEOUT(log.events.size() >= 3, 2500);
    const qint64 took = clock.elapsed();
    QVERIFY2(took <= 2500, qPrintable(QString::number(took)));
    QTest::qWait(2500);   // a second presence period: nothing more may follow

    // "disconnected" comes before the error text, so a listener that reacts to the error already
    // finds the session ended.
    QCOMPARE(log.events, QStringList({ "connected", "disconnected", "error:Device disconnected" }));
    QVERIFY(!m.isConnected());
    QCOMPARE(m.lastError(), QStringLiteral("Device disconnected"));
    // A dead descriptor can raise the same error again and again. The small bound shows that the
    // port is closed soon and does not keep raising it.
    QVERIFY2(rawErrors.count() <= 5, qPrintable(QString::number(rawErrors.count())));
    QCOMPARE(m.write(QByteArray("x")), qint64(-1));
    // Once the loss has been handled the port is simply closed, and this failed write replaces the
    // earlier "Device disconnected".
    QCOMPARE(m.lastError(), QStringLiteral("Port not open"));
}

void TestSerialManager::writeToAGoneDeviceIsRefused_data()
{
    QTest::addColumn<bool>("farEndOpen");
    QTest::newRow("far end never opened") << false;
    QTest::newRow("far end held by the console") << true;
}

// A write into a hung-up pty would still return its byte count; it is refused at once, and
// the loss it finds goes the one way every loss goes: one disconnect, one error.
void TestSerialManager::writeToAGoneDeviceIsRefused()
{
    QFETCH(bool, farEndOpen);
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    ScriptedSwitch far;
    if (farEndOpen) {
        ScriptedSwitch::Options o;
        o.echo = true;
        QVERIFY2(far.start(pty.firstPath(), o), qPrintable(far.errorString()));
    }
    SerialManager m;
    SignalLog log(&m);
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    QCOMPARE(m.write(QStringLiteral("show version\n")), qint64(13));

    pty.kill();   // no event-loop turn until the writes below have run
    QCOMPARE(m.write(QStringLiteral("configure terminal\n")), qint64(-1));
    QCOMPARE(m.lastError(), QStringLiteral("Device disconnected"));
    QCOMPARE(m.write(QByteArray("end\n")), qint64(-1));   // the loss is pending: still refused
    QCOMPARE(m.lastError(), QStringLiteral("Device disconnected"));
    // The write found the loss but did not emit from inside the call. The signals wait for the
    // event loop, so a caller is not re-entered in the middle of its write.
    QCOMPARE(log.events, QStringList({ "connected" }));

    // This wait runs the event loop, which lets the pending loss come through.
    QTRY_COMPARE(log.events.size(), 3);
    QTest::qWait(200);
    QCOMPARE(log.events, QStringList({ "connected", "disconnected", "error:Device disconnected" }));
    QVERIFY(!m.isConnected());
    QCOMPARE(m.write(QByteArray("x")), qint64(-1));
    QCOMPARE(m.lastError(), QStringLiteral("Port not open"));
}

void TestSerialManager::portHeldByAnotherManager()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    SerialManager first;
    first.setPortName(pty.secondPath());
    QVERIFY(first.connect());

    // The second open is refused by the lock of the first session and not by file rights, yet it
    // arrives as a permission error and so carries the same advice.
    SerialManager second;
    SignalLog log(&second);
    second.setPortName(pty.secondPath());
    QVERIFY(!second.connect());
    QCOMPARE(log.events,
             QStringList({ "error:Permission denied. Try: sudo usermod -a -G dialout $USER" }));
    QVERIFY(!second.lastError().isEmpty());
    QVERIFY(second.lastError() != QStringLiteral("Port not open"));
    QVERIFY(!second.isConnected());
    // The failed attempt must not disturb the session that holds the port.
    QVERIFY(first.isConnected());

    first.disconnect();
    QVERIFY(second.connect());   // the lock went with the first session
}

void TestSerialManager::missingDeviceFailsToOpen()
{
    SerialManager m;
    SignalLog log(&m);
    m.setPortName(QStringLiteral("ttyKestruneMissing9"));
    QVERIFY(!m.connect());
    QVERIFY(!m.lastError().isEmpty());
    QCOMPARE(log.events.size(), 1);
    // A failed open gives a single error event whose text equals lastError(), with no "connected"
    // or "disconnected" around it.
    QCOMPARE(log.events.first(), QStringLiteral("error:") + m.lastError());
    QVERIFY(!m.isConnected());
}

void TestSerialManager::breakOnOpenPty()
{
    PtyPair pty;
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    SerialManager m;
    SignalLog log(&m);
    m.setPortName(pty.secondPath());
    QVERIFY(m.connect());
    m.sendBreak();
    m.disconnect();   // inside the 250 ms: the break-off step must find nothing to do
    // Waits past the end of the break. If the delayed step touched the closed port, an error entry
    // would follow "disconnected" and the last check would fail.
    QTest::qWait(400);
    QCOMPARE(log.events.count(QStringLiteral("disconnected")), 1);
    QCOMPARE(log.events.last(), QStringLiteral("disconnected"));
}

// The class is declared in this source file, so moc's output has to be included after it; without
// that the code behind Q_OBJECT would be missing at link time.
KESTRUNE_TEST_MAIN(TestSerialManager)
#include "tst_serialmanager.moc"
