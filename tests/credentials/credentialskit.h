#pragma once
// What the credentials tests share: the Credentials page's controls as the user finds them,
// typing into them, the settings files of both program identities, and a search of the
// whole HOME for a password in plain text or Base64.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class CredentialsTab;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace credtest {

struct Page
{
    QLineEdit *username = nullptr;
    QLineEdit *password = nullptr;
    QLineEdit *enablePassword = nullptr;
    QCheckBox *showPasswords = nullptr;
    QCheckBox *remember = nullptr;
    QPushButton *login = nullptr;
    QPushButton *enable = nullptr;
    QPushButton *save = nullptr;
    QPushButton *clearAll = nullptr;
    bool complete() const;
};
Page page(CredentialsTab *tab);

// Types the text key by key, as a user would (any character, not only Latin-1).
void type(QLineEdit *edit, const QString &text);
// Empties the three fields and types the login.
void typeLogin(const Page &p, const QString &user, const QString &password,
               const QString &enablePassword);

// The "Credentials" group of the current identity ("Talnor Systems") or of the older one
// ("TalnorSystems"): every key with its raw value.
QMap<QString, QVariant> currentGroup();
QMap<QString, QVariant> olderGroup();
void writeCurrentGroup(const QMap<QString, QVariant> &values);
void writeOlderGroup(const QMap<QString, QVariant> &values);
void writeOlderKey(const QString &key, const QVariant &value);   // key with its group
QVariant olderKey(const QString &key);
// Removes both identities' settings files.
void removeSettingsFiles();

// Base64 of the UTF-8 bytes, as the older versions wrote passwords.
QByteArray base64(const QString &text);

// Every file under HOME (config and data folders, both identities, keyrings) that holds one
// of the secrets as UTF-8 text or as its Base64 form, as "file: secret (form)".
QStringList filesHolding(const QStringList &secrets);

} // namespace credtest
