#pragma once
// SpanningTreeDialog: shows the example spanning-tree instances and their ports, and sends
// the global mode, features and timers, one port's settings and the root role for the
// selected VLAN to the switch console. Texts come from stpconfig.h; every write goes
// through the block writer.

#include "editors/stpconfig.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class SerialManager;

class SpanningTreeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SpanningTreeDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onRefresh();
    void onStpModeChanged(int index);
    void onInstanceSelected(int row);
    void onSetRootPrimary();
    void onSetRootSecondary();
    void onApplyPortSettings();
    void onApplyGlobalSettings();
    void onGenerateConfig();

private:
    void setupUi();
    void populateDemoData();
    void updatePortTable(int vlan);
    QString generateStpConfig() const;
    QString getPortStateColor(const QString &state) const;
    QString getPortRoleIcon(const QString &role) const;
    StpPortSettings portSettings() const;
    bool isConnected() const;
    void setRoot(bool primary);

    SerialManager *serialManager = nullptr;
    QList<StpInstance> instances;
    int currentVlan = 1;

    QLabel *statusLabel = nullptr;
    QComboBox *modeCombo = nullptr;
    QTableWidget *instanceTable = nullptr;
    QTableWidget *portTable = nullptr;
    QLabel *rootBridgeLabel = nullptr;
    QLabel *bridgeIdLabel = nullptr;
    QLabel *rootPortLabel = nullptr;
    QLabel *rootCostLabel = nullptr;
    QSpinBox *bridgePrioritySpin = nullptr;
    QSpinBox *helloTimeSpin = nullptr;
    QSpinBox *maxAgeSpin = nullptr;
    QSpinBox *forwardDelaySpin = nullptr;
    QCheckBox *backboneFastCheck = nullptr;
    QCheckBox *uplinkFastCheck = nullptr;
    QCheckBox *etherChannelGuardCheck = nullptr;
    QCheckBox *loopGuardDefaultCheck = nullptr;
    QCheckBox *bpduGuardDefaultCheck = nullptr;
    QComboBox *portCombo = nullptr;
    QSpinBox *portPrioritySpin = nullptr;
    QSpinBox *portCostSpin = nullptr;
    QCheckBox *portFastCheck = nullptr;
    QCheckBox *bpduGuardCheck = nullptr;
    QCheckBox *bpduFilterCheck = nullptr;
    QCheckBox *rootGuardCheck = nullptr;
    QCheckBox *loopGuardCheck = nullptr;
    QTextEdit *configPreview = nullptr;
};
