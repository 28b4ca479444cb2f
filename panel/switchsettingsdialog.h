/*
 * Declares a dialog whose data runs one way: a SwitchInfo goes in through the constructor, the tab
 * builders create the fields, form() gathers them and the two public getters convert the result. A
 * caller usually runs the dialog and asks the getters once it was accepted.
 */
#pragma once
// Modal, tabbed editor of switch-wide settings. It hands back the edited record and the IOS
// global-configuration lines; Apply only previews them. It sends nothing itself.

#include "panel/switchcommands.h"
#include "panel/switchtypes.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

class SwitchSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SwitchSettingsDialog(const SwitchInfo &info, QWidget *parent = nullptr);

    SwitchInfo getInfo() const;
    QStringList getCommands() const;

private slots:
    void onApply();
    void onAddVlan();
    void onRemoveVlan();

private:
    void setupUi();
    QWidget *createGeneralTab();
    QWidget *createWanTab();
    QWidget *createLanTab();
    QWidget *createVlanTab();
    QWidget *createDnsNtpTab();
    void loadInfo();
    SwitchSettingsForm form() const;
    void showPreview();

    // Stays constant so that every getter call measures the edits against the same starting point.
    const SwitchInfo initialInfo;

    // This and the widget pointers below are null until setupUi() has run. The Qt parent chain
    // owns the widgets, so nothing here deletes them.
    QLineEdit *hostnameEdit = nullptr;
    QLineEdit *domainEdit = nullptr;
    QComboBox *mgmtVlanCombo = nullptr;
    QLineEdit *ipEdit = nullptr;
    QLineEdit *maskEdit = nullptr;
    QLineEdit *gatewayEdit = nullptr;

    QComboBox *wanPortCombo = nullptr;
    QComboBox *wanModeCombo = nullptr;
    QCheckBox *wanDhcpCheck = nullptr;
    QLineEdit *wanIpEdit = nullptr;
    QLineEdit *wanMaskEdit = nullptr;
    QLineEdit *wanGatewayEdit = nullptr;

    QLineEdit *lanNetworkEdit = nullptr;
    QLineEdit *lanMaskEdit = nullptr;
    QCheckBox *dhcpServerCheck = nullptr;
    QLineEdit *dhcpStartEdit = nullptr;
    QLineEdit *dhcpEndEdit = nullptr;

    QTableWidget *vlanTable = nullptr;

    QLineEdit *dns1Edit = nullptr;
    QLineEdit *dns2Edit = nullptr;
    QLineEdit *ntp1Edit = nullptr;
    QLineEdit *ntp2Edit = nullptr;
    QComboBox *timezoneCombo = nullptr;
};
