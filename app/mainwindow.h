#pragma once
// MainWindow: the program's only top-level window and the owner of the console session.
// It lays out the tabs, menus, quick commands and status bar, wires the pages to the serial
// link and switches its controls between the connected and the disconnected state.
// Its slots are spread over mainwindow_*.cpp by concern.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QSerialPortInfo>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include "common/provisioningsettings.h"
#include "console/configcapture.h"
#include "console/sessionengine.h"

#include <functional>
#include <future>

class CommandHistory;
class CredentialsTab;
class ProvisioningSettings;
class QAction;
class QCloseEvent;
class QComboBox;
class QCompleter;
class QFile;
class QLabel;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
class QTabWidget;
class QTextStream;
class QTimer;
class QVBoxLayout;
class SerialManager;
class SwitchPanelWidget;
class TerminalWidget;
struct Timeline;
class TimelineRunner;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // One line of a prompt-driven command sequence (cmd, raw, noWait).
    using QueuedCmd = SessionEngine::QueuedCmd;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Finds a guide beside the program, shows it in a viewer window, or says where it looked.
    void showHelpDocument(const QString &title, const QString &relativePath);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onConnectClicked();
    void onDisconnectClicked();
    void onConnectionSettingsClicked();
    void onSerialConnected();
    void onSerialDisconnected();
    void onSerialError(const QString &message);
    void onDataReceived(const QByteArray &data);
    void onSendCommand();
    void onClearTerminal();
    void onProvisioningSettings();
    void onQuickCommand();
    void onSaveSession();
    void onLoadProfile();
    void onSaveProfile();
    void onAbout();
    void onHelpQuickStart();
    void onHelpReference();
    void onBackupConfig();
    void onToggleSessionRecording();
    void onRefreshPortStatus();
    void refreshPorts();
    void onPortClicked(int port);
    void onPortDoubleClicked(int port);
    void onSwitchSettings();
    void onViewTerminal();
    void onViewSwitchPanel();
    void onRefreshSwitchInfo();
    void onLoginRequested();
    void onEnableRequested();
    void onConfigDiff();
    void onScheduledBackup();
    void onConfigTemplates();
    void onFirmwareUpdate();
    void onPortSecurity();
    void onDot1xStatus();
    void onAclEditor();
    void onSnmpConfig();
    void onVlanEditor();
    void onSpanningTree();
    void onSyslogViewer();
    void onSnakeTestVlans();
    void onOpenWebUi();
    void onConfigureManagementIp();
    void onSetCredentials();
    void onApplyOemInfo();
    void onFactoryReset();
    void onSnmpSetupRequested();
    void onNetconfSetupRequested();
    void onSendBreak();

