#pragma once
// Finding and preparing the user guides that are installed beside the program.

#include <QString>
#include <QStringList>

struct HelpDocument
{
    QString text;       // the guide, decoded as UTF-8; empty when nothing usable was found
    int candidate = -1; // index into the candidate list of the file that was read, or -1
};

// Where a guide is looked for, in order: the installed share folder, two folders above and one
// folder above the executable, the executable's folder, the source tree the program was built
// from, and the path as given against the working directory.
QStringList helpCandidatePaths(const QString &executableDir, const QString &sourceDir,
                               const QString &relativePath);

// Reads the first candidate that opens; the rest are not tried.
HelpDocument readHelpDocument(const QStringList &candidates);

// The "Help" warning text listing every place that was searched.
QString helpNotFoundText(const QString &relativePath, const QStringList &candidates);

// The rendered guide with the viewer's style block put into its head.
QString styledHelpHtml(const QString &html);

// The viewer's style block, built once.
const QString &helpStyleSheet();
