/*
 * Builds the two-tab dialog and moves its data along two separate paths. For the log, allMessages
 * is the held list, applyFilters derives filteredMessages from it and rewrites the table and
 * counters, and the details pane and the export read filteredMessages. For the switch, each action
 * first stops if another command sequence is running, then looks at the connection, and only then
 * hands lines to writeBlock, whose result supplies the status text. The switch actions never add
 * messages to the held list; clearing the log is the one that empties it. Everything else relies
 * on setupUi having run first, because the handlers read the widgets without null checks.
 */
#include "syslogviewerdialog.h"

#include "common/prompter.h"
#include "common/textfile.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/commandblock.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"
#include "editors/loggingcommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The Time item of each row keeps the index of its message in filteredMessages, so the
// details pane finds the row's own message whatever the sort order.
constexpr int kMessageIndexRole = Qt::UserRole;

// Shared by the console, monitor and server level boxes, so all three offer the same items and
// start alike. The start value is picked by text: on a box that is not editable, setCurrentText
// selects only an exact match, so the text here has to stay in step with Syslog::levelItems();
// without a match the first item would remain selected.
QComboBox *levelCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(Syslog::levelItems());
    combo->setCurrentText(QStringLiteral("informational (6)"));
    return combo;
}

// Local time of day without a date, used for both wordings of the refresh label.
QString clockText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// The order matters: the timer has to exist before the auto-refresh handler can be reached, and
// the widgets before populateDemoData, since applyFilters reads the filter controls and writes to
// the table and labels. The timer is a child of the dialog and is deleted with it.
SyslogViewerDialog::SyslogViewerDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    setWindowTitle(QStringLiteral("Syslog Viewer"));
    setMinimumSize(1100, 700);
    refreshTimer = new QTimer(this);
    refreshTimer->setObjectName(QStringLiteral("autoRefreshTimer"));
    // The interval is whole seconds; a coarse timer could drift by 5 % of it.
    refreshTimer->setTimerType(Qt::PreciseTimer);
    // Passing true marks the call as a tick, which makes refresh report a running sequence in the
    // status label instead of opening a box.
    connect(refreshTimer, &QTimer::timeout, this, [this] { refresh(true); });
    setupUi();
    populateDemoData();
}

