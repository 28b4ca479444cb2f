#pragma once
// ProvisioningSettings: the switch account and the SNMP communities that the provisioning
// workflows type, group "Provisioning". The account name is a plain setting; the password and
// both communities are SecretSettings (store entries, the file holds only their flags).
// The main window loads them once while it is built; readers then ask read() for all four.

#include "secretsetting.h"

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The switch address that the SNMP and NETCONF tabs share.
namespace SwitchConnection {
constexpr QLatin1String kGroup{ "SwitchConnection" };
constexpr QLatin1String kHostKey{ "host" };
constexpr QLatin1String kDefaultHost{ "192.168.1.1" };
} // namespace SwitchConnection

class ProvisioningSettings : public QObject
{
    Q_OBJECT
public:
    enum Secret { AccountPassword = 0, ReadOnlyCommunity = 1, ReadWriteCommunity = 2 };
    static constexpr int kSecretCount = 3;

    static constexpr QLatin1String kGroup{ "Provisioning" };
    static constexpr QLatin1String kAccountNameKey{ "accountName" };
    static constexpr QLatin1String kDefaultAccountName{ "drovane-1" };
    static constexpr QLatin1String kDefaultAccountPassword{ "Velmora-8605" };
    static constexpr QLatin1String kDefaultReadOnlyCommunity{ "harbor" };
    static constexpr QLatin1String kDefaultReadWriteCommunity{ "lantern" };

    struct Values
    {
        QString accountName;
        QString accountPassword;
        QString readOnlyCommunity;
        QString readWriteCommunity;
    };
    // What read() answers: all four values, or (ok false) the warning text for a changed
    // secret that the store did not give.
    struct ReadResult
    {
        bool ok = false;
        Values values;
        QString error;
    };
    using ReadCallback = std::function<void(const ReadResult &)>;

    // What the settings dialog hands back. A secret left nullopt stays as it is (in the store
    // and in its flag).
    struct Edit
    {
        QString accountName;
        std::optional<QString> secrets[kSecretCount];
    };

    explicit ProvisioningSettings(QObject *parent = nullptr);
    ~ProvisioningSettings() override;

    // The settings the main window loaded: the last instance whose load() ran and that still
    // exists; null before.
    static ProvisioningSettings *current();

    // Reads the account name, moves plain secret values into the store, starts the reads of
    // changed secrets and makes this instance current(). Call once.
    void load();

    // Calls `done` exactly once with all four values: inside this call when every secret is
    // known or unreadable, else when the store has answered for all (within its bound).
    // Never once `context` is destroyed. On an error the reader sends nothing and shows
    // errorTitle() with result.error.
    void read(QObject *context, ReadCallback done);

    // Saves the dialog's values for this session and beyond; `done(stored)` is called once
    // every store job has answered, with false when the store refused one of them (the
    // values then last this session only).
    void save(const Edit &edit, QObject *context, std::function<void(bool stored)> done);

    QString accountName() const { return m_accountName; }
    SecretSetting *secret(Secret which) const { return m_secrets[which]; }

    // The secrets known now, defaults too, for masking what the console shows.
    QStringList knownSecrets() const;

    bool isBusy() const;
    bool waitUntilIdle(int msecs);

    // "provisioning account password", "read-only community", "read-write community".
    static QString secretDescription(Secret which);
    static QString accountNameDescription();   // "account name"
    static QString defaultValue(Secret which);
    static QString settingsKey(Secret which);   // "accountPassword" ...
    static QString errorTitle();                // "Provisioning Settings"
    static QString errorText(Secret which);
    static QString storeRefusedText();

private:
    QString m_accountName;
    SecretSetting *m_secrets[kSecretCount] = {};
};
