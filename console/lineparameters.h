#pragma once
// LineParameters: the serial line settings the program offers and how it shows them.
// One table serves the settings dialog's combos and the check of values read from a profile.

#include <QList>
#include <QSerialPort>
#include <QString>

namespace LineParameters {

// One offered value: the text shown and the serial library's value it stands for.
struct Choice
{
    QString label;
    int value = 0;
};

QList<Choice> baudRates();      // 9600 ... 115200
QList<Choice> dataBits();       // 5 to 8
QList<Choice> parities();       // None 0, Even 2, Odd 3, Space 4, Mark 5
QList<Choice> stopBits();       // 1 = 1, 1.5 = 3, 2 = 2
QList<Choice> flowControls();   // None 0, Hardware 1, Software 2

bool isOffered(const QList<Choice> &choices, int value);

// Defaults of a switch console: 9600 8N1, no flow control.
inline constexpr int DefaultBaudRate = 9600;
inline constexpr int DefaultDataBits = QSerialPort::Data8;
inline constexpr int DefaultParity = QSerialPort::NoParity;
inline constexpr int DefaultStopBits = QSerialPort::OneStop;
inline constexpr int DefaultFlowControl = QSerialPort::NoFlowControl;

// "1", "2", or "1.5" for one and a half.
QString stopBitsText(QSerialPort::StopBits bits);

// The status-bar badge: " 9600 8N1 " (a blank on each side).
QString statusText(int baudRate, QSerialPort::DataBits dataBits, const QString &parityLetter,
                   QSerialPort::StopBits stopBits);

} // namespace LineParameters
