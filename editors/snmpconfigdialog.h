#pragma once
// SnmpConfigDialog: puts the switch's SNMP agent configuration together from example
// contents (system information, communities, v3 users, trap receivers, trap types), shows
// the generated block with the v3 passwords masked, writes it to the console, and holds the
// built-in MIB reference. The texts come from snmpagentconfig.h and snmpmibreference.h.

#include "editors/snmpagentconfig.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class SerialManager;

class SnmpConfigDialog : public QDialog
{
    Q_OBJECT
public:
    // communities: the two community settings the example contents and the receiver field
    // take; the settings' defaults when not given.
    explicit SnmpConfigDialog(SerialManager *serial, QWidget *parent = nullptr,
                              const SnmpCommunityValues &communities = SnmpCommunityValues());
    ~SnmpConfigDialog() override;

    // Called with the v3 passwords and the listed communities before Apply writes them, so
    // the console's masking knows them before the switch echoes them back.
    using SecretRegistration = std::function<void(const QStringList &secrets)>;
    void setSecretRegistration(SecretRegistration registration);

private slots:
    void onRefreshConfig();
    void onApplyConfig();
    void onAddCommunity();
    void onRemoveCommunity();
    void onAddV3User();
    void onRemoveV3User();
    void onAddTrapReceiver();
    void onRemoveTrapReceiver();
    void onGenerateConfig();
    void onShowMibBrowser();
    void onTestSnmp();

private:
    void setupUi();
    void setupMibReference();
    void populateCurrentConfig();
    QString generateSnmpConfig(SnmpPasswords passwords) const;
    SnmpAgentConfig currentConfig() const;
    bool isConnected() const;
    void setStatus(const QString &text);
    void appendCommunityRow(const SnmpCommunity &community);
    void appendReceiverRow(const SnmpTrapReceiver &receiver);

    SerialManager *serialManager = nullptr;
    SnmpCommunityValues communityValues;
    SecretRegistration secretRegistration;

    // Row i of each table shows element i of its list; generation reads only the lists.
    QList<SnmpCommunity> communities;
    QList<SnmpV3User> v3Users;
    QList<SnmpTrapReceiver> trapReceivers;

    QLabel *statusLabel = nullptr;
    QCheckBox *enableAgentCheck = nullptr;
    QLineEdit *contactEdit = nullptr;
    QLineEdit *locationEdit = nullptr;
    QLineEdit *chassisIdEdit = nullptr;
    QComboBox *engineIdModeCombo = nullptr;
    QLineEdit *engineIdEdit = nullptr;
    QTableWidget *communityTable = nullptr;
    QLineEdit *communityEdit = nullptr;
    QComboBox *accessCombo = nullptr;
    QLineEdit *aclEdit = nullptr;
    QTableWidget *v3UserTable = nullptr;
    QLineEdit *usernameEdit = nullptr;
    QLineEdit *groupEdit = nullptr;
    QComboBox *authProtocolCombo = nullptr;
    QLineEdit *authPasswordEdit = nullptr;
    QComboBox *privProtocolCombo = nullptr;
    QLineEdit *privPasswordEdit = nullptr;
    QTableWidget *trapReceiverTable = nullptr;
    QLineEdit *trapHostEdit = nullptr;
    QSpinBox *trapPortSpin = nullptr;
    QComboBox *trapVersionCombo = nullptr;
    QLineEdit *trapCommunityEdit = nullptr;
    std::vector<QCheckBox *> trapTypeChecks;   // in the order of snmpTrapTypes()
    QListWidget *mibList = nullptr;
    QTextEdit *mibDetails = nullptr;
    QTextEdit *configPreview = nullptr;
};
