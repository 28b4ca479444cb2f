#pragma once
// The IOS command lines of a firmware upgrade and the firmware log's line format. Field
// texts go in as typed; the dialog refuses control characters before it gets here.

#include <QString>
#include <QStringList>

namespace FirmwareCommands {

enum class Source { Tftp, Usb };

// "show version" and "dir flash:".
QStringList checkVersionLines();

// "copy tftp://<server>/<file> flash:" for TFTP; "copy <device><file> flash:" for USB, the
// device item ending in ":" and the file straight after it.
QString copyCommand(Source source, const QString &serverOrDevice, const QString &file);

// "verify /md5 flash:<file>"
QString verifyCommand(const QString &file);

// "configure terminal\nboot system flash:<file>\nend\nwrite memory"
QString bootBlock(const QString &file);

// One log paragraph: the time in grey, then the message, HTML-escaped, in the colour.
QString logHtml(const QString &time, const QString &colour, const QString &message);

} // namespace FirmwareCommands
