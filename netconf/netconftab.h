#pragma once
// The "NETCONF" page of the main window: the connection panel over six inner pages. The
// session, framing, RPCs, reply readers and operations live in the NETCONF core; this class
// reads its widgets, hands the values to the core and shows what comes back.

#include "netconf/netconfdispatch.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfoperations.h"
#include "netconf/netconftypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Forward declarations are enough because the class uses these types through pointers alone; a
// source file that calls into a widget has to include that widget's header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class NetconfSession;
class SwitchPanelWidget;

class NetconfTab : public QWidget
{
    Q_OBJECT
public:
    explicit NetconfTab(QWidget *parent = nullptr);
    ~NetconfTab() override;

    // The switch address, trimmed, with ',' folded to '.'.
    QString getHost() const;
    // Takes the address with ',' folded to '.'; a change raises hostChanged.
    void setHost(const QString &host);

    // Both accessors hand out the tab's own pointer without giving up ownership: the tab goes on
    // using the object, so a caller must not delete it. The pointer is null until the object has
    // been created.
    NetconfSession *netconfSession() const { return session; }
    NetconfOperations *netconfOperations() const { return operations; }
    // Answers from the tab's own copy of the state and does not ask the session; the copy starts
    // as Disconnected.
    NetconfSessionState state() const { return sessionState; }

signals:
    void statusMessage(const QString &text);
    void netconfSetupRequested();
    void hostChanged(const QString &host);

public slots:
    void connectSession();
    void disconnectSession();
    void refreshConfig();

private slots:
    void onConnectClicked();
    void onDisconnectClicked();
    void onGetRunningConfig();
    void onGetStartupConfig();
    void onGetCandidateConfig();
    void onEditConfig();
    void onCommitConfig();
    void onDiscardChanges();
    void onValidateConfig();
    void onCopyRunningToStartup();
    void onCompareConfigs();
    // The column is there to match QTableWidget::cellClicked and has no effect: a click on any
    // cell of a row loads the same record.
    void onInterfaceSelected(int row, int column);
    void onApplyInterfaceConfig();
    void onRefreshInterfaces();
    void onShutdownInterface();
    void onNoShutdownInterface();
    void onBulkVlanAssign();
    void onAddVlan();
    void onRemoveVlan();
    void onApplyVlanConfig();
    void onRefreshVlans();
    void onRefreshMulticast();
    void onApplyIgmpSnooping();
    void onApplyIgmpSnoopingVlan();
    void onYangNodeSelected();
    void onYangNodeEdited(QTreeWidgetItem *item, int column);
    void onLoadYangModel();
    void onFilterXpath();
    void saveSettings();
    void loadSettings();

private:
    // Session, state display and log (netconftab_session.cpp).
    void sendRpc(const QString &messageId, const QString &body);
    void appendRpcLog(const QString &level, const QString &text);
    void updateConnectionState(NetconfSessionState state);
    void onHelloCompleted();
    void onPageStatus(NetconfPage page, const QString &text);

    // Reply handling (netconftab_replies.cpp).
    void parseRpcReply(const QString &message);
    void parseSystemInfoConfig(const QString &xml);
    void parseSystemInfoOper(const QString &xml);
    QString formatXml(const QString &xml) const;
    void handleRequestReply(NetconfRequest request, const QString &message,
                            const netconf::ReplyEnvelope &env);

    // Interface views: replies of the link-state, multicast, VLAN, running and compare
    // requests, content match (netconftab_views.cpp); interface table, form and panel
    // (netconftab_interfaces.cpp); VLANs and multicast (netconftab_vlans.cpp); YANG browser
    // (netconftab_yang.cpp).
    void handleViewReply(NetconfRequest request, const QString &message,
                         const netconf::ReplyEnvelope &env);
    void runContentMatch(const QString &message, const netconf::ReplyEnvelope &env,
                         bool vlansParsed);
    void requestOperStatusFallback();
    void parseRunningConfig(const QString &xml);
    void forgetRunningConfig();
    void requestCompareCandidate();
    void showComparison(const QString &candidateReply);
    void setupInterfaceViews(QSplitter *splitter);
    QList<int> selectedInterfaceRows() const;
    QList<NetconfInterfaceConfig> recordsOfRows(const QList<int> &rows) const;
    void onPanelPortClicked(int port);
    void parseInterfaceData(const QString &xml);
    void mergeOperationalStatus(const QString &xml);
    void updateInterfaceTable();
    void drawInterfaceRows();
    void onInterfaceEditsCommitted(const QList<netconf::InterfaceEdit> &edits);
    void updateSwitchPanel();
    void parseVlanData(const QString &xml);
    void updateVlanTable();
    // Only the configuration request's answer says whether snooping is on.
    void parseMulticastData(const QString &xml, bool configurationReply);
    void onIgmpVlanPicked(int row, int column);
    void populateYangTree(const QString &xml);

    // Pages (netconftab.cpp).
    void setupUi();
    void setupConnectionPanel();
    void setupConfigTab();
    void setupInterfacesTab();
    void setupVlansTab();
    void setupMulticastTab();
    void setupYangBrowserTab();
    void setupRpcConsoleTab();
    void onSendRpcClicked();
    void fillPasswordFromProvisioning();
    static QString hostSettingsKey();

