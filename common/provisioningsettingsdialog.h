#pragma once
// ProvisioningSettingsDialog: edits the switch account and the SNMP communities that the
// provisioning workflows type. It shows the values as the settings' read found them and
// hands back what to save; OK refuses a value the switch's configuration would misread.

#include "provisioningsettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class ProvisioningSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 64;

    // Built once the settings' read has answered: a secret the store did not give shows
    // empty with unreadPlaceholder().
    explicit ProvisioningSettingsDialog(const ProvisioningSettings &settings,
                                        QWidget *parent = nullptr);

    // What OK saves. An empty field stands for its default; an unread secret left empty
    // stays as it is in the store.
    ProvisioningSettings::Edit edit() const;

    static QString unreadPlaceholder();   // "Not read from the password store"

public slots:
    void accept() override;

private slots:
    void onRestoreDefaults();
    void onShowSecretsToggled(bool checked);

private:
    QString valueOf(int field) const;

    QLineEdit *accountNameEdit = nullptr;
    QLineEdit *secretEdits[ProvisioningSettings::kSecretCount] = {};
    QCheckBox *showSecretsCheck = nullptr;
    QPushButton *restoreDefaultsButton = nullptr;
    bool m_unread[ProvisioningSettings::kSecretCount] = {};
};
