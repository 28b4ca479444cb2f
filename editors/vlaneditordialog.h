#pragma once
// VlanEditorDialog: edits the example VLANs and their access ports, previews the generated
// configuration and writes it, or one port's trunk block, to the switch console. The texts
// come from vlanconfig.h; every write goes through the block writer.

#include "editors/vlanconfig.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class SerialManager;

class VlanEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VlanEditorDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onRefreshVlans();
    void onCreateVlan();
    void onDeleteVlan();
    void onVlanSelected(int row);
    void onAssignPort();
    void onRemovePort();
    void onConfigureTrunk();
    void onApplyConfig();
    void onGenerateConfig();

private:
    void setupUi();
    void populateDemoData();
    void updatePortList(int vlanId);
    QString generateVlanConfig() const;
    bool isConnected() const;
    void setStatus(const QString &text);
    void refreshPortsCell();
    void fillRow(int row, const VlanInfo &vlan);

    SerialManager *serialManager = nullptr;
    QList<VlanInfo> vlans;   // row i of the VLAN table shows vlans[i]
    int currentVlanId = 1;

    QLabel *statusLabel = nullptr;
    QTableWidget *vlanTable = nullptr;
    QSpinBox *vlanIdSpin = nullptr;
    QLineEdit *vlanNameEdit = nullptr;
    QListWidget *availablePortsList = nullptr;
    QListWidget *memberPortsList = nullptr;
    QComboBox *portModeCombo = nullptr;
    QSpinBox *voiceVlanSpin = nullptr;
    QComboBox *trunkPortCombo = nullptr;
    QComboBox *trunkModeCombo = nullptr;
    QLineEdit *allowedVlansEdit = nullptr;
    QSpinBox *nativeVlanSpin = nullptr;
    QTableWidget *trunkStatusTable = nullptr;
    QTextEdit *configPreview = nullptr;
};
