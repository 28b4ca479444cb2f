/*
 * Turns the fields of a firmware upgrade into command text and log markup by string building
 * alone; it neither sends nor checks anything.
 */
#include "firmwarecommands.h"

namespace FirmwareCommands {

QStringList checkVersionLines()
{
    return { QStringLiteral("show version"), QStringLiteral("dir flash:") };
}

QString copyCommand(Source source, const QString &serverOrDevice, const QString &file)
{
    // The two-argument arg() fills both places in one pass, so a "%2" in the server text is not
    // replaced by the file name.
    if (source == Source::Tftp)
        return QStringLiteral("copy tftp://%1/%2 flash:").arg(serverOrDevice, file);
    return QStringLiteral("copy %1%2 flash:").arg(serverOrDevice, file);
}

QString verifyCommand(const QString &file)
{
    return QStringLiteral("verify /md5 flash:%1").arg(file);
}

QString bootBlock(const QString &file)
{
    return QStringLiteral("configure terminal\nboot system flash:%1\nend\nwrite memory").arg(file);
}

QString logHtml(const QString &time, const QString &colour, const QString &message)
{
    // Only the message is escaped; time and colour must already be fit for HTML.
    return QStringLiteral("<span style='color: gray;'>[%1]</span> <span style='color: %2;'>%3</span>")
        .arg(time, colour, message.toHtmlEscaped());
}

} // namespace FirmwareCommands
