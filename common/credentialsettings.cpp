/*
 * Keeps the remembered login in two places: the flag and user name in QSettings, at once, and the
 * passwords in SecretStore, whose answers come back through callbacks. load() returns what the
 * file gives and delivers stored passwords later by secretLoaded(). save() writes the file first
 * and then starts store jobs. Writes and removes are counted twice, in m_outstanding for the whole
 * object and in a SaveState for their save; jobDone() lowers both and emits saveFinished() before
 * idle().
 */
#include "credentialsettings.h"

#include "secretstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

namespace {

const char *const kGroup = "Credentials";
const char *const kRememberKey = "rememberCredentials";
const char *const kUsernameKey = "username";

} // namespace

CredentialSettings::CredentialSettings(QObject *parent) : QObject(parent) {}

CredentialSettings::~CredentialSettings() = default;

// Entry names in the store and keys in the settings file are separate sets of strings. Changing
// either one cuts the program off from values already saved under it.
QString CredentialSettings::secretName(Secret secret)
{
    return secret == Password ? QStringLiteral("Credentials/password")
                              : QStringLiteral("Credentials/enablePassword");
}

QString CredentialSettings::settingsKey(Secret secret)
{
    return secret == Password ? QStringLiteral("password") : QStringLiteral("enablePassword");
}

QString CredentialSettings::settingsGroup()
{
    return QLatin1String(kGroup);
}

QString CredentialSettings::olderOrganizationName()
{
    return QStringLiteral("TalnorSystems");
}

QByteArray CredentialSettings::encode(const QString &text)
{
    return text.toUtf8().toBase64();
}

// A key that is missing from the file arrives as an invalid QVariant and decodes to an empty
// string. "YWRtaW4=" decodes to "admin".
QString CredentialSettings::decode(const QVariant &value)
{
    return QString::fromUtf8(QByteArray::fromBase64(value.toByteArray()));
}

CredentialSettings::Loaded CredentialSettings::load()
{
    Loaded loaded;
    // nullopt means that no file held this password. An empty string is a found value and goes on
    // to storeSecret(), which turns it into a removal.
    std::optional<QString> carried[kSecretCount];

    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    loaded.remember = settings.value(QLatin1String(kRememberKey), false).toBool();

    // The older identity is looked at only while the current one does not remember a login, so it
    // cannot overwrite a newer user name.
    if (!loaded.remember) {
        // Taken over once: the older group is removed after it was copied.
        QSettings older(olderOrganizationName(), QCoreApplication::applicationName());
        older.beginGroup(QLatin1String(kGroup));
        if (older.value(QLatin1String(kRememberKey), false).toBool()) {
            // The user name is copied in its encoded form and decoded further down with the normal
            // read. The passwords are decoded into `carried` instead, so they are not written to
            // the new file.
            settings.setValue(QLatin1String(kRememberKey), true);
            if (older.contains(QLatin1String(kUsernameKey)))
                settings.setValue(QLatin1String(kUsernameKey),
                                  older.value(QLatin1String(kUsernameKey)));
            for (int i = 0; i < kSecretCount; ++i) {
                const QString key = settingsKey(Secret(i));
                if (older.contains(key))
                    carried[i] = decode(older.value(key));
            }
            // remove() works relative to the open group. Without endGroup() it would look for a
            // "Credentials" group inside "Credentials" and leave the old login in place.
            older.endGroup();
            older.remove(QLatin1String(kGroup));
            older.sync();
            // Without this the freshly carried passwords would be skipped by the remember branch
            // below.
            loaded.remember = true;
        }
    }

    // Password values of the older Base64 form never stay in the file: they move into the
    // store when remembering and are dropped otherwise, also when no store answers.
    for (int i = 0; i < kSecretCount; ++i) {
        const QString key = settingsKey(Secret(i));
        if (!settings.contains(key))
            continue;
        // A value taken from the older identity wins over one in the current file; the key is
        // removed in either case.
        if (!carried[i])
            carried[i] = decode(settings.value(key));
        settings.remove(key);
    }

    // When nothing is remembered the result keeps its empty user name and secrets, and no store
    // read starts.
    if (loaded.remember) {
        loaded.username = decode(settings.value(QLatin1String(kUsernameKey)));
        for (int i = 0; i < kSecretCount; ++i) {
            const Secret secret = Secret(i);
            if (carried[i]) {
                loaded.secrets[i] = *carried[i];
                loaded.known[i] = true;
                // Save id 0 stands for no save: real ids start at 1, so the answer lowers
                // m_outstanding and finishes no SaveState. The caller has the value already,
                // through `known`.
                storeSecret(secret, *carried[i], 0);
                continue;
            }
            // Set before the read starts, so that the answer clears it whenever it comes. Reads
            // are not counted in m_outstanding, so isBusy() and waitUntilIdle() say nothing about
            // them.
            m_loading[i] = true;
            SecretStore::instance().read(secretName(secret), this,
                                         [this, i](const SecretStore::Result &result) {
                                             m_loading[i] = false;
                                             // NotFound is a regular answer, there is no entry.
                                             // Other failures leave the secret marked unread,
                                             // since an entry may exist. Neither case emits
                                             // secretLoaded(); isLoading() turning false is the
                                             // only trace.
                                             m_unread[i] = !result.succeeded()
                                                 && result.outcome != SecretStore::Outcome::NotFound;
                                             if (result.succeeded())
                                                 emit secretLoaded(i, result.secret);
                                         });
        }
    }
    settings.endGroup();
    settings.sync();
    return loaded;
}

