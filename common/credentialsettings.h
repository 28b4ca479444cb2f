#pragma once
// CredentialSettings: the remembered switch login. The flag and the user name live in the
// "Credentials" group of the settings file; the two passwords live only in the SecretStore.
// Loading also moves values left by older versions out of the settings files.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class CredentialSettings : public QObject
{
    Q_OBJECT
public:
    enum Secret { Password = 0, EnablePassword = 1 };
    static constexpr int kSecretCount = 2;

    // What the settings file gives at once. A secret not `known` yet is being read from the
    // store and arrives by secretLoaded().
    struct Loaded
    {
        bool remember = false;
        QString username;
        QString secrets[kSecretCount];
        bool known[kSecretCount] = { false, false };
    };

    explicit CredentialSettings(QObject *parent = nullptr);
    ~CredentialSettings() override;

    // Reads the flag and the user name, takes over the older identity's remembered login,
    // removes older Base64 password values from the file and starts the store reads.
    Loaded load();
    // A read started by load() has not answered yet.
    bool isLoading(Secret secret) const { return m_loading[secret]; }
    // The store holds the secret, maybe, but did not give it: its read failed or went
    // unanswered, and no value has been stored or forgotten since.
    bool isUnread(Secret secret) const { return m_unread[secret]; }

    // Stores (remember) or forgets the login. A secret given as nullopt keeps its entry as it
    // is; an empty one removes it. Returns an id that saveFinished() carries when the store
    // has answered.
    int save(bool remember, const QString &username, const std::optional<QString> &password,
             const std::optional<QString> &enablePassword);
    // Whether the last save() got its part into the settings file (known at once).
    bool lastSaveWritten() const { return m_lastSaveWritten; }
    // The settings file the flag and the user name live in.
    static QString settingsFileName();
    // Forgets the user name and both secrets; the flag stays.
    void forget();

    // Store writes or removes are outstanding.
    bool isBusy() const { return m_outstanding > 0; }
    // Runs the event loop (user input excluded) until nothing is outstanding, at most msecs.
    bool waitUntilIdle(int msecs);

    // Names of the two entries in the secret store.
    static QString secretName(Secret secret);
    // Keys of the settings group, as the file holds them.
    static QString settingsKey(Secret secret);
    static QString settingsGroup();
    // The program's older identity, whose remembered login load() takes over once.
    static QString olderOrganizationName();

    // Base64 of the UTF-8 bytes, the settings file's form of the user name.
    static QByteArray encode(const QString &text);
    static QString decode(const QVariant &value);

signals:
    void secretLoaded(int secret, const QString &value);
    // remembered: both secrets are in the store (false when not remembering); written: the
    // flag and the user name reached the settings file.
    void saveFinished(int id, bool remembered, bool written);
    void idle();

private:
    void storeSecret(Secret secret, const QString &value, int saveId);
    void removeSecret(Secret secret, int saveId);
    void jobDone(int saveId, bool succeeded);

    struct SaveState
    {
        int id = 0;
        bool remember = false;
        int outstanding = 0;
        bool allStored = true;
        bool written = true;
    };
    QList<SaveState> m_saves;
    bool m_loading[kSecretCount] = { false, false };
    bool m_unread[kSecretCount] = { false, false };
    int m_outstanding = 0;
    int m_lastSaveId = 0;
    bool m_lastSaveWritten = true;
};
