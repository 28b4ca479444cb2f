/*
 * Holds the account name and the secrets in memory, with the name saved through QSettings and each
 * secret handled by its own SecretSetting. load() comes first: it fills both and publishes the
 * object through current(). After that read() waits for the secrets in turn and delivers either
 * the full set of values or one error text, never a partial set. save() changes the name in memory
 * at once, hands on the edited secrets and reports when the last of them has answered.
 */
#include "provisioningsettings.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A QPointer turns null by itself when the object is destroyed, so the destructor has nothing to
// clear and current() cannot return a dangling pointer.
QPointer<ProvisioningSettings> currentSettings;

} // namespace

ProvisioningSettings::ProvisioningSettings(QObject *parent) : QObject(parent)
{
    m_accountName = kDefaultAccountName;
    // The index is cast to Secret here and in the loops below, so the enum values must run from 0
    // to kSecretCount - 1 without gaps.
    for (int i = 0; i < kSecretCount; ++i)
        m_secrets[i] = new SecretSetting(kGroup, settingsKey(Secret(i)),
                                         defaultValue(Secret(i)), this);
}

ProvisioningSettings::~ProvisioningSettings() = default;

ProvisioningSettings *ProvisioningSettings::current()
{
    return currentSettings.data();
}

QString ProvisioningSettings::settingsKey(Secret which)
{
    // The last case leaves the switch for the final return, so each path returns a value. A Secret
    // added without its own case would therefore get the read-write key and share its entry. The
    // switches below have the same shape.
    switch (which) {
    case AccountPassword:
        return QStringLiteral("accountPassword");
    case ReadOnlyCommunity:
        return QStringLiteral("readOnlyCommunity");
    case ReadWriteCommunity:
        break;
    }
    return QStringLiteral("readWriteCommunity");
}

QString ProvisioningSettings::defaultValue(Secret which)
{
    switch (which) {
    case AccountPassword:
        return kDefaultAccountPassword;
    case ReadOnlyCommunity:
        return kDefaultReadOnlyCommunity;
    case ReadWriteCommunity:
        break;
    }
    return kDefaultReadWriteCommunity;
}

QString ProvisioningSettings::secretDescription(Secret which)
{
    switch (which) {
    case AccountPassword:
        return QStringLiteral("provisioning account password");
    case ReadOnlyCommunity:
        return QStringLiteral("read-only community");
    case ReadWriteCommunity:
        break;
    }
    return QStringLiteral("read-write community");
}

QString ProvisioningSettings::accountNameDescription()
{
    return QStringLiteral("account name");
}

QString ProvisioningSettings::errorTitle()
{
    return QStringLiteral("Provisioning Settings");
}

QString ProvisioningSettings::errorText(Secret which)
{
    return QStringLiteral("The %1 is kept in the password store, which did not answer. "
                          "Nothing was sent to the switch.")
        .arg(secretDescription(which));
}

QString ProvisioningSettings::storeRefusedText()
{
    return QStringLiteral(
        "No password store answered: the changed values are kept for this session only.");
}

void ProvisioningSettings::load()
{
    QSettings settings;
    settings.beginGroup(kGroup);
    m_accountName = settings.value(kAccountNameKey).toString();
    // A missing key and a stored empty name both become the default. The missing key is the usual
    // case, as save() removes it for the default name.
    if (m_accountName.isEmpty())
        m_accountName = kDefaultAccountName;
    settings.endGroup();
    for (SecretSetting *s : m_secrets)
        s->load();
    // A later instance that loads takes this place. Once that one is destroyed current() is null;
    // it does not fall back to an earlier instance.
    currentSettings = this;
}

void ProvisioningSettings::read(QObject *context, ReadCallback done)
{
    // The three waits run side by side; each step answers at once once its secret is in.
    QPointer<QObject> guard(context);
    // The guard is null both when no context was given and when it has been destroyed. This flag
    // separates the two, so a read without a context still gets its answer.
    const bool hadContext = context != nullptr;
    auto finish = [this, guard, hadContext, done = std::move(done)] {
        if (hadContext && !guard)
            return;
        ReadResult result;
        // Goes in enum order and stops at the first unknown secret: if both communities are
        // unread, the error names the read-only one.
        for (int i = 0; i < kSecretCount; ++i) {
            if (!m_secrets[i]->isKnown()) {
                result.error = errorText(Secret(i));
                done(result);
                return;
            }
        }
        result.ok = true;
        // Filled by position, so the order must match the members of Values. The values are those
        // at the time of the answer, including a name saved while the read was waiting.
        result.values = { m_accountName, m_secrets[AccountPassword]->value(),
                          m_secrets[ReadOnlyCommunity]->value(),
                          m_secrets[ReadWriteCommunity]->value() };
        done(result);
    };
    QObject *ctx = context ? context : this;
    // Nesting the waits runs finish once, after the last secret, without a counter.
    m_secrets[AccountPassword]->whenLoaded(ctx, [this, ctx, finish] {
        m_secrets[ReadOnlyCommunity]->whenLoaded(ctx, [this, ctx, finish] {
            m_secrets[ReadWriteCommunity]->whenLoaded(ctx, finish);
        });
    });
}

void ProvisioningSettings::save(const Edit &edit, QObject *context,
                                std::function<void(bool)> done)
{
    m_accountName = edit.accountName.isEmpty() ? QString(kDefaultAccountName) : edit.accountName;
    {
        QSettings settings;
        settings.beginGroup(kGroup);
        if (m_accountName == kDefaultAccountName)
            settings.remove(kAccountNameKey);
        else
            settings.setValue(kAccountNameKey, m_accountName);
        settings.endGroup();
        settings.sync();
    }

    struct Pending
    {
        int outstanding = 1;   // this call's own share, released at its end
        bool stored = true;
        std::function<void(bool)> done;
    };
    // Shared by the callbacks, so it outlives this call. With two edited secrets the count goes 1,
    // 2, 3 and the third release calls done. If the first answers inside set(), the count only
    // drops from 2 to 1, so done cannot run before the second is started. With no edited secret,
    // the release at the end calls done(true) within save().
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    auto release = [pending](bool stored) {
        pending->stored = pending->stored && stored;
        if (--pending->outstanding == 0 && pending->done)
            pending->done(pending->stored);
    };
    for (int i = 0; i < kSecretCount; ++i) {
        if (!edit.secrets[i])
            continue;
        ++pending->outstanding;
        m_secrets[i]->set(*edit.secrets[i], context, release);
    }
    release(true);
}

QStringList ProvisioningSettings::knownSecrets() const
{
    QStringList list;
    // Unread secrets are left out, so positions in this list do not correspond to Secret values.
    for (SecretSetting *s : m_secrets)
        if (s->isKnown())
            list << s->value();
    return list;
}

bool ProvisioningSettings::isBusy() const
{
    for (SecretSetting *s : m_secrets)
        if (s->isBusy())
            return true;
    return false;
}

bool ProvisioningSettings::waitUntilIdle(int msecs)
{
    // One time budget for all secrets: with 1000 ms, a first wait of 700 leaves 300 for the
    // others. Once it is spent they are still asked, with 0.
    QDeadlineTimer deadline(msecs);
    for (SecretSetting *s : m_secrets)
        if (!s->waitUntilIdle(int(std::max<qint64>(0, deadline.remainingTime()))))
            return false;
    return true;
}
