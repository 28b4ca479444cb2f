/*
 * Shows two configuration texts and their differences, with the panes as the only store.
 * onFetchConfigs() puts DiffReport's two texts into the side-by-side panes, then
 * highlightDifferences() reads them back, compares them and renders the result into the third
 * pane. onExportDiff() builds its report from all three panes, so it contains what the window
 * shows. For that reason export stays disabled until the first fetch has filled them.
 */
#include "configdiffdialog.h"

#include "common/linecompare.h"
#include "common/textfile.h"
#include "configmgmt/diffreport.h"

#include "common/prompter.h"
#include "console/serialmanager.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QDateTime>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using DialogWidgets::styledButton;

// Read-only because the pane's text is also the input of the comparison and the report; an edit by
// the user would change both.
QTextEdit *configPane(const char *name)
{
    auto *edit = new QTextEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFont(QFont(QStringLiteral("Monospace"), 9));
    edit->setStyleSheet(QStringLiteral("QTextEdit { background-color: #1e1e1e; color: #d4d4d4; }"));
    return edit;
}

// The box takes over the content widget but has no parent itself, so the caller must add it to a
// layout.
QWidget *inGroup(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

// Only FirstOnly is tested, and whatever else comes in turns red, so the lines passed should each
// belong to one side. An empty list gives an empty pre block.
QString ConfigDiffDialog::unifiedDiffHtml(const QList<LineCompare::MarkedLine> &lines)
{
    QString html = QStringLiteral("<pre style='font-family: monospace; font-size: 9pt;'>");
    for (const LineCompare::MarkedLine &line : lines) {
        const QString colour = line.side == LineCompare::Side::FirstOnly
            ? QStringLiteral("#4ec9b0")
            : QStringLiteral("#f14c4c");
        // Without escaping, a line such as " description <core>" would lose "<core>" as an unknown
        // tag. Both values go through a single arg() call, so a "%1" inside a configuration line
        // stays as it is and is not taken for a placeholder.
        html += QStringLiteral("<span style='color: %1;'>%2</span><br>")
                    .arg(colour, LineCompare::markedText(line).toHtmlEscaped());
    }
    return html + QStringLiteral("</pre>");
}

ConfigDiffDialog::ConfigDiffDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serial(serial)
{
    setWindowTitle(QStringLiteral("Configuration Diff Tool"));
    setMinimumSize(900, 600);
    setupUi();
}

void ConfigDiffDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    fetchButton = styledButton(
        QStringLiteral("Fetch Configurations"), "fetchButton",
        "QPushButton { background-color: #00bceb; color: white; font-weight: bold; "
        "padding: 8px 16px; border-radius: 4px; } QPushButton:hover { background-color: #00d4ff; }");
    connect(fetchButton, &QPushButton::clicked, this, &ConfigDiffDialog::onFetchConfigs);
    exportButton = styledButton(QStringLiteral("Export Diff Report"), "exportButton");
    // Never disabled again after a fetch has enabled it, since the panes then keep their text.
    exportButton->setEnabled(false);
    connect(exportButton, &QPushButton::clicked, this, &ConfigDiffDialog::onExportDiff);
    statusLabel = DialogWidgets::statusLabel(
        QStringLiteral("Click 'Fetch Configurations' to compare running-config vs startup-config"));
    top->addWidget(fetchButton);
    top->addWidget(exportButton);
    top->addStretch();
    top->addWidget(statusLabel);
    layout->addLayout(top);

    tabWidget = new QTabWidget;
    tabWidget->setObjectName(QStringLiteral("diffTabs"));
    runningConfigEdit = configPane("runningConfigEdit");
    startupConfigEdit = configPane("startupConfigEdit");
    unifiedDiffEdit = configPane("unifiedDiffEdit");

    auto *sideBySide = new QWidget;
    auto *sideLayout = new QHBoxLayout(sideBySide);
    sideLayout->addWidget(inGroup(QStringLiteral("Running Configuration"), runningConfigEdit));
    sideLayout->addWidget(inGroup(QStringLiteral("Startup Configuration"), startupConfigEdit));
    tabWidget->addTab(sideBySide, QStringLiteral("Side by Side"));

    auto *unified = new QWidget;
    auto *unifiedLayout = new QVBoxLayout(unified);
    // The green and the red are the same literals as in unifiedDiffHtml(); a change in one place
    // needs the same change in the other.
    auto *legend = new QLabel(QStringLiteral(
        "<span style='color: #4ec9b0;'>● Added (in running, not in startup)</span>  "
        "<span style='color: #f14c4c;'>● Removed (in startup, not in running)</span>  "
        "<span style='color: #dcdcaa;'>● Modified</span>"));
    legend->setObjectName(QStringLiteral("legendLabel"));
    legend->setTextFormat(Qt::RichText);
    unifiedLayout->addWidget(legend);
    unifiedLayout->addWidget(unifiedDiffEdit);
    tabWidget->addTab(unified, QStringLiteral("Unified Diff"));
    layout->addWidget(tabWidget);

    layout->addLayout(DialogWidgets::closingRow(this));
}

