/*
 * Builds the port list entries, maps an edited text back to a port name and words a failed open.
 * The texts and names portEntries makes are what chosenPort matches against. The output of
 * userGroupsOutput suits listsDialout, whose answer failedOpenText takes; no state is kept between
 * calls.
 */
#include "portaccess.h"

#include <QProcess>

#include <unistd.h>

namespace PortAccess {

QString noPortsText()
{
    return QStringLiteral("No serial ports found");
}

QList<PortEntry> portEntries(const QList<QSerialPortInfo> &ports)
{
    QList<PortEntry> entries;
    for (const QSerialPortInfo &info : ports) {
        QString text = info.portName();
        if (!info.description().isEmpty())
            text += QStringLiteral(" - ") + info.description();
        entries.append({ text, info.portName() });
    }
    // The empty name makes chosenPort return empty for this entry, so its text is never taken for
    // a path.
    if (entries.isEmpty())
        entries.append({ noPortsText(), QString() });
    return entries;
}

QString chosenPort(const QString &editText, int currentIndex, const QStringList &itemTexts,
                   const QStringList &itemNames)
{
    if (currentIndex >= 0 && currentIndex < itemTexts.size()
        && editText == itemTexts.at(currentIndex))
        return itemNames.value(currentIndex);
    const int other = int(itemTexts.indexOf(editText));
    if (other >= 0)
        return itemNames.value(other);
    return editText.trimmed();
}

bool listsDialout(const QByteArray &idOutput)
{
    // Trimming drops the final newline: "adm dialout\n" would otherwise end in "dialout\n" and not
    // match.
    const QStringList groups = QString::fromUtf8(idOutput).trimmed().split(QLatin1Char(' '));
    return groups.contains(QStringLiteral("dialout"));
}

QByteArray userGroupsOutput(int timeoutMs)
{
    QProcess id;
    id.setProcessChannelMode(QProcess::SeparateChannels);
    id.start(QStringLiteral("id"), { QStringLiteral("-nG") });
    if (!id.waitForStarted(timeoutMs))
        return {};
    if (!id.waitForFinished(timeoutMs)) {
        id.kill();
        // Reaps the killed child before the QProcess is destroyed.
        id.waitForFinished(timeoutMs);
        return {};
    }
    return id.readAllStandardOutput();
}

bool runsAsRoot()
{
    return geteuid() == 0;
}

QString failedOpenText(const QString &portError, bool inDialout, bool asRoot)
{
    QString text = QStringLiteral("Failed to open serial port: ") + portError;
    // Empty group output counts as not in dialout, so a failed lookup also leads to the hint.
    if (!inDialout && !asRoot)
        text += QStringLiteral("\n\nYour user is NOT in the 'dialout' group.\n"
                               "Run the following command, then log out and back in:\n\n"
                               "  sudo usermod -aG dialout $USER");
    return text;
}

} // namespace PortAccess
