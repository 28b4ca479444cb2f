// The two user guides and the About box.

#include "mainwindow.h"

#include "common/pictures.h"

#include "helpdocument.h"
#include "helpviewer.h"

#include "common/prompter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPixmap>

namespace {

// Both place markers are filled by one arg call, so a percent sign in the version text would not
// be taken for a marker. The text is HTML and relies on onAbout setting the rich text format.
QString aboutText()
{
    return QStringLiteral(
               "<h2>Drovane - Kestrune</h2>"
               "<p>Version %1 (git: %2)</p>"
               "<p>A Qt6 GUI tool for managing serial interface connections to "
               "<b>Cisco Catalyst IE3300 Rugged Series</b> switches.</p>"
               "<p>Console Port Specifications:</p>"
               "<ul><li>Port: RJ-45 / Mini-USB Type B</li>"
               "<li>Default: 9600 baud, 8N1</li>"
               "<li>Flow Control: None</li></ul>")
        .arg(QStringLiteral(KESTRUNE_VERSION), QStringLiteral("unknown"));
}

} // namespace

void MainWindow::onHelpQuickStart()
{
    showHelpDocument(QStringLiteral("Quick Start Guide"),
                     QStringLiteral("docs/help-quick-start.md"));
}

void MainWindow::onHelpReference()
{
    showHelpDocument(QStringLiteral("Reference Guide"), QStringLiteral("docs/help-reference.md"));
}

void MainWindow::showHelpDocument(const QString &title, const QString &relativePath)
{
    // The same candidate list serves the search and the failure message, so the user sees the
    // places that were really tried.
    const QStringList candidates = helpCandidatePaths(
        QCoreApplication::applicationDirPath(), QStringLiteral(KESTRUNE_SOURCE_DIR), relativePath);
    const HelpDocument doc = readHelpDocument(candidates);
    // Empty text stands for failure here, so a guide that exists but has no content is also
    // reported as not found.
    if (doc.text.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Help"),
                                     helpNotFoundText(relativePath, candidates));
        return;
    }
    showHelpViewer(this, title, doc.text);
}

void MainWindow::onAbout()
{
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(QStringLiteral("About Kestrune"));
    box.setIconPixmap(Pictures::scaled(Pictures::iconPath(), Pictures::AboutIconSize));
    box.setTextFormat(Qt::RichText);
    box.setText(aboutText());
    // Blocks until the box is closed; the box lives on the stack and is gone when this returns.
    box.exec();
}