// Creates both tabs, then makes the connections at the very end. Filling a combo box moves its
// index from -1 to 0 and emits a signal, so connecting earlier would run applyFilters while the
// table and the counters are still null.
void SyslogViewerDialog::setupUi()
{
    auto *mainLayout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    statusLabel = DialogWidgets::statusLabel(QStringLiteral("View and filter syslog messages"),
                                             "statusLabel", this);
    refreshLabel = new QLabel(QStringLiteral("Last refresh: Never"), this);
    refreshLabel->setObjectName(QStringLiteral("refreshLabel"));
    header->addWidget(statusLabel);
    header->addStretch();
    header->addWidget(refreshLabel);
    mainLayout->addLayout(header);

    auto *tabs = new QTabWidget(this);
    mainLayout->addWidget(tabs);

    // Log Viewer
    auto *viewer = new QWidget(tabs);
    auto *viewerLayout = new QVBoxLayout(viewer);

    auto *filters = new QGroupBox(QStringLiteral("Filters"), viewer);
    auto *filterRow = new QHBoxLayout(filters);
    severityCombo = new QComboBox(filters);
    severityCombo->setObjectName(QStringLiteral("severityCombo"));
    // applyFilters passes the position of the chosen item on, not its text, so the order of these
    // items is part of the filter's meaning and index 0 has to remain "All".
    severityCombo->addItems(Syslog::severityFilterItems());
    facilityCombo = new QComboBox(filters);
    facilityCombo->setObjectName(QStringLiteral("facilityCombo"));
    // Unlike the severity, the facility is passed on by its text, so these items have to be
    // spelled as the messages spell their facility.
    facilityCombo->addItems(Syslog::facilityFilterItems());
    searchEdit = new QLineEdit(filters);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Search messages..."));
    searchEdit->setClearButtonEnabled(true);
    auto *clearFilters = new QPushButton(QStringLiteral("Clear"), filters);
    filterRow->addWidget(new QLabel(QStringLiteral("Severity:"), filters));
    filterRow->addWidget(severityCombo);
    filterRow->addWidget(new QLabel(QStringLiteral("Facility:"), filters));
    filterRow->addWidget(facilityCombo);
    filterRow->addWidget(new QLabel(QStringLiteral("Search:"), filters));
    filterRow->addWidget(searchEdit);
    filterRow->addWidget(clearFilters);
    viewerLayout->addWidget(filters);

    auto *rangeRow = new QHBoxLayout;
    // One reading of the clock serves both ends, so the range is exactly one day: opened at 10:00,
    // it runs from 10:00 the day before to 10:00 today. The end does not move on with the clock.
    const QDateTime now = QDateTime::currentDateTime();
    fromEdit = new QDateTimeEdit(now.addDays(-1), viewer);
    fromEdit->setObjectName(QStringLiteral("fromEdit"));
    toEdit = new QDateTimeEdit(now, viewer);
    toEdit->setObjectName(QStringLiteral("toEdit"));
    for (QDateTimeEdit *edit : {fromEdit, toEdit}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        edit->setCalendarPopup(true);
    }
    autoRefreshCheck = new QCheckBox(QStringLiteral("Auto-refresh"), viewer);
    autoRefreshCheck->setObjectName(QStringLiteral("autoRefreshCheck"));
    intervalSpin = new QSpinBox(viewer);
    intervalSpin->setObjectName(QStringLiteral("intervalSpin"));
    // The lower bound also keeps the timer from getting an interval of 0, with which a QTimer
    // fires whenever the event loop is idle.
    intervalSpin->setRange(5, 300);
    intervalSpin->setValue(30);
    intervalSpin->setSuffix(QStringLiteral(" sec"));
    auto *refreshButton = new QPushButton(QStringLiteral("Refresh Now"), viewer);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setStyleSheet(QLatin1String(DialogWidgets::blueButton));
    auto *exportButton = new QPushButton(QStringLiteral("Export Log"), viewer);
    auto *clearLogButton = new QPushButton(QStringLiteral("Clear Log"), viewer);
    clearLogButton->setStyleSheet(QLatin1String(DialogWidgets::redButton));
    rangeRow->addWidget(new QLabel(QStringLiteral("From:"), viewer));
    rangeRow->addWidget(fromEdit);
    rangeRow->addWidget(new QLabel(QStringLiteral("To:"), viewer));
    rangeRow->addWidget(toEdit);
    rangeRow->addWidget(autoRefreshCheck);
    rangeRow->addWidget(intervalSpin);
    rangeRow->addStretch();
    rangeRow->addWidget(refreshButton);
    rangeRow->addWidget(exportButton);
    rangeRow->addWidget(clearLogButton);
    viewerLayout->addLayout(rangeRow);

    auto *splitter = new QSplitter(Qt::Vertical, viewer);
    messageTable = DialogWidgets::listTable(
        "messageTable",
        {QStringLiteral("Time"), QStringLiteral("Severity"), QStringLiteral("Facility"),
         QStringLiteral("Mnemonic"), QStringLiteral("Message")},
        splitter);
    // The cells show the held messages; editing one would change nothing else.
    messageTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Set before sorting is switched on, because setSortingEnabled(true) sorts at once by the
    // column and order of the indicator. Column 0 descending puts the newest message on top; the
    // cells compare as text, which matches time order because the format runs from year down to
    // second with fixed widths.
    messageTable->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    messageTable->setSortingEnabled(true);
    auto *detailsGroup = new QGroupBox(QStringLiteral("Message Details"), splitter);
    auto *detailsLayout = new QVBoxLayout(detailsGroup);
    detailsPane = DialogWidgets::darkPane("detailsPane", DialogWidgets::PaneFont::Normal,
                                          detailsGroup);
    // Caps the pane, so beyond this height the table takes all further room whatever the stretch
    // factors say.
    detailsPane->setMaximumHeight(150);
    detailsLayout->addWidget(detailsPane);
    splitter->addWidget(messageTable);
    splitter->addWidget(detailsGroup);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    viewerLayout->addWidget(splitter);

    auto *counters = new QHBoxLayout;
    totalLabel = new QLabel(QStringLiteral("Total: 0"), viewer);
    totalLabel->setObjectName(QStringLiteral("totalLabel"));
    showingLabel = new QLabel(QStringLiteral("Showing: 0"), viewer);
    showingLabel->setObjectName(QStringLiteral("showingLabel"));
    errorsLabel = new QLabel(QStringLiteral("Errors: 0"), viewer);
    errorsLabel->setObjectName(QStringLiteral("errorsLabel"));
    errorsLabel->setStyleSheet(QStringLiteral("color: #f44336;"));
    warningsLabel = new QLabel(QStringLiteral("Warnings: 0"), viewer);
    warningsLabel->setObjectName(QStringLiteral("warningsLabel"));
    warningsLabel->setStyleSheet(QStringLiteral("color: #ff9800;"));
    counters->addWidget(totalLabel);
    counters->addWidget(showingLabel);
    counters->addSpacing(20);
    counters->addWidget(errorsLabel);
    counters->addWidget(warningsLabel);
    counters->addStretch();
    viewerLayout->addLayout(counters);
    tabs->addTab(viewer, QStringLiteral("Log Viewer"));

    // Logging Configuration
    auto *config = new QWidget(tabs);
    auto *configLayout = new QVBoxLayout(config);

    auto *bufferGroup = new QGroupBox(QStringLiteral("Local Logging Buffer"), config);
    auto *bufferForm = new QFormLayout(bufferGroup);
    bufferSizeCombo = new QComboBox(bufferGroup);
    bufferSizeCombo->setObjectName(QStringLiteral("bufferSizeCombo"));
    bufferSizeCombo->addItems(Syslog::bufferSizeItems());
    // Chosen by text like the levels, so it has to be one of the strings in
    // Syslog::bufferSizeItems().
    bufferSizeCombo->setCurrentText(QStringLiteral("16384"));
    bufferForm->addRow(QStringLiteral("Buffer Size (bytes):"), bufferSizeCombo);
    configLayout->addWidget(bufferGroup);

    // The doubled "&" shows as one; a single "&" in a group box title would mark a keyboard
    // shortcut instead.
    auto *consoleGroup = new QGroupBox(QStringLiteral("Console && Monitor Logging"), config);
    auto *consoleForm = new QFormLayout(consoleGroup);
    consoleLevelCombo = levelCombo(consoleGroup, "consoleLevelCombo");
    monitorLevelCombo = levelCombo(consoleGroup, "monitorLevelCombo");
    timestampsCheck = new QCheckBox(consoleGroup);
    timestampsCheck->setObjectName(QStringLiteral("timestampsCheck"));
    timestampsCheck->setChecked(true);
    sequenceCheck = new QCheckBox(consoleGroup);
    sequenceCheck->setObjectName(QStringLiteral("sequenceCheck"));
    consoleForm->addRow(QStringLiteral("Console Level:"), consoleLevelCombo);
    consoleForm->addRow(QStringLiteral("Monitor Level:"), monitorLevelCombo);
    consoleForm->addRow(QStringLiteral("Timestamps:"), timestampsCheck);
    consoleForm->addRow(QStringLiteral("Sequence Numbers:"), sequenceCheck);
    configLayout->addWidget(consoleGroup);

    auto *serverGroup = new QGroupBox(QStringLiteral("Remote Syslog Server"), config);
    auto *serverForm = new QFormLayout(serverGroup);
    serverIpEdit = new QLineEdit(serverGroup);
    serverIpEdit->setObjectName(QStringLiteral("serverIpEdit"));
    serverIpEdit->setPlaceholderText(QStringLiteral("192.168.1.100"));
    serverPortSpin = new QSpinBox(serverGroup);
    serverPortSpin->setObjectName(QStringLiteral("serverPortSpin"));
    // The valid port numbers without 0, so onConfigureServer needs no check of its own for the
    // port.
    serverPortSpin->setRange(1, 65535);
    serverPortSpin->setValue(514);
    serverFacilityCombo = new QComboBox(serverGroup);
    serverFacilityCombo->setObjectName(QStringLiteral("serverFacilityCombo"));
    serverFacilityCombo->addItems(Syslog::serverFacilityItems());
    serverLevelCombo = levelCombo(serverGroup, "serverLevelCombo");
    auto *serverButton = new QPushButton(QStringLiteral("Configure Syslog Server"), serverGroup);
    serverForm->addRow(QStringLiteral("Server IP:"), serverIpEdit);
    serverForm->addRow(QStringLiteral("Port:"), serverPortSpin);
    serverForm->addRow(QStringLiteral("Facility:"), serverFacilityCombo);
    serverForm->addRow(QStringLiteral("Level:"), serverLevelCombo);
    // The empty label keeps the button in the column of the fields.
    serverForm->addRow(QString(), serverButton);
    configLayout->addWidget(serverGroup);

    auto *applyButton = new QPushButton(QStringLiteral("Apply Logging Configuration"), config);
    applyButton->setStyleSheet(QLatin1String(DialogWidgets::orangeButton));
    configLayout->addWidget(applyButton);
    configLayout->addStretch();
    tabs->addTab(config, QStringLiteral("Logging Configuration"));

    mainLayout->addLayout(DialogWidgets::closingRow(this));

    // qOverload names the int form of the signal, which is needed where QComboBox also has a
    // QString form. The two date fields have no connection, so a changed range takes effect with
    // the next call of applyFilters, for example after a change to the search text.
    connect(severityCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SyslogViewerDialog::onFilterChanged);
    connect(facilityCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SyslogViewerDialog::onFilterChanged);
    connect(searchEdit, &QLineEdit::textChanged, this, &SyslogViewerDialog::onFilterChanged);
    connect(clearFilters, &QPushButton::clicked, this, &SyslogViewerDialog::onClearFilters);
    connect(autoRefreshCheck, &QCheckBox::toggled, this,
            &SyslogViewerDialog::onAutoRefreshToggled);
    connect(refreshButton, &QPushButton::clicked, this, &SyslogViewerDialog::onRefresh);
    connect(exportButton, &QPushButton::clicked, this, &SyslogViewerDialog::onExportLog);
    connect(clearLogButton, &QPushButton::clicked, this, &SyslogViewerDialog::onClearLog);
    // Follows the current cell, so the arrow keys update the details as a click does. The signal
    // carries four numbers; the lambda takes just the first, the new row.
    connect(messageTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { showDetailsOfRow(row); });
    connect(serverButton, &QPushButton::clicked, this, &SyslogViewerDialog::onConfigureServer);
    connect(applyButton, &QPushButton::clicked, this, &SyslogViewerDialog::onApplyLoggingConfig);
}