// The check for a running sequence comes first, so that the command is not typed into the middle
// of it. Both refusals return before any pane or button is touched, so an earlier result stays
// visible and exportable.
void ConfigDiffDialog::onFetchConfigs()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serial))
        return;
    if (!DialogKit::isConnected(serial)) {
        Prompter::instance().warning(
            this, QStringLiteral("Not Connected"),
            QStringLiteral("Please connect to the switch before fetching configurations."));
        return;
    }
    statusLabel->setText(QStringLiteral("Fetching configurations..."));
    // Held disabled until the panes are filled, so that a click cannot start a second run in
    // between.
    fetchButton->setEnabled(false);
    const BlockWriteResult written = writeBlock(serial, { QStringLiteral("show running-config") });
    runningConfigEdit->setPlainText(DiffReport::exampleRunningConfig());
    startupConfigEdit->setPlainText(DiffReport::exampleStartupConfig());
    // Must follow both setPlainText() calls, as it takes its input from the panes; called earlier
    // it would compare the previous texts.
    highlightDifferences();
    statusLabel->setText(
        written.statusText(QStringLiteral("Configurations fetched. Review differences in tabs.")));
    fetchButton->setEnabled(true);
    exportButton->setEnabled(true);
}

// The argument order gives the signs their meaning. The running text goes first, so a line found
// only there, say " switchport access vlan 20", is FirstOnly and appears in green with "+ ", which
// the legend calls added. Swapping the two would turn every sign round. Blank and comment lines
// are left out, and setHtml() replaces the former result.
void ConfigDiffDialog::highlightDifferences()
{
    unifiedDiffEdit->setHtml(unifiedDiffHtml(LineCompare::byMembership(
        runningConfigEdit->toPlainText(), startupConfigEdit->toPlainText(),
        LineCompare::Skip::BlankAndComment)));
}

void ConfigDiffDialog::onExportDiff()
{
    const QString path = Prompter::instance().getSaveFileName(
        this, QStringLiteral("Export Diff Report"),
        DiffReport::suggestedFileName(QDateTime::currentDateTime()),
        QStringLiteral("Text Files (*.txt);;HTML Files (*.html)"));
    // Empty when the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    // toPlainText() drops the colours of the unified view, but the "+ " and "- " in front of the
    // lines are text and survive, so the report can still tell the sides apart.
    const QString report = DiffReport::text(runningConfigEdit->toPlainText(),
                                            startupConfigEdit->toPlainText(),
                                            unifiedDiffEdit->toPlainText(),
                                            QDateTime::currentDateTime());
    // On failure the panes are untouched, so the export can be repeated with another path.
    if (!TextFile::write(path, report.toUtf8())) {
        Prompter::instance().warning(this, QStringLiteral("Export Failed"),
                                     QStringLiteral("Could not write file: %1").arg(path));
        return;
    }
    Prompter::instance().information(this, QStringLiteral("Export Complete"),
                                     QStringLiteral("Diff report saved to:\n%1").arg(path));
}
