#pragma once
// SerialManager: the program's one link to the switch console port. Bytes go out and come
// in exactly as given; the manager turns port failures and a vanished device into texts.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

class QTimer;

// Rules of the link that need no open port, kept apart so they can be checked on their own.
namespace SerialLink {

inline constexpr int PresenceIntervalMs = 2000;
inline constexpr int BreakDurationMs = 250;
// A read or write error on an open port waits this long before it is reported: a dying
// device fails a call (EAGAIN, a stale errno) before its hang-up shows, and that failure
// is the loss of the device, not an error of its own.
inline constexpr int ErrorSettleMs = 100;

// Texts the link reports itself (the others are the serial library's own).
QString portNotOpenText();          // "Port not open"
QString deviceDisconnectedText();   // "Device disconnected"
QString permissionHintText();       // the dialout hint shown for a permission failure

// A bare name gets "/dev/" put in front; an absolute path (a link made by socat, a by-id
// name) is used as it is.
QString prefixedPortName(const QString &name);

// The device node a port name stands for, as the serial library resolves it
// ("ttyUSB0" -> "/dev/ttyUSB0", "pts/3" -> "/dev/pts/3", an absolute path unchanged).
QString systemLocation(const QString &portName);

// "N", "E", "O", "S", "M", or "?" for any other value.
QString parityLetter(QSerialPort::Parity parity);

// What one error code of the port does to the link.
struct ErrorReaction
{
    bool report = false;      // errorOccurred is emitted
    bool closesPort = false;  // the port is closed and disconnected() emitted first
    QString message;          // text of errorOccurred
};
ErrorReaction reactionTo(QSerialPort::SerialPortError error, const QString &portErrorText);

// True when the opened device has gone: its node no longer exists, or its descriptor
// reports a hang-up (the far end of a pty closed, an adapter pulled).
bool isHungUp(qintptr handle, const QString &location);

// True when a write on the descriptor would not block (the output queue has room).
bool canWriteNow(qintptr handle);

} // namespace SerialLink

class SerialManager : public QObject
{
    Q_OBJECT
public:
    explicit SerialManager(QObject *parent = nullptr);
    ~SerialManager() override;

    // Member names as the rest of the program calls them; they hide QObject's static
    // connect/disconnect inside this class only.
    bool connect();
    void disconnect();
    bool isConnected() const;

    QString portName() const;
    void setPortName(const QString &name);

    void setBaudRate(int rate);
    int baudRate() const;
    void setDataBits(QSerialPort::DataBits bits);
    QSerialPort::DataBits dataBits() const;
    void setParity(QSerialPort::Parity parity);
    QSerialPort::Parity parity() const;
    void setStopBits(QSerialPort::StopBits bits);
    QSerialPort::StopBits stopBits() const;
    void setFlowControl(QSerialPort::FlowControl flow);
    QSerialPort::FlowControl flowControl() const;
    QString parityString() const;

    // The bytes are queued and flushed; -1 with lastError() "Port not open" on a closed port,
    // or "Device disconnected" (nothing written, the loss scheduled) when the device has gone.
    qint64 write(const QByteArray &data);
    qint64 write(const QString &text);
    // A string literal is bytes; without this, write("\r\n") would be ambiguous.
    qint64 write(const char *data) { return write(QByteArray(data)); }
    void sendBreak();

    QString lastError() const;

    // Writes that reached the open port so far, of either kind.
    quint64 writeCount() const { return writes; }
    // Changes on every open and close: what was meant for one session must not reach another.
    quint64 generation() const { return openGeneration; }

    // Whether one of the program's command sequences (a timeline, the command queue, a
    // capture) holds the console now. The dialogs that write bursts of their own ask before
    // they write, so their lines never land inside a sequence. Whoever runs the sequences sets
    // the check; without one nothing counts as running. The link's own writes never ask.
    void setSequenceCheck(std::function<bool()> check) { sequenceCheck = std::move(check); }
    bool isSequenceRunning() const { return sequenceCheck && sequenceCheck(); }

signals:
    void connected();
    void disconnected();
    void dataReceived(const QByteArray &data);
    void errorOccurred(const QString &message);

private slots:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void checkPortAvailability();

private:
    // The one way the device is given up, whichever call noticed it first: the last error
    // becomes "Device disconnected", the timer stops, and on the next event-loop turn (never
    // inside the port's own signal, where closing would pull the read buffer from under the
    // serial library) the port closes, disconnected() and then errorOccurred("Device
    // disconnected") go out, once.
    void scheduleLoss();
    void completeLoss(quint64 generation);
    // An error of an open port that is not (yet) a hang-up: reported after ErrorSettleMs
    // unless the device turns out to be gone by then.
    void settleError(const QString &message);
    void closeLinkQuietly();

    QSerialPort *serialPort = nullptr;
    QTimer *presenceTimer = nullptr;
    QString lastErrorText;

    QString openedLocation;       // device node the open port came from
    quint64 openGeneration = 0;   // bumped on every open and close; stale loss steps see it
    bool lossPending = false;     // a loss is scheduled; the port's further errors are its echo
    quint64 writes = 0;
    QString settlingError;        // an error waiting for ErrorSettleMs; empty when none
    std::function<bool()> sequenceCheck;
};
