#pragma once
// DeviceConfig: a connection profile, the line parameters of one switch console kept in a
// small INI file ("*.ie3300", groups "Connection" and "Device").

#include <QList>
#include <QString>

class DeviceConfig
{
public:
    // A value in a profile that cannot be used; loading keeps the key's default instead.
    struct IgnoredValue
    {
        QString key;     // "Connection/dataBits"
        QString value;   // as written in the file
    };

    DeviceConfig();

    // Writes the eight keys (other groups of an existing file stay); true when stored.
    bool save(const QString &path) const;
    // False when there is no file or it cannot be read. Every bad value (data bits outside
    // 5 to 8, an unknown parity, stop-bit or flow-control code, a baud rate that is not a
    // positive number) keeps its default and is listed in ignored; a missing key is silent.
    bool load(const QString &path, QList<IgnoredValue> *ignored = nullptr);

    // The text of the warning that lists ignored values, one "key = value" a line.
    static QString ignoredValuesText(const QList<IgnoredValue> &ignored);

    QString portName;
    int baudRate;
    int dataBits;
    int parity;
    int stopBits;
    int flowControl;
    QString name;
    QString notes;
};
