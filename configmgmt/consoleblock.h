/*
 * Sends command lines to the serial console and refuses field text with control characters, since
 * a line break inside a field would split one command into two.
 */
#pragma once
// Stand-in for the editor kit's block writer and field check until that kit is in the tree.

#include "common/configvalue.h"
#include "common/prompter.h"
#include "console/serialmanager.h"

#include <QStringList>

namespace ConsoleBlock {

struct Result
{
    bool ok = true;
    QString error;
};

// Stops at the first failed write; lines already written stay sent. The pointer is used unchecked,
// so serial must not be null.
inline Result write(SerialManager *serial, const QStringList &lines)
{
    for (const QString &line : lines) {
        if (serial->write(line + QLatin1Char('\n')) < 0)
            return { false, serial->lastError() };
    }
    return {};
}

inline QString failedText(const Result &r)
{
    return QStringLiteral("Write failed: %1").arg(r.error);
}

inline bool fieldRefused(QWidget *parent, const QString &label, const QString &text)
{
    if (!ConfigValue::hasControlCharacter(text))
        return false;
    Prompter::instance().warning(parent, QStringLiteral("Invalid Input"),
                                 QStringLiteral("%1 contains a line break or control character.")
                                     .arg(label));
    return true;
}

} // namespace ConsoleBlock