    QTabWidget *innerTabs = nullptr;
    QLineEdit *hostEdit = nullptr;
    QSpinBox *portSpin = nullptr;
    QLineEdit *usernameEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *connectButton = nullptr;
    QPushButton *disconnectButton = nullptr;
    QLabel *connectionStatusLabel = nullptr;
    QLabel *sessionInfoLabel = nullptr;
    QComboBox *configSourceCombo = nullptr;
    QPushButton *getConfigButton = nullptr;
    QPushButton *applyEditButton = nullptr;
    QPushButton *commitButton = nullptr;
    QPushButton *discardButton = nullptr;
    QPushButton *validateButton = nullptr;
    QPushButton *copyRunStartButton = nullptr;
    QPushButton *compareButton = nullptr;
    QPlainTextEdit *configView = nullptr;
    QPlainTextEdit *configEditor = nullptr;
    QLabel *configStatusLabel = nullptr;
    QSplitter *configSplitter = nullptr;
    // Created before the interface views are set up. updateSwitchPanel accepts a null panel and
    // simply returns, but connecting a signal from a null sender fails and would leave port clicks
    // without effect.
    SwitchPanelWidget *interfacePanel = nullptr;
    // Built by the interface views.
    QTableWidget *interfaceTable = nullptr;
    QGroupBox *interfaceConfigGroup = nullptr;
    QLineEdit *ifDescriptionEdit = nullptr;
    QComboBox *ifModeCombo = nullptr;
    QSpinBox *ifAccessVlanSpin = nullptr;
    QLineEdit *ifAllowedVlansEdit = nullptr;
    QSpinBox *ifNativeVlanSpin = nullptr;
    QComboBox *ifSpeedCombo = nullptr;
    QComboBox *ifDuplexCombo = nullptr;
    // Ticked means the port is down: the box carries the record's shutdown flag as it is, not
    // inverted.
    QCheckBox *ifShutdownCheck = nullptr;
    QCheckBox *ifPoeCheck = nullptr;
    QCheckBox *ifPortfastCheck = nullptr;
    QCheckBox *ifBpduGuardCheck = nullptr;
    QPushButton *ifApplyButton = nullptr;
    QPushButton *ifRefreshButton = nullptr;
    QPushButton *ifShutdownButton = nullptr;
    QPushButton *ifNoShutdownButton = nullptr;
    QPushButton *bulkVlanButton = nullptr;
    // Shared by two writers: onInterfaceSelected puts the name of the edited interface here, and
    // updateInterfaceTable replaces it with a load summary. Treat it as display only; the apply
    // slot goes by the table selection, not by this text.
    QLabel *selectedInterfaceLabel = nullptr;
    QTableWidget *vlanTable = nullptr;
    QSpinBox *vlanIdSpin = nullptr;
    QLineEdit *vlanNameEdit = nullptr;
    QPushButton *createVlanButton = nullptr;
    QPushButton *removeVlanButton = nullptr;
    QPushButton *applyVlanButton = nullptr;
    QPushButton *refreshVlansButton = nullptr;
    QLabel *vlanStatusLabel = nullptr;
    QCheckBox *igmpGlobalCheck = nullptr;
    QPushButton *igmpGlobalApplyButton = nullptr;
    QTableWidget *igmpVlanTable = nullptr;
    QSpinBox *igmpVlanIdSpin = nullptr;
    QCheckBox *igmpVlanEnableCheck = nullptr;
    QCheckBox *igmpImmediateLeaveCheck = nullptr;
    QSpinBox *igmpQuerierSpin = nullptr;
    QPushButton *igmpVlanApplyButton = nullptr;
    QTableWidget *mcastGroupTable = nullptr;
    QPushButton *refreshMulticastButton = nullptr;
    QLabel *multicastStatusLabel = nullptr;
    QTreeWidget *yangTree = nullptr;
    QLineEdit *xpathEdit = nullptr;
    QPushButton *filterXpathButton = nullptr;
    QPushButton *loadYangTreeButton = nullptr;
    QTextEdit *yangDetailView = nullptr;
    // RPC console.
    QPlainTextEdit *rpcInput = nullptr;
    QPushButton *sendRpcButton = nullptr;
    QPushButton *clearLogButton = nullptr;
    QPlainTextEdit *rpcLog = nullptr;

    // The session owns the ssh child, the framing buffer, the message-id counter, the hello
    // timer and the server's hello; the operations own the remembered message-ids.
    NetconfSession *session = nullptr;
    NetconfOperations *operations = nullptr;
    NetconfSessionState sessionState = NetconfSessionState::Disconnected;
    QList<NetconfInterfaceConfig> interfaces;
    QList<NetconfVlanConfig> vlans;
    // The running configuration read since the last change of the tab's own making, empty
    // when there is none; Compare reads it first then.
    QString runningConfig;
    bool compareWaitsForRunning = false;
    bool passwordTyped = false;
};