// Fills the held list and shows it through the same path as every later change, so the start
// values of the filters already apply to the first display.
void SyslogViewerDialog::populateDemoData()
{
    allMessages = Syslog::exampleMessages(QDateTime::currentDateTime());
    applyFilters();
}

// Rebuilds the whole view from allMessages and the present state of the filter controls. It has to
// be called after every change to allMessages, or the table, filteredMessages and the counters no
// longer agree with it.
void SyslogViewerDialog::applyFilters()
{
    Syslog::Filter filter;
    filter.severityIndex = severityCombo->currentIndex();
    filter.facility = facilityCombo->currentText();
    filter.search = searchEdit->text();
    filter.from = fromEdit->dateTime();
    filter.to = toEdit->dateTime();
    const Syslog::FilterResult result = Syslog::applyFilter(allMessages, filter);
    // Replaced together with the rows, since each row stores an index into this list; filling one
    // without the other would make the details pane show a different message.
    filteredMessages = result.shown;

    // Rows are written unsorted so each one holds the cells of one message, then sorted.
    messageTable->setSortingEnabled(false);
    // Going through 0 discards the old items, which the table owns, so no cell of an earlier fill
    // is left in a row.
    messageTable->setRowCount(0);
    messageTable->setRowCount(int(filteredMessages.size()));
    for (int i = 0; i < filteredMessages.size(); ++i) {
        const SyslogMessage &m = filteredMessages.at(i);
        auto *time = new QTableWidgetItem(Syslog::timeText(m.timestamp));
        // At this point i is both the row and the index in filteredMessages. Sorting later moves
        // the item with its data, so a message written to row 0 and sorted down to row 7 still
        // carries index 0.
        time->setData(kMessageIndexRole, i);
        auto *severity = new QTableWidgetItem(Syslog::severityCellText(m.severity));
        severity->setForeground(QBrush(getSeverityColor(m.severity)));
        messageTable->setItem(i, 0, time);
        messageTable->setItem(i, 1, severity);
        messageTable->setItem(i, 2, new QTableWidgetItem(m.facility));
        messageTable->setItem(i, 3, new QTableWidgetItem(m.mnemonic));
        messageTable->setItem(i, 4, new QTableWidgetItem(Syslog::tableMessageText(m.message)));
    }
    // Sorts the finished rows by the column and direction the header shows, so a sort order chosen
    // by the user outlives a change of filter.
    messageTable->setSortingEnabled(true);
    // Fits the first four columns to their content; the Message column, index 4, is left out
    // because its texts may be up to 80 characters long.
    for (int column = 0; column < 4; ++column)
        messageTable->resizeColumnToContents(column);

    totalLabel->setText(QStringLiteral("Total: %1").arg(allMessages.size()));
    showingLabel->setText(QStringLiteral("Showing: %1").arg(filteredMessages.size()));
    // Errors and warnings are counted over all held messages, so these two stay the same while the
    // filter changes and can be above zero with "Showing: 0".
    errorsLabel->setText(QStringLiteral("Errors: %1").arg(result.errors));
    warningsLabel->setText(QStringLiteral("Warnings: %1").arg(result.warnings));
}

