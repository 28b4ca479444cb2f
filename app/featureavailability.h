#pragma once
// Which pages, dialogs and workflows this build offers. Controls of a feature that is not
// built yet exist in their place with their texts and shortcuts but stay disabled.

#include <QObject>

enum class Feature {
    SnmpMonitor,
    NetconfViews,
    BandwidthTest,
    BackupRunningConfig,
    ScheduledBackup,
    ConfigDiff,
    ConfigTemplates,
    FirmwareUpdate,
    PortSecurity,
    Dot1xStatus,
    AclEditor,
    VlanEditor,
    SpanningTree,
    SnmpConfig,
    SyslogViewer,
    SnakeTestVlans,
    WebUi,
    ManagementIp,
    SetCredentials,
    OemInfo,
    FactoryReset,
    SwitchSettings,
    PortSettings,
    SnmpSetup,
    NetconfSetup,
};

// False for a feature listed as not built yet.
bool isFeatureBuilt(Feature feature);

// Tags a widget or action with its feature; untagged objects count as built.
void setFeature(QObject *item, Feature feature);
bool isItemBuilt(const QObject *item);

// Enables a widget or action only when its feature is built; null is skipped.
void enableIfBuilt(QObject *item, bool enabled);
