#include "serialmanager.h"

#include <QFileInfo>
#include <QTimer>

#include <poll.h>

namespace SerialLink {

QString portNotOpenText() { return QStringLiteral("Port not open"); }
QString deviceDisconnectedText() { return QStringLiteral("Device disconnected"); }
QString permissionHintText()
{
    return QStringLiteral("Permission denied. Try: sudo usermod -a -G dialout $USER");
}

QString prefixedPortName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

QString systemLocation(const QString &portName)
{
    if (portName.isEmpty() || portName.startsWith(QLatin1Char('/'))
        || portName.startsWith(QLatin1String("./")) || portName.startsWith(QLatin1String("../")))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

QString parityLetter(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::NoParity: return QStringLiteral("N");
    case QSerialPort::EvenParity: return QStringLiteral("E");
    case QSerialPort::OddParity: return QStringLiteral("O");
    case QSerialPort::SpaceParity: return QStringLiteral("S");
    case QSerialPort::MarkParity: return QStringLiteral("M");
    }
    return QStringLiteral("?");
}

ErrorReaction reactionTo(QSerialPort::SerialPortError error, const QString &portErrorText)
{
    ErrorReaction r;
    switch (error) {
    case QSerialPort::NoError:
        return r;
    case QSerialPort::PermissionError:
        r.report = true;
        r.message = permissionHintText();
        return r;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ResourceError:
        r.report = true;
        r.closesPort = true;
        r.message = portErrorText;
        return r;
    default:
        r.report = true;
        r.message = portErrorText;
        return r;
    }
}

bool isHungUp(qintptr handle, const QString &location)
{
    if (!location.isEmpty() && !QFileInfo::exists(location))
        return true;
    if (handle < 0)
        return false;
    pollfd p{};
    p.fd = static_cast<int>(handle);
    p.events = POLLIN;
    if (::poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLHUP | POLLNVAL)) != 0;
}

bool canWriteNow(qintptr handle)
{
    if (handle < 0)
        return false;
    pollfd p{};
    p.fd = static_cast<int>(handle);
    p.events = POLLOUT;
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
}

} // namespace SerialLink

SerialManager::SerialManager(QObject *parent)
    : QObject(parent),
      serialPort(new QSerialPort(this)),
      presenceTimer(new QTimer(this))
{
    serialPort->setBaudRate(9600, QSerialPort::AllDirections);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setStopBits(QSerialPort::OneStop);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);

    QObject::connect(serialPort, &QSerialPort::readyRead, this, &SerialManager::onReadyRead);
    QObject::connect(serialPort, &QSerialPort::errorOccurred, this, &SerialManager::onError);
    QObject::connect(presenceTimer, &QTimer::timeout, this, &SerialManager::checkPortAvailability);
}

SerialManager::~SerialManager()
{
    // Closing on destruction is silent: nobody is left to hear about it.
    presenceTimer->stop();
    QObject::disconnect(serialPort, nullptr, this, nullptr);
    if (serialPort->isOpen())
        serialPort->close();
}

bool SerialManager::connect()
{
    if (serialPort->isOpen())
        closeLinkQuietly();

    if (!serialPort->open(QIODevice::ReadWrite)) {
        lastErrorText = serialPort->errorString();
        return false;
    }
    ++openGeneration;
    lossPending = false;
    openedLocation = SerialLink::systemLocation(serialPort->portName());
    serialPort->clear(QSerialPort::AllDirections);
    presenceTimer->start(SerialLink::PresenceIntervalMs);
    emit connected();
    return true;
}

void SerialManager::disconnect()
{
    presenceTimer->stop();
    if (serialPort->isOpen()) {
        closeLinkQuietly();
        emit disconnected();
    }
}

bool SerialManager::isConnected() const
{
    return serialPort->isOpen();
}

QString SerialManager::portName() const
{
    return serialPort->portName();
}

void SerialManager::setPortName(const QString &name)
{
    serialPort->setPortName(SerialLink::prefixedPortName(name));
}

void SerialManager::setBaudRate(int rate) { serialPort->setBaudRate(rate, QSerialPort::AllDirections); }
int SerialManager::baudRate() const { return serialPort->baudRate(); }
void SerialManager::setDataBits(QSerialPort::DataBits bits) { serialPort->setDataBits(bits); }
QSerialPort::DataBits SerialManager::dataBits() const { return serialPort->dataBits(); }
void SerialManager::setParity(QSerialPort::Parity parity) { serialPort->setParity(parity); }
QSerialPort::Parity SerialManager::parity() const { return serialPort->parity(); }
void SerialManager::setStopBits(QSerialPort::StopBits bits) { serialPort->setStopBits(bits); }
QSerialPort::StopBits SerialManager::stopBits() const { return serialPort->stopBits(); }
void SerialManager::setFlowControl(QSerialPort::FlowControl flow) { serialPort->setFlowControl(flow); }
QSerialPort::FlowControl SerialManager::flowControl() const { return serialPort->flowControl(); }