// Goes from the table row through the stored index to the full message, because the row number
// stops matching filteredMessages once the table is sorted and the Message cell may hold a
// shortened text.
void SyslogViewerDialog::showDetailsOfRow(int row)
{
    // The row is -1 when there is no current cell, as after the table is emptied for a new fill.
    // The pane then keeps the text it has.
    if (row < 0)
        return;
    // A row has no items between setRowCount and the setItem calls in applyFilters, so the item
    // can be null.
    const QTableWidgetItem *time = messageTable->item(row, 0);
    if (!time)
        return;
    const int index = time->data(kMessageIndexRole).toInt();
    if (index >= 0 && index < filteredMessages.size())
        detailsPane->setPlainText(formatMessage(filteredMessages.at(index)));
}

QString SyslogViewerDialog::formatMessage(const SyslogMessage &message) const
{
    return Syslog::formatMessage(message);
}

QString SyslogViewerDialog::getSeverityText(int severity) const
{
    return Syslog::severityText(severity);
}

// Used for the text of the Severity cell; a severity outside 0 to 7 gives white.
QColor SyslogViewerDialog::getSeverityColor(int severity) const
{
    return QColor(Syslog::severityColorName(severity));
}

void SyslogViewerDialog::onFilterChanged()
{
    applyFilters();
}

