#pragma once
// A block of console lines as one text, each line ended by "\n": what a dialog's offline
// box shows in place of writing the lines.

#include <QString>
#include <QStringList>

namespace CommandBlock {

QString text(const QStringList &lines);

} // namespace CommandBlock
