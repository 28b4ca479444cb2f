/*
 * Writes a connection profile to an INI file and reads it back, checking each number on the way
 * in. Loading fills a separate object that starts from the constructor's defaults and replaces the
 * current one only at the end, so a failed load changes nothing. Numbers that cannot be used are
 * collected and can be turned into one warning text.
 */
#include "deviceconfig.h"

#include "lineparameters.h"

#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace {

const QString kDefaultName = QStringLiteral("Cisco IE3300");

// Reads one integer key into target. A present value that is no integer or fails the rule
// is reported and leaves target at its default.
void readNumber(QSettings &settings, const QString &key, int &target,
                const std::function<bool(int)> &valid, QList<DeviceConfig::IgnoredValue> &bad)
{
    if (!settings.contains(key))
        return;
    // For dataBits=7,8 the joined text is "7, 8", which fails the conversion below and can still
    // be shown; toString() on such a list would give an empty text.
    const QVariant raw = settings.value(key);
    // An unquoted comma makes the INI reader return a list.
    const QString text = raw.typeId() == QMetaType::QStringList
        ? raw.toStringList().join(QStringLiteral(", "))
        : raw.toString();
    // Ends up false for an empty text, for "1.5" and for a number too large for int, so valid()
    // only sees real integers.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && valid(value))
        target = value;
    else
        bad.append({ key, text });
}

} // namespace

DeviceConfig::DeviceConfig()
    : baudRate(LineParameters::DefaultBaudRate),
      dataBits(LineParameters::DefaultDataBits),
      parity(LineParameters::DefaultParity),
      stopBits(LineParameters::DefaultStopBits),
      flowControl(LineParameters::DefaultFlowControl),
      name(kDefaultName)
{
}

bool DeviceConfig::save(const QString &path) const
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Connection"));
    settings.setValue(QStringLiteral("portName"), portName);
    settings.setValue(QStringLiteral("baudRate"), baudRate);
    settings.setValue(QStringLiteral("dataBits"), dataBits);
    settings.setValue(QStringLiteral("parity"), parity);
    settings.setValue(QStringLiteral("stopBits"), stopBits);
    settings.setValue(QStringLiteral("flowControl"), flowControl);
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Device"));
    settings.setValue(QStringLiteral("name"), name);
    settings.setValue(QStringLiteral("notes"), notes);
    settings.endGroup();
    // Writes the file now; otherwise that could wait for the destructor, after status() has been
    // read.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool DeviceConfig::load(const QString &path, QList<IgnoredValue> *ignored)
{
    // QSettings takes a missing file for an empty one without an error, so without this test load
    // would succeed with nothing but defaults.
    if (!QFileInfo(path).isFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;

    DeviceConfig fresh;
    QList<IgnoredValue> bad;
    using namespace LineParameters;
    fresh.portName = settings.value(QStringLiteral("Connection/portName"), QString()).toString();
    // Any positive rate passes, so 4800 loads although baudRates() does not offer it.
    readNumber(settings, QStringLiteral("Connection/baudRate"), fresh.baudRate,
               [](int v) { return v > 0; }, bad);
    // Qualified because plain dataBits inside this class is the int member, not the table.
    readNumber(settings, QStringLiteral("Connection/dataBits"), fresh.dataBits,
               [](int v) { return isOffered(LineParameters::dataBits(), v); }, bad);
    readNumber(settings, QStringLiteral("Connection/parity"), fresh.parity,
               [](int v) { return isOffered(parities(), v); }, bad);
    readNumber(settings, QStringLiteral("Connection/stopBits"), fresh.stopBits,
               [](int v) { return isOffered(LineParameters::stopBits(), v); }, bad);
    readNumber(settings, QStringLiteral("Connection/flowControl"), fresh.flowControl,
               [](int v) { return isOffered(flowControls(), v); }, bad);
    // Read back but not used: the program always writes its own name and no notes.
    fresh.name = settings.value(QStringLiteral("Device/name"), kDefaultName).toString();
    fresh.notes = settings.value(QStringLiteral("Device/notes"), QString()).toString();

    *this = fresh;
    // Replaces the caller's list, so entries of an earlier load do not pile up.
    if (ignored)
        *ignored = bad;
    return true;
}

QString DeviceConfig::ignoredValuesText(const QList<IgnoredValue> &ignored)
{
    QString text = QStringLiteral("These profile values are not valid and were replaced by "
                                  "their defaults:\n");
    // One arg() call fills both places, so a "%1" inside a value stays as written.
    for (const IgnoredValue &v : ignored)
        text += QStringLiteral("\n%1 = %2").arg(v.key, v.value.isEmpty()
                                                           ? QStringLiteral("(empty)")
                                                           : v.value);
    return text;
}