private:
    // Frame (mainwindow.cpp).
    void setupUi();
    void setupConnections();
    void setupStatusBar();
    void setupSwitchPanel();
    void updateConnectionStatus(bool connected);

    // Port list and connecting (mainwindow_connection.cpp).
    void setupPortCombo();
    void addTypedPort();

    // Menus, quick commands and completion (mainwindow_menus.cpp).
    void setupQuickCommands();
    void setupMenuBar();
    void setupCommandCompleter();

    // Session engine (mainwindow_session.cpp).
    void sendCommand(const QString &line);
    void sendRawLine(const QString &line);
    // The receive road after decoding: masking, terminal, recording, capture, paging,
    // login, queue, parsers.
    void processReceivedText(const QString &text);
    void setupSessionEngine();
    void processCommandQueue();
    void clearCommandQueue();
    void enqueueCommands(const QList<QPair<QString, bool>> &lines,
                         std::function<void()> completion);
    // The direct start: lines with no-wait steps and a password for the next "Password:".
    void startCommandSequence(const QList<QueuedCmd> &commands, const QString &password,
                              std::function<void()> completion);

    // Show-output parsers (mainwindow_parsers.cpp).
    void parseSerialOutput(const QString &text);
    void parseInterfaceStatus(const QString &text);
    void parseVersionOutput(const QString &text);
    void parseCpuOutput(const QString &text);
    void parseEnvironmentOutput(const QString &text);
    void parseHttpServerStatus(const QString &text);

    // Session recording (mainwindow_recording.cpp).
    QString sessionLogDir() const;
    QString generateSessionLogPath() const;
    void startSessionRecording(const QString &path);
    void stopSessionRecording();
    void logToSession(const QString &text);

    // Provisioning settings dialog (mainwindow_provisioning.cpp).
    void showProvisioningSettingsDialog();

    // Secrets an editor is about to write: masked in what the console prints until the link
    // disconnects, since the switch's echo can come after the editor has closed.
    void registerEditorSecrets(const QStringList &secrets);
    void dropEditorSecrets();

    // Provisioning workflows (mainwindow_workflows.cpp).

    // Running-configuration backup (mainwindow_backup.cpp): every chunk as received, before
    // masking, while a capture runs; the file is written when the configuration has ended
    // or the switch has gone silent.
    void captureConfigData(const QString &text);
    void finalizeConfigBackup();
    // The switch refused "show running-config": the capture ends without a file.
    void refuseConfigBackup(const QString &switchLine);
    void armCaptureSilence();
    // A box from inside the receive road, a timer or a step: shown once that has returned.
    enum class LaterBox { Information, Warning, Critical };
    void boxLater(LaterBox kind, const QString &title, const QString &text);
    // The "Serial Error" box that onSerialError() queued, if it is still due.
    void showSerialErrorBox();

    // OEM branding (mainwindow_oem.cpp): the queue's end, with the first rejected line.
    void reportOemResult();

    // Port and switch-settings pushes (mainwindow_pushes.cpp).
    void reinitializePort(const QString &interfaceName, const QString &shortName);

    // Timed sequences (mainwindow_enabling.cpp).
    void setupTimelineRunner();
    // Reads the provisioning settings at confirmation; `next` gets the values on a later
    // turn of the event loop (never inside a store answer). A failed read shows its warning
    // and goes no further.
    void withProvisioningValues(std::function<void(const ProvisioningSettings::Values &)> next);
    // The "Invalid Value" warning when refusal is not empty; true when it was shown.
    bool refuseValue(const QString &refusal);
    // Arms the timeline and shows its status text; false when it did not start (a running
    // sequence refused it, or the port is closed: the not-connected warning given).
    bool startTimeline(const Timeline &timeline, const QString &status, int statusMs,
                       const QString &notConnectedTitle, const QString &notConnectedText);
    // Connected and no sequence running, checked before a workflow asks anything; otherwise
    // the not-connected warning ("Not Connected" unless given) or the runner's busy notice,
    // and false.
    bool readyForSwitch();
    bool readyForSwitch(const QString &notConnectedTitle, const QString &notConnectedText);

    Ui::MainWindow *ui = nullptr;
    SerialManager *serialManager = nullptr;
    TerminalWidget *terminal = nullptr;
    CommandHistory *commandHistory = nullptr;
    SwitchPanelWidget *switchPanel = nullptr;
    CredentialsTab *credentialsTab = nullptr;
    // The switch account and communities the workflows type; loaded once, here.
    ProvisioningSettings *provisioningSettings = nullptr;
    // The dialog waits for the settings' read; a second click meanwhile opens nothing more.
    bool provisioningDialogPending = false;
    // The SNMP editor waits for the same read; a click meanwhile opens nothing more.
    bool snmpConfigPending = false;
    QList<int> editorSecretSources;   // session-engine secret sources, dropped at disconnect
    QTabWidget *tabWidget = nullptr;
    QComboBox *portCombo = nullptr;
    QPushButton *refreshPortsButton = nullptr;
    QPushButton *connectButton = nullptr;
    QPushButton *disconnectButton = nullptr;
    QPushButton *settingsButton = nullptr;
    QPushButton *breakButton = nullptr;
    QLineEdit *commandInput = nullptr;
    QPushButton *sendButton = nullptr;
    QPushButton *clearButton = nullptr;
    QVBoxLayout *quickCommandsLayout = nullptr;
    QLabel *connectionStateLabel = nullptr;
    QLabel *portLabel = nullptr;
    QLabel *serialParamsLabel = nullptr;
    QStringList quickCommands;
    QList<QPushButton *> quickCommandButtons;
    QPushButton *setCredentialsButton = nullptr;
    QPushButton *managementIpButton = nullptr;
    QAction *refreshPortStatusAction = nullptr;
    bool recording = false;
    QFile *recordingFile = nullptr;
    QTextStream *recordingStream = nullptr;
    QString logDirectory;
    bool configCaptureActive = false;
    QString configCaptureBuffer;
    QString configBackupPath;
    // Where the capture stands (begun, refused, the line under way) and the clock its silence
    // is measured with; the timer fires when the silence would end.
    ConfigCapture::Progress configCaptureProgress;
    QElapsedTimer configCaptureClock;
    QTimer *configCaptureTimer = nullptr;
    QCompleter *commandCompleter = nullptr;
    bool webServerEnabled = false;
    bool webServerHttps = false;
    QString switchIp;
    QPushButton *webUiButton = nullptr;
    QAction *webUiAction = nullptr;
    QPushButton *applyOemButton = nullptr;
    QAction *applyOemAction = nullptr;
    QPushButton *factoryResetButton = nullptr;
    QAction *factoryResetAction = nullptr;
    // The engine keeps the session's state: response buffer, login flags, command queue.
    SessionEngine *sessionEngine = nullptr;
    QTimer *queueTimer = nullptr;
    // Runs the timed sequences (refresh, workflows) and keeps one sequence at a time.
    TimelineRunner *timelineRunner = nullptr;
    // The port list read at start-up, in a worker thread while the window is being built.
    std::future<QList<QSerialPortInfo>> startupPortScan;

    // One decoder per connection, so a character split across two reads is kept whole.
    QStringDecoder receiveDecoder{ QStringDecoder::Utf8 };
    // A "Serial Error" box is open or on its way; further errors meanwhile only get their
    // terminal note.
    bool serialErrorBoxOpen = false;
    bool serialErrorBoxDue = false;
    QString serialErrorBoxText;
};
