#pragma once
// A block of console lines as one text, each line ended by "\n": what an editor's offline
// box shows in place of writing the lines.

#include <QString>
#include <QStringList>

namespace CommandBlock {

QString text(const QStringList &lines);

} // namespace CommandBlock