QString SerialManager::parityString() const
{
    return SerialLink::parityLetter(serialPort->parity());
}

qint64 SerialManager::write(const QByteArray &data)
{
    if (!serialPort->isOpen()) {
        lastErrorText = SerialLink::portNotOpenText();
        return -1;
    }
    // A hung-up pty still takes bytes and the loss would only show a turn later; refuse at
    // once so the caller can tell, and give the device up now through the one loss path.
    if (lossPending || SerialLink::isHungUp(serialPort->handle(), openedLocation)) {
        lastErrorText = SerialLink::deviceDisconnectedText();
        if (!lossPending)
            scheduleLoss();
        return -1;
    }
    const qint64 n = serialPort->write(data);
    ++writes;
    // The library's flush writes without asking; into a full output queue that fails with
    // EAGAIN, which it reports as a resource error, and that would end the session. When
    // there is no room the port's own write notification sends the rest as room comes.
    if (SerialLink::canWriteNow(serialPort->handle()))
        serialPort->flush();
    return n;
}

qint64 SerialManager::write(const QString &text)
{
    return write(text.toUtf8());
}

void SerialManager::sendBreak()
{
    if (!serialPort->isOpen())
        return;
    serialPort->setBreakEnabled(true);
    // Bound to the port and its open session: a close (or a new open) in between makes it moot.
    const quint64 generation = openGeneration;
    QTimer::singleShot(SerialLink::BreakDurationMs, serialPort, [this, generation] {
        if (serialPort->isOpen() && generation == openGeneration)
            serialPort->setBreakEnabled(false);
    });
}

QString SerialManager::lastError() const
{
    return lastErrorText;
}

void SerialManager::onReadyRead()
{
    const QByteArray data = serialPort->readAll();
    if (!data.isEmpty())
        emit dataReceived(data);
}

void SerialManager::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || lossPending)
        return;   // a device being given up echoes its loss through the library
    if (!serialPort->isOpen()) {
        // A failed open (or an error after the close): the port's own report.
        const SerialLink::ErrorReaction r = SerialLink::reactionTo(error, serialPort->errorString());
        lastErrorText = serialPort->errorString();
        if (r.closesPort)
            presenceTimer->stop();
        if (r.report)
            emit errorOccurred(r.message);
        return;
    }
    // A closing error, or any error once the descriptor has hung up, is the device going:
    // the library's text for it is often a stale errno ("Resource temporarily unavailable").
    if (SerialLink::reactionTo(error, QString()).closesPort
        || SerialLink::isHungUp(serialPort->handle(), openedLocation)) {
        scheduleLoss();
        return;
    }
    lastErrorText = serialPort->errorString();
    if (error == QSerialPort::PermissionError) {
        emit errorOccurred(SerialLink::reactionTo(error, lastErrorText).message);
        return;
    }
    settleError(lastErrorText);
}

void SerialManager::settleError(const QString &message)
{
    const bool waiting = !settlingError.isEmpty();
    settlingError = message;   // a burst is reported once, with its latest text
    if (waiting)
        return;
    const quint64 generation = openGeneration;
    QTimer::singleShot(SerialLink::ErrorSettleMs, this, [this, generation] {
        if (generation != openGeneration)
            return;   // closed or reopened meanwhile: that says it all
        const QString text = std::exchange(settlingError, QString());
        if (!serialPort->isOpen() || lossPending)
            return;
        if (SerialLink::isHungUp(serialPort->handle(), openedLocation)) {
            scheduleLoss();
            return;
        }
        emit errorOccurred(text);
    });
}

void SerialManager::checkPortAvailability()
{
    if (!serialPort->isOpen()) {
        presenceTimer->stop();
        return;
    }
    if (lossPending)
        return;
    if (!SerialLink::isHungUp(serialPort->handle(), openedLocation))
        return;
    scheduleLoss();
}

void SerialManager::scheduleLoss()
{
    if (lossPending)
        return;
    lastErrorText = SerialLink::deviceDisconnectedText();
    presenceTimer->stop();
    lossPending = true;
    const quint64 generation = openGeneration;
    QMetaObject::invokeMethod(this, [this, generation] { completeLoss(generation); },
                              Qt::QueuedConnection);
}

void SerialManager::completeLoss(quint64 generation)
{
    // A disconnect() or a new connect() since the loss was seen has settled the matter.
    if (generation != openGeneration || !lossPending || !serialPort->isOpen())
        return;
    presenceTimer->stop();
    closeLinkQuietly();
    emit disconnected();
    emit errorOccurred(SerialLink::deviceDisconnectedText());
}

void SerialManager::closeLinkQuietly()
{
    ++openGeneration;
    // Errors the library raises while letting go of a dead descriptor are not news.
    lossPending = true;
    serialPort->close();
    lossPending = false;
    openedLocation.clear();
    settlingError.clear();
}