int CredentialSettings::save(bool remember, const QString &username,
                             const std::optional<QString> &password,
                             const std::optional<QString> &enablePassword)
{
    // The file first: its outcome is known before any store answer can finish the save.
    {
        QSettings settings;
        settings.beginGroup(QLatin1String(kGroup));
        settings.setValue(QLatin1String(kRememberKey), remember);
        settings.remove(settingsKey(Password));
        settings.remove(settingsKey(EnablePassword));
        if (remember)
            settings.setValue(QLatin1String(kUsernameKey), encode(username));
        else
            settings.remove(QLatin1String(kUsernameKey));
        settings.endGroup();
        settings.sync();
        // status() is asked after sync(), because setValue() alone may not have touched the file
        // yet.
        m_lastSaveWritten = settings.status() == QSettings::NoError;
    }

    const int id = ++m_lastSaveId;
    SaveState state;
    state.id = id;
    state.remember = remember;
    state.written = m_lastSaveWritten;
    // The state must be in m_saves before the jobs start: storeSecret() and removeSecret() look it
    // up by id to raise its outstanding count.
    m_saves.append(state);
    if (remember) {
        if (password)
            storeSecret(Password, *password, id);
        if (enablePassword)
            storeSecret(EnablePassword, *enablePassword, id);
        // A newly given value settles the question of what the store holds; nullopt leaves the
        // entry and its unread mark as they were.
        m_unread[Password] = m_unread[Password] && !password;
        m_unread[EnablePassword] = m_unread[EnablePassword] && !enablePassword;
    } else {
        removeSecret(Password, id);
        removeSecret(EnablePassword, id);
        m_unread[Password] = m_unread[EnablePassword] = false;
    }

    // Nothing went to the store: the answer still comes later, as it would from the store.
    for (int i = 0; i < m_saves.size(); ++i) {
        // Reached with remember set and both passwords nullopt. The state is taken out now and a
        // copy travels with the timer, so the caller has the returned id before saveFinished()
        // carries it.
        if (m_saves[i].id == id && m_saves[i].outstanding == 0) {
            const SaveState done = m_saves.takeAt(i);
            QTimer::singleShot(0, this, [this, done] {
                emit saveFinished(done.id, done.remember, done.written);
            });
            break;
        }
    }
    return id;
}

QString CredentialSettings::settingsFileName()
{
    return QSettings().fileName();
}

// The removals run under id 0, so they end in idle() and not in saveFinished().
void CredentialSettings::forget()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    settings.remove(QLatin1String(kUsernameKey));
    settings.remove(settingsKey(Password));
    settings.remove(settingsKey(EnablePassword));
    settings.endGroup();
    settings.sync();
    removeSecret(Password, 0);
    removeSecret(EnablePassword, 0);
    m_unread[Password] = m_unread[EnablePassword] = false;
}

// Returns false when the time ran out with jobs still open. A save that needed no store job is not
// counted, so its saveFinished() may come after this returns true.
bool CredentialSettings::waitUntilIdle(int msecs)
{
    if (!isBusy())
        return true;
    QEventLoop loop;
    connect(this, &CredentialSettings::idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Asked again after the loop, since it may have ended by the timer, or a slot may have started
    // new jobs.
    return !isBusy();
}

void CredentialSettings::storeSecret(Secret secret, const QString &value, int saveId)
{
    // An empty password is no entry at all.
    if (value.isEmpty()) {
        removeSecret(secret, saveId);
        return;
    }
    // Both counts go up before the job is handed over, so its answer finds them raised.
    ++m_outstanding;
    for (SaveState &s : m_saves)
        if (s.id == saveId)
            ++s.outstanding;
    SecretStore::instance().write(secretName(secret), value, this,
                                  [this, saveId](const SecretStore::Result &result) {
                                      jobDone(saveId, result.succeeded());
                                  });
}

void CredentialSettings::removeSecret(Secret secret, int saveId)
{
    // A removal counts toward its save like a write. If an empty password was given and its
    // removal fails, the save reports remembered as false.
    ++m_outstanding;
    for (SaveState &s : m_saves)
        if (s.id == saveId)
            ++s.outstanding;
    SecretStore::instance().remove(secretName(secret), this,
                                   [this, saveId](const SecretStore::Result &result) {
                                       jobDone(saveId, result.succeeded());
                                   });
}

void CredentialSettings::jobDone(int saveId, bool succeeded)
{
    --m_outstanding;
    for (int i = 0; i < m_saves.size(); ++i) {
        SaveState &s = m_saves[i];
        if (s.id != saveId)
            continue;
        // One failed job marks the whole save, whatever the later ones answer.
        s.allStored = s.allStored && succeeded;
        // With both passwords given, the count is 2; the first answer makes it 1, the second 0,
        // and only then is the save reported.
        if (--s.outstanding == 0) {
            // Copied and removed before the signal: a slot may call save(), which changes m_saves
            // and would leave `s` dangling.
            const SaveState finished = m_saves.takeAt(i);
            emit saveFinished(finished.id, finished.remember && finished.allStored,
                              finished.written);
        }
        break;
    }
    // Read after saveFinished(), so a slot that started another save there holds idle() back until
    // that one is done too.
    if (m_outstanding == 0)
        emit idle();
}
