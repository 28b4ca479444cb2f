#pragma once
// SyslogViewerDialog: lists example syslog messages with severity, facility, time and text
// filters, shows one in full, exports the shown ones, and sends logging configuration, a
// syslog server, "show logging" and "clear logging" to the switch.

#include "editors/syslogmodel.h"

#include <QColor>
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QTimer;
class SerialManager;

class SyslogViewerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SyslogViewerDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onRefresh();
    void onAutoRefreshToggled(bool on);
    void onFilterChanged();
    void onClearFilters();
    void onExportLog();
    void onClearLog();
    void onConfigureServer();
    void onApplyLoggingConfig();

private:
    void setupUi();
    void populateDemoData();
    void applyFilters();
    QString formatMessage(const SyslogMessage &message) const;
    QString getSeverityText(int severity) const;
    QColor getSeverityColor(int severity) const;
    void showDetailsOfRow(int row);
    // Refresh Now and the timer's tick; a tick during a sequence only says it was skipped,
    // since a box must not open inside a timer's handler.
    void refresh(bool fromTimer);
    // The information box that shows a block instead of sending it.
    void showWouldApply(const QStringList &lines);

    SerialManager *serialManager = nullptr;
    QList<SyslogMessage> allMessages;
    QList<SyslogMessage> filteredMessages;
    QTimer *refreshTimer = nullptr;

    QLabel *statusLabel = nullptr;
    QLabel *refreshLabel = nullptr;
    QComboBox *severityCombo = nullptr;
    QComboBox *facilityCombo = nullptr;
    QLineEdit *searchEdit = nullptr;
    QDateTimeEdit *fromEdit = nullptr;
    QDateTimeEdit *toEdit = nullptr;
    QCheckBox *autoRefreshCheck = nullptr;
    QSpinBox *intervalSpin = nullptr;
    QTableWidget *messageTable = nullptr;
    QTextEdit *detailsPane = nullptr;
    QLabel *totalLabel = nullptr;
    QLabel *showingLabel = nullptr;
    QLabel *errorsLabel = nullptr;
    QLabel *warningsLabel = nullptr;

    QComboBox *bufferSizeCombo = nullptr;
    QComboBox *consoleLevelCombo = nullptr;
    QComboBox *monitorLevelCombo = nullptr;
    QCheckBox *timestampsCheck = nullptr;
    QCheckBox *sequenceCheck = nullptr;
    QLineEdit *serverIpEdit = nullptr;
    QSpinBox *serverPortSpin = nullptr;
    QComboBox *serverFacilityCombo = nullptr;
    QComboBox *serverLevelCombo = nullptr;
};
