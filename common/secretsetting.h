#pragma once
// SecretSetting: one secret with a default, kept in the SecretStore. The settings file holds
// only a flag saying the secret was changed from its default, so an unchanged secret needs no
// store at all, and a changed one that cannot be read is an error, never its default.

#include <QObject>
#include <QString>

#include <functional>

class SecretSetting : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Loading,     // changed, and the store has not answered yet
        Known,       // value() is the current value
        Unreadable   // changed, and the store's read failed or went unanswered
    };

    // The flag is "<key>Changed" in `group`; the store entry is named "<group>/<key>". Older
    // versions kept the value itself in plain text under `key`.
    SecretSetting(const QString &group, const QString &key, const QString &defaultValue,
                  QObject *parent = nullptr);
    ~SecretSetting() override;

    // Call once. Moves a plain value under the key into the store (the key is removed and the
    // file synced at once, also when no store answers; the value is known for this run) and
    // starts reading a changed secret.
    void load();

    State state() const { return m_state; }
    bool isKnown() const { return m_state == State::Known; }
    // The current value: the changed secret, else the default. Empty unless known.
    QString value() const;
    // The flag: the secret differs from its default.
    bool isChanged() const { return m_changed; }

    QString defaultValue() const { return m_default; }
    // An unchanged secret follows its default.
    void setDefaultValue(const QString &value) { m_default = value; }

    // Calls `done` once state() is no longer Loading: inside this call when it is so already,
    // else when the store answers (within its bound). Never once `context` is destroyed.
    void whenLoaded(QObject *context, std::function<void()> done);

    // Sets the value and keeps it known for this session. Equal to the default, the flag and
    // the entry are dropped; otherwise the flag is set and the store written. `done` gets
    // false when the store refused or did not answer: then the value lasts this session only.
    void set(const QString &value, QObject *context = nullptr,
             std::function<void(bool stored)> done = {});

    // Store jobs are outstanding.
    bool isBusy() const { return m_outstanding > 0; }
    // Runs the event loop (user input excluded) until nothing is outstanding, at most msecs.
    bool waitUntilIdle(int msecs);

    QString settingsGroup() const { return m_group; }
    QString settingsKey() const { return m_key; }
    QString flagKey() const { return m_key + QStringLiteral("Changed"); }
    QString entryName() const { return m_group + QLatin1Char('/') + m_key; }

signals:
    // The state left Loading.
    void loaded();
    void idle();

private:
    void setState(State state);
    void writeFlag(bool changed);
    void jobDone();

    QString m_group;
    QString m_key;
    QString m_default;
    QString m_value;   // the changed secret, when known
    bool m_changed = false;
    State m_state = State::Known;
    quint64 m_generation = 0;   // bumped by set(), so an older read's answer is dropped
    int m_outstanding = 0;
};
