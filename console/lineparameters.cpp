/*
 * Holds the tables of serial settings, each pairing a label with the QSerialPort value behind it,
 * and formats the settings in use. Checks go by the value, never by the label, so a stored number
 * can be tested against the same table that supplies the labels.
 */
#include "lineparameters.h"

#include <algorithm>

namespace LineParameters {

QList<Choice> baudRates()
{
    return { { QStringLiteral("9600"), 9600 },
             { QStringLiteral("19200"), 19200 },
             { QStringLiteral("38400"), 38400 },
             { QStringLiteral("57600"), 57600 },
             { QStringLiteral("115200"), 115200 } };
}

QList<Choice> dataBits()
{
    return { { QStringLiteral("5"), QSerialPort::Data5 },
             { QStringLiteral("6"), QSerialPort::Data6 },
             { QStringLiteral("7"), QSerialPort::Data7 },
             { QStringLiteral("8"), QSerialPort::Data8 } };
}

QList<Choice> parities()
{
    return { { QStringLiteral("None"), QSerialPort::NoParity },
             { QStringLiteral("Even"), QSerialPort::EvenParity },
             { QStringLiteral("Odd"), QSerialPort::OddParity },
             { QStringLiteral("Space"), QSerialPort::SpaceParity },
             { QStringLiteral("Mark"), QSerialPort::MarkParity } };
}

// The values are codes, not counts: 1.5 stop bits has the value 3, so a profile stores stopBits=3
// for it.
QList<Choice> stopBits()
{
    return { { QStringLiteral("1"), QSerialPort::OneStop },
             { QStringLiteral("1.5"), QSerialPort::OneAndHalfStop },
             { QStringLiteral("2"), QSerialPort::TwoStop } };
}

QList<Choice> flowControls()
{
    return { { QStringLiteral("None"), QSerialPort::NoFlowControl },
             { QStringLiteral("Hardware (RTS/CTS)"), QSerialPort::HardwareControl },
             { QStringLiteral("Software (XON/XOFF)"), QSerialPort::SoftwareControl } };
}

// An empty table offers nothing, so the result is then false.
bool isOffered(const QList<Choice> &choices, int value)
{
    return std::any_of(choices.cbegin(), choices.cend(),
                       [value](const Choice &c) { return c.value == value; });
}

QString stopBitsText(QSerialPort::StopBits bits)
{
    switch (bits) {
    case QSerialPort::OneStop: return QStringLiteral("1");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    }
    // Reached only by a value outside the three cases, which is shown as its plain number.
    return QString::number(int(bits));
}

QString statusText(int baudRate, QSerialPort::DataBits dataBits, const QString &parityLetter,
                   QSerialPort::StopBits stopBits)
{
    // For 115200, Data8, "E" and OneAndHalfStop this gives " 115200 8E1.5 "; the cast works
    // because the DataBits values equal the bit counts.
    return QStringLiteral(" %1 %2%3%4 ")
        .arg(baudRate)
        .arg(int(dataBits))
        .arg(parityLetter, stopBitsText(stopBits));
}

} // namespace LineParameters
