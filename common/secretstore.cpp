/*
 * Runs named secret jobs against the store in use and lets each job's callback run at most once.
 * read(), write() and remove() all go through run(), which sets a time-out against the answer of
 * startJob(), the step each subclass supplies. KeychainSecretStore hands the job to QtKeychain and
 * translates its error codes, while MemorySecretStore answers from a hash, after a delay or on
 * release. instance() chooses between an installed store and a keyring store made on first need.
 */
#include "secretstore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace {

SecretStore *installed = nullptr;

} // namespace

SecretStore::SecretStore(QObject *parent) : QObject(parent) {}

SecretStore::~SecretStore()
{
    // A store destroyed while installed takes itself out, so instance() goes back to the keyring
    // instead of returning a dangling reference.
    if (installed == this)
        installed = nullptr;
}

SecretStore &SecretStore::instance()
{
    if (installed)
        return *installed;
    // Owned by the application object, so jobs still waiting on the keyring at exit go with it.
    static QPointer<SecretStore> keyring;
    // The QPointer turns null when the application object deletes the store, so a later call makes
    // a new one instead of using a dead pointer.
    if (!keyring)
        keyring = new KeychainSecretStore(QCoreApplication::instance());
    return *keyring;
}

SecretStore *SecretStore::setInstance(SecretStore *store)
{
    SecretStore *previous = installed;
    installed = store;
    return previous;
}

void SecretStore::read(const QString &name, QObject *context, Callback done)
{
    run(Operation::Read, name, QString(), context, std::move(done));
}

void SecretStore::write(const QString &name, const QString &secret, QObject *context,
                        Callback done)
{
    run(Operation::Write, name, secret, context, std::move(done));
}

void SecretStore::remove(const QString &name, QObject *context, Callback done)
{
    run(Operation::Remove, name, QString(), context, std::move(done));
}

void SecretStore::run(Operation op, const QString &name, const QString &secret,
                      QObject *context, Callback done)
{
    // Shared by the store's answer and the time-out: whichever comes first answers.
    struct Pending
    {
        QPointer<QObject> context;
        Callback done;
        bool finished = false;
    };
    auto pending = std::make_shared<Pending>();
    // With no context given the store stands in, so the check in finish passes for as long as the
    // store lives.
    pending->context = context ? context : this;
    pending->done = std::move(done);
    auto finish = [pending](const Result &result) {
        if (pending->finished)
            return;
        pending->finished = true;
        // Moved out before the call, so whatever the callback captured is released after it runs,
        // not when the last copy of finish goes.
        Callback callback = std::move(pending->done);
        pending->done = nullptr;
        if (pending->context && callback)
            callback(result);
    };
    // The bound is read when the job starts, so setTimeoutMs() affects later jobs only. With 3000
    // ms, an answer at 3500 ms finds finished already set and is dropped.
    QTimer::singleShot(m_timeoutMs, pending->context.data(), [finish] {
        Result result;
        result.outcome = Outcome::NoAnswer;
        result.error = QStringLiteral("The password store did not answer.");
        finish(result);
    });
    startJob(op, name, secret, finish);
}

// The application name is copied here, so it must be set before the first instance() call that
// creates this store.
KeychainSecretStore::KeychainSecretStore(QObject *parent)
    : SecretStore(parent), m_service(QCoreApplication::applicationName())
{
}

void KeychainSecretStore::startJob(Operation op, const QString &name, const QString &secret,
                                   Callback answer)
{
    QKeychain::Job *job = nullptr;
    switch (op) {
    case Operation::Read:
        job = new QKeychain::ReadPasswordJob(m_service, this);
        break;
    case Operation::Write: {
        auto *w = new QKeychain::WritePasswordJob(m_service, this);
        w->setTextData(secret);
        job = w;
        break;
    }
    case Operation::Remove:
        job = new QKeychain::DeletePasswordJob(m_service, this);
        break;
    }
    job->setKey(name);
    // The job deletes itself after finished(), so the handler below copies the secret and error
    // text out before it returns.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);   // a secret never goes into a plain-text file
    connect(job, &QKeychain::Job::finished, this, [op, answer](QKeychain::Job *done) {
        Result result;
        switch (done->error()) {
        case QKeychain::NoError:
            result.outcome = Outcome::Done;
            if (op == Operation::Read)
                result.secret = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
            break;
        case QKeychain::EntryNotFound:
            // Removing an entry that does not exist already has the wanted outcome, so only the
            // other operations report NotFound.
            result.outcome = op == Operation::Remove ? Outcome::Done : Outcome::NotFound;
            break;
        default:
            result.outcome = Outcome::Failed;
            result.error = done->errorString();
            break;
        }
        answer(result);
    });
    job->start();
}

MemorySecretStore::MemorySecretStore(QObject *parent) : SecretStore(parent) {}

void MemorySecretStore::startJob(Operation op, const QString &name, const QString &secret,
                                 Callback answer)
{
    Job job{ op, name, secret, std::move(answer) };
    // A held job is still subject to the time-out in run(); released after that, its answer is
    // dropped.
    if (m_delay < 0) {
        m_held.append(job);
        return;
    }
    QTimer::singleShot(m_delay, this, [this, job] { answerJob(job); });
}

void MemorySecretStore::releaseHeld()
{
    // The list is emptied before any answer runs, so a callback that starts another held job adds
    // to the new list, not to the one being walked.
    const QList<Job> held = std::exchange(m_held, {});
    for (const Job &job : held)
        answerJob(job);
}

void MemorySecretStore::answerJob(const Job &job)
{
    Result result;
    // Checked when the job is answered, not when it starts, so setFailing() also affects jobs
    // already waiting.
    if (m_failing) {
        result.outcome = Outcome::Failed;
        result.error = QStringLiteral("The in-memory store is set to fail.");
        job.answer(result);
        return;
    }
    switch (job.op) {
    case Operation::Read:
        if (m_secrets.contains(job.name)) {
            result.outcome = Outcome::Done;
            result.secret = m_secrets.value(job.name);
        } else {
            result.outcome = Outcome::NotFound;
        }
        break;
    case Operation::Write:
        m_secrets.insert(job.name, job.secret);
        result.outcome = Outcome::Done;
        break;
    case Operation::Remove:
        m_secrets.remove(job.name);
        result.outcome = Outcome::Done;
        break;
    }
    job.answer(result);
}
