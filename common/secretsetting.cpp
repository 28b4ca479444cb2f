/*
 * Keeps one secret's value in memory in step with a flag in the settings file and an entry in the
 * secret store. load() settles at once on the default, moves a plain value through set(), or
 * starts an asynchronous read whose answer ends the Loading state and releases the whenLoaded()
 * waiters. set() makes the new value current before the store has answered. Its store jobs are
 * counted, so waitUntilIdle() can hold a caller until they have answered.
 */
#include "secretsetting.h"

#include "secretstore.h"

#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <utility>

SecretSetting::SecretSetting(const QString &group, const QString &key,
                             const QString &defaultValue, QObject *parent)
    : QObject(parent), m_group(group), m_key(key), m_default(defaultValue)
{
}

SecretSetting::~SecretSetting() = default;

QString SecretSetting::value() const
{
    // Loading and Unreadable both give an empty string, so a caller needs isKnown() to tell them
    // from a secret that is itself empty.
    if (m_state != State::Known)
        return QString();
    return m_changed ? m_value : m_default;
}

void SecretSetting::load()
{
    QSettings settings;
    settings.beginGroup(m_group);
    m_changed = settings.value(flagKey(), false).toBool();
    const bool plain = settings.contains(m_key);
    const QString carried = settings.value(m_key).toString();
    if (plain) {
        // Out of the file before anything else: also when no store ever answers.
        settings.remove(m_key);
        settings.sync();
    }
    settings.endGroup();

    // set() decides the flag afresh here: a carried value equal to the default clears it. An empty
    // plain value is only removed, and the flag read above stays in force.
    if (plain && !carried.isEmpty()) {
        set(carried);
        return;
    }
    if (!m_changed) {
        setState(State::Known);
        return;
    }
    setState(State::Loading);
    // If the read starts at generation 0 and set() raises it to 1, the late answer compares 0 with
    // 1 and leaves the newer value alone.
    const quint64 generation = m_generation;
    SecretStore::instance().read(entryName(), this,
                                 [this, generation](const SecretStore::Result &result) {
                                     if (generation != m_generation)
                                         return;   // set() since: its value holds
                                     if (result.succeeded()) {
                                         m_value = result.secret;
                                         setState(State::Known);
                                     } else {
                                         // Not found counts too: a changed secret is never
                                         // replaced by its default.
                                         setState(State::Unreadable);
                                     }
                                 });
}

void SecretSetting::setState(State state)
{
    const bool wasLoading = m_state == State::Loading;
    m_state = state;
    if (wasLoading && state != State::Loading)
        emit loaded();
}

void SecretSetting::whenLoaded(QObject *context, std::function<void()> done)
{
    if (m_state != State::Loading) {
        done();
        return;
    }
    // The lambda needs the connection before connect() has returned it, hence the shared holder.
    // Disconnecting first keeps a later loaded() from running done again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &SecretSetting::loaded, context ? context : this,
                          [connection, done = std::move(done)] {
                              QObject::disconnect(*connection);
                              done();
                          });
}

void SecretSetting::writeFlag(bool changed)
{
    QSettings settings;
    settings.beginGroup(m_group);
    if (changed)
        settings.setValue(flagKey(), true);
    else
        settings.remove(flagKey());
    settings.endGroup();
    settings.sync();
}

void SecretSetting::set(const QString &value, QObject *context, std::function<void(bool)> done)
{
    ++m_generation;
    m_changed = value != m_default;
    // An unchanged secret stores no copy, so value() follows a later setDefaultValue().
    m_value = m_changed ? value : QString();
    // The flag first: a restart after a lost write must not fall back to the default.
    writeFlag(m_changed);
    setState(State::Known);

    QPointer<QObject> guard(context);
    // A null guard alone could mean no context was given or that it has since been destroyed; only
    // the second suppresses done. jobDone() runs either way, or the count would never return to
    // zero.
    const bool hadContext = context != nullptr;
    auto answer = [this, guard, hadContext, done = std::move(done)](bool stored) {
        jobDone();
        if (done && (!hadContext || guard))
            done(stored);
    };
    ++m_outstanding;
    if (m_changed) {
        SecretStore::instance().write(entryName(), value, this,
                                      [answer](const SecretStore::Result &result) {
                                          answer(result.succeeded());
                                      });
    } else {
        // Without the flag the entry is never read again, so a refused removal loses nothing.
        SecretStore::instance().remove(entryName(), this,
                                       [answer](const SecretStore::Result &) { answer(true); });
    }
}

void SecretSetting::jobDone()
{
    if (--m_outstanding == 0)
        emit idle();
}

bool SecretSetting::waitUntilIdle(int msecs)
{
    if (!isBusy())
        return true;
    QEventLoop loop;
    connect(this, &SecretSetting::idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop ends on idle() or on the time-out, so the count is checked again to tell which.
    return !isBusy();
}
