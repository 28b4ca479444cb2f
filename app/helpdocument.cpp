/*
 * Looks for a guide on disk, reads it and dresses its HTML for display. The candidate list is
 * built as plain strings, without touching the disk; reading then walks that list in order and
 * stops at the first file that opens, so the order of the list decides which copy wins. The same
 * list serves the failure message, so a caller should keep it until the read has succeeded.
 * Styling works separately, on HTML text alone.
 */
#include "helpdocument.h"

#include <QDir>
#include <QFile>

QStringList helpCandidatePaths(const QString &executableDir, const QString &sourceDir,
                               const QString &relativePath)
{
    const QString &d = executableDir;
    // The paths are joined as text and may keep their ".." parts. With an executable folder of
    // /opt/app/bin and the relative path docs/a.md, the second entry is
    // /opt/app/bin/../../docs/a.md, which means /opt/docs/a.md.
    return {
        d + QStringLiteral("/../" KESTRUNE_DATA_SUBDIR "/") + relativePath,
        d + QStringLiteral("/../../") + relativePath,
        d + QStringLiteral("/../") + relativePath,
        d + QStringLiteral("/") + relativePath,
        sourceDir + QStringLiteral("/") + relativePath,
        relativePath,
    };
}

HelpDocument readHelpDocument(const QStringList &candidates)
{
    HelpDocument doc;
    for (int i = 0; i < candidates.size(); ++i) {
        QFile file(candidates.at(i));
        // A candidate that is missing or unreadable is passed over without a message; if all fail,
        // doc keeps its defaults, empty text and -1.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        doc.text = QString::fromUtf8(file.readAll());
        // Set even when the file is empty, so the index, not the text, tells whether a file was
        // opened.
        doc.candidate = i;
        break;
    }
    return doc;
}

QString helpNotFoundText(const QString &relativePath, const QStringList &candidates)
{
    QString text = QStringLiteral("Could not load help file: ") + relativePath
        + QStringLiteral("\n\nSearched:\n");
    // cleanPath only tidies the text shown to the user: /opt/app/bin/../docs/a.md is listed as
    // /opt/app/docs/a.md.
    for (const QString &candidate : candidates)
        text += QStringLiteral("  ") + QDir::cleanPath(candidate) + QLatin1Char('\n');
    return text;
}

QString styledHelpHtml(const QString &html)
{
    QString out = html;
    const QString head = QStringLiteral("<head>");
    if (out.contains(head)) {
        out.replace(head, head + helpStyleSheet());
    } else {
        // Without a plain head tag the style block goes just before the body tag, which is matched
        // without its closing bracket so that a body with attributes is found too. A bare fragment
        // has neither and gets the block in front.
        const int body = out.indexOf(QStringLiteral("<body"));
        if (body >= 0)
            out.insert(body, helpStyleSheet());
        else
            out.prepend(helpStyleSheet());
    }
    return out;
}

const QString &helpStyleSheet()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QString css = QStringLiteral(
        "<style>"
        "body { font-family: 'Segoe UI', 'Noto Sans', 'Helvetica Neue', Arial, sans-serif;"
        " font-size: 14px; line-height: 1.65; color: #012141; background-color: #ffffff;"
        " padding: 32px 48px; max-width: 860px; margin: 0 auto; }"
        "h1 { font-size: 28px; font-weight: 700; color: #012141;"
        " border-bottom: 2px solid #012141; padding-bottom: 10px; margin-top: 0;"
        " margin-bottom: 24px; }"
        "h2 { font-size: 22px; font-weight: 600; color: #012141;"
        " border-bottom: 1px solid #b0c4d8; padding-bottom: 8px; margin-top: 36px;"
        " margin-bottom: 16px; }"
        "h3 { font-size: 17px; font-weight: 600; color: #012141; margin-top: 28px;"
        " margin-bottom: 12px; }"
        "h4 { font-size: 15px; font-weight: 600; color: #012141; margin-top: 20px;"
        " margin-bottom: 8px; }"
        "p { margin: 8px 0 12px 0; }"
        "a { color: #0366d6; text-decoration: none; }"
        "a:hover { text-decoration: underline; color: #024a96; }"
        "hr { border: none; border-top: 1px solid #b0c4d8; margin: 28px 0; }"
        "code { font-family: 'JetBrains Mono', 'Fira Code', 'Cascadia Code', 'Consolas',"
        " monospace; font-size: 13px; background-color: #eaf0f6; color: #012141;"
        " padding: 2px 6px; border-radius: 4px; }"
        "pre { background-color: #f4f7fa; border: 1px solid #b0c4d8; border-radius: 8px;"
        " padding: 16px 20px; overflow-x: auto; margin: 12px 0 16px 0; }"
        "pre code { background: none; padding: 0; font-size: 13px; line-height: 1.5; }"
        "table { width: 100%; border-collapse: collapse; font-size: 13px;"
        " margin: 12px 0 20px 0; }"
        "th { background-color: #012141; color: #ffffff; font-weight: 600; text-align: left;"
        " padding: 10px 14px; border-bottom: 2px solid #012141; }"
        "td { padding: 8px 14px; border-bottom: 1px solid #b0c4d8; }"
        "tr:hover td { background-color: #eaf0f6; }"
        "blockquote { border-left: 4px solid #012141; background-color: #f4f7fa;"
        " margin: 12px 0; padding: 12px 20px; border-radius: 0 8px 8px 0; }"
        "blockquote p { margin: 4px 0; }"
        "ul, ol { padding-left: 24px; margin: 8px 0 12px 0; }"
        "li { margin: 4px 0; }"
        "strong { color: #012141; font-weight: 700; }"
        "em { color: #024a96; }"
        "</style>");
    return css;
}
