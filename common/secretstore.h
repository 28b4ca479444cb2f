#pragma once
// SecretStore: where the program keeps its secrets (the switch passwords, the SNMP community),
// one named entry each. The program uses the desktop's keyring through QtKeychain; tests
// install an in-memory store. Every job answers once, within a bound, because a keyring that
// hangs must not keep the window from closing or a password from being typed.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class SecretStore : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Done,       // read: the entry's secret; write and remove: done
        NotFound,   // no such entry (a remove of it counts as done)
        Failed,     // the store answered with an error
        NoAnswer    // the store did not answer within timeoutMs()
    };
    struct Result
    {
        Outcome outcome = Outcome::NoAnswer;
        QString secret;   // the secret read
        QString error;    // why it failed, for the log
        bool succeeded() const { return outcome == Outcome::Done; }
    };
    using Callback = std::function<void(const Result &)>;

    static constexpr int kDefaultTimeoutMs = 3000;

    explicit SecretStore(QObject *parent = nullptr);
    ~SecretStore() override;

    // The store in use: the one installed last, or the desktop keyring.
    static SecretStore &instance();
    // Installs a store (not owned); nullptr goes back to the desktop keyring.
    // Returns the one installed before, nullptr when that was the keyring.
    static SecretStore *setInstance(SecretStore *store);

    // Each calls `done` exactly once on the GUI thread: with the store's answer, or with
    // NoAnswer after timeoutMs(). Nothing is called once `context` is destroyed, and an
    // answer that comes after the bound is dropped.
    void read(const QString &name, QObject *context, Callback done);
    void write(const QString &name, const QString &secret, QObject *context, Callback done);
    void remove(const QString &name, QObject *context, Callback done);

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

protected:
    enum class Operation { Read, Write, Remove };
    // Starts one job; `answer` may be called once, at any later time, or never.
    virtual void startJob(Operation op, const QString &name, const QString &secret,
                          Callback answer) = 0;

private:
    void run(Operation op, const QString &name, const QString &secret, QObject *context,
             Callback done);

    int m_timeoutMs = kDefaultTimeoutMs;
};

// The desktop's keyring (Secret Service, KWallet) through QtKeychain, under the service
// name of the application. Never falls back to a plain-text file.
class KeychainSecretStore : public SecretStore
{
    Q_OBJECT
public:
    explicit KeychainSecretStore(QObject *parent = nullptr);
    QString service() const { return m_service; }

protected:
    void startJob(Operation op, const QString &name, const QString &secret,
                  Callback answer) override;

private:
    QString m_service;
};

// Keeps the secrets in memory, for tests. Answers after responseDelay() ms (0: on the next
// turn of the event loop); with a negative delay it holds every job until releaseHeld().
class MemorySecretStore : public SecretStore
{
    Q_OBJECT
public:
    explicit MemorySecretStore(QObject *parent = nullptr);

    void setResponseDelay(int ms) { m_delay = ms; }
    int responseDelay() const { return m_delay; }
    // Every job answers Failed (the entries stay as they are).
    void setFailing(bool failing) { m_failing = failing; }
    // Answers the held jobs now, in the order they came.
    void releaseHeld();
    int heldJobs() const { return int(m_held.size()); }

    bool contains(const QString &name) const { return m_secrets.contains(name); }
    QString secret(const QString &name) const { return m_secrets.value(name); }
    QStringList names() const { return m_secrets.keys(); }
    void setSecret(const QString &name, const QString &secret) { m_secrets.insert(name, secret); }
    void clear() { m_secrets.clear(); }

protected:
    void startJob(Operation op, const QString &name, const QString &secret,
                  Callback answer) override;

private:
    struct Job
    {
        Operation op;
        QString name;
        QString secret;
        Callback answer;
    };
    void answerJob(const Job &job);

    QHash<QString, QString> m_secrets;
    QList<Job> m_held;
    int m_delay = 0;
    bool m_failing = false;
};