// Only a control whose value really changes emits its signal and re-filters. With a severity and a
// search text set and the facility at "All", the list is rebuilt twice; with all three already at
// their start values, not at all.
void SyslogViewerDialog::onClearFilters()
{
    severityCombo->setCurrentIndex(0);
    facilityCombo->setCurrentIndex(0);
    searchEdit->clear();
    // The new range counts from the next re-filter on.
    const QDateTime now = QDateTime::currentDateTime();
    fromEdit->setDateTime(now.addDays(-1));
    toEdit->setDateTime(now);
}

void SyslogViewerDialog::onRefresh()
{
    refresh(false);
}

// Shared by the button and the timer. The check for a running sequence comes first in both cases,
// so "show logging" is not sent into the middle of another sequence; the connection is looked at
// only after that.
void SyslogViewerDialog::refresh(bool fromTimer)
{
    if (fromTimer && DialogKit::isSequenceRunning(serialManager)) {
        statusLabel->setText(
            QStringLiteral("Refresh skipped: another command sequence is running."));
        return;
    }
    if (!fromTimer && DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    // Without a connection the label reads "Demo data" with the time, so it cannot be taken for an
    // answer from the switch.
    if (!DialogKit::isConnected(serialManager)) {
        statusLabel->setText(QStringLiteral("Not connected - showing demo data"));
        refreshLabel->setText(QStringLiteral("Demo data: %1").arg(clockText()));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, {QStringLiteral("show logging")});
    // The time moves on only when the write succeeded, while the status text is set from the
    // result in either case. After a failure the label therefore still shows the last successful
    // refresh.
    if (r)
        refreshLabel->setText(QStringLiteral("Last refresh: %1").arg(clockText()));
    statusLabel->setText(r.statusText(QStringLiteral("Fetching syslog...")));
}

void SyslogViewerDialog::onAutoRefreshToggled(bool on)
{
    if (on) {
        // The spin box is in seconds and the timer in milliseconds: 30 becomes 30000. The value is
        // read here, when the box is ticked, and the first tick comes one full interval later, not
        // at once.
        refreshTimer->start(intervalSpin->value() * 1000);
        statusLabel->setText(
            QStringLiteral("Auto-refresh every %1 seconds").arg(intervalSpin->value()));
    } else {
        refreshTimer->stop();
        statusLabel->setText(QStringLiteral("Auto-refresh disabled"));
    }
}

// Exports filteredMessages, so the filters decide what goes into the file. The order is that of
// the held list, whatever column the table is sorted by.
void SyslogViewerDialog::onExportLog()
{
    const QString proposed = QStringLiteral("syslog_%1.txt")
                                 .arg(QDateTime::currentDateTime().toString(
                                     QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path = Prompter::instance().getSaveFileName(
        this, QStringLiteral("Export Syslog"), proposed,
        QStringLiteral("Text Files (*.txt);;CSV Files (*.csv)"));
    // An empty path means the file dialog was cancelled, so nothing is created or reported.
    if (path.isEmpty())
        return;

    // Written beside the target and renamed over it, so a failed export leaves an older
    // file whole; where the folder allows no new file, the file is written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Text mode turns each "\n" into the line ending of the platform, so the export functions can
    // use plain "\n".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Prompter::instance().warning(this, QStringLiteral("Export Failed"),
                                     QStringLiteral("Could not open file for writing: %1").arg(path));
        return;
    }
    // The ending of the path decides the format, not the file type picked in the dialog: "log.csv"
    // gives CSV, while "log.txt" and, because case counts, "log.CSV" give text.
    const QString text = Syslog::isCsvPath(path)
                             ? Syslog::csvExport(filteredMessages)
                             : Syslog::textExport(filteredMessages, QDateTime::currentDateTime());
    // A failure here returns before the status line is set, so "Exported" appears only after the
    // write has been completed.
    if (!TextFile::finish(file, text.toUtf8())) {
        Prompter::instance().warning(this, QStringLiteral("Export Failed"),
                                     QStringLiteral("Could not write file: %1").arg(path));
        return;
    }
    statusLabel->setText(
        QStringLiteral("Exported %1 messages to %2").arg(filteredMessages.size()).arg(path));
}

// Asks before anything is touched, and refuses even earlier while a sequence runs, so the user is
// not asked about something that cannot be done then.
void SyslogViewerDialog::onClearLog()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    const QMessageBox::StandardButton answer = Prompter::instance().question(
        this, QStringLiteral("Clear Log Buffer"),
        QStringLiteral("Clear the switch's logging buffer?\n\nThis will execute 'clear logging' "
                       "on the switch."),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Without a connection nothing is sent and only the list in the dialog is emptied below.
    if (DialogKit::isConnected(serialManager)) {
        // The "y" answers the switch's "[confirm]" at once.
        const BlockWriteResult r =
            writeBlock(serialManager, {QStringLiteral("clear logging"), QStringLiteral("y")});
        statusLabel->setText(r.statusText(QStringLiteral("Log buffer cleared")));
    }
    allMessages.clear();
    // Brings the table and all four counters down to zero from the now empty list.
    applyFilters();
}

// The offline counterpart of writeBlock for the two configuration actions; it receives the same
// lines that would be sent.
void SyslogViewerDialog::showWouldApply(const QStringList &lines)
{
    Prompter::instance().information(this, QStringLiteral("Configuration"),
                                     QStringLiteral("Would apply:\n\n%1").arg(CommandBlock::text(lines)));
}

// Checks the input before looking at the connection, so a preview is held to the same rules as a
// real write.
void SyslogViewerDialog::onConfigureServer()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    // Trimmed first, so spaces alone count as empty and spaces around a pasted address do not make
    // it fail the one-word check.
    const QString address = serverIpEdit->text().trimmed();
    if (address.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Invalid Input"),
                                     QStringLiteral("Please enter a syslog server IP address."));
        return;
    }
    // The address is free text that becomes part of a command line, where a space would split it
    // into further arguments. checkField is given the dialog and the field's label, and a false
    // result ends the action.
    if (!DialogPrompts::checkField(this, QStringLiteral("Server IP"), address,
                                   ConfigValue::Field::OneWord))
        return;
    Syslog::SyslogServer server;
    server.address = address;
    server.port = serverPortSpin->value();
    server.facility = serverFacilityCombo->currentText();
    // Passed on as the item reads, with the number in brackets, as in "informational (6)".
    server.level = serverLevelCombo->currentText();
    const QStringList lines = Syslog::syslogServerLines(server);
    if (!DialogKit::isConnected(serialManager)) {
        showWouldApply(lines);
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, lines);
    statusLabel->setText(r.statusText(QStringLiteral("Configured syslog server: %1").arg(address)));
}

// Needs no check of the values, because each one comes from a fixed list or a check box and none
// is typed in.
void SyslogViewerDialog::onApplyLoggingConfig()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    Syslog::LoggingSettings settings;
    settings.bufferSize = bufferSizeCombo->currentText();
    settings.consoleLevel = consoleLevelCombo->currentText();
    settings.monitorLevel = monitorLevelCombo->currentText();
    settings.timestamps = timestampsCheck->isChecked();
    settings.sequenceNumbers = sequenceCheck->isChecked();
    const QStringList lines = Syslog::loggingConfigLines(settings);
    // The lines are built before this test, so the preview and the write cannot differ.
    if (!DialogKit::isConnected(serialManager)) {
        showWouldApply(lines);
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, lines);
    statusLabel->setText(r.statusText(QStringLiteral("Applied logging configuration")));
}
