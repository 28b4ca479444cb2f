/*
 * Finds and drives the controls of a CredentialsTab, reads and writes its settings group under
 * either organisation name, and scans the home folder for leaked secrets. The settings helpers all
 * go through newSettings(), whose flag picks the organisation, and open a fresh QSettings per
 * call. The names held by QCoreApplication decide which settings are touched, so they must be set
 * first. page() comes before typeLogin(), which dereferences the pointers it collected.
 */
#include "credentialskit.h"

#include "console/credentialstab.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace credtest {

namespace {

const char kGroup[] = "Credentials";

// The caller owns the result. Only the organisation differs between the two identities; the
// application name is shared.
QSettings *newSettings(bool older)
{
    if (older)
        return new QSettings(QStringLiteral("TalnorSystems"),
                             QCoreApplication::applicationName());
    return new QSettings(QCoreApplication::organizationName(),
                         QCoreApplication::applicationName());
}

QMap<QString, QVariant> readGroup(bool older)
{
    std::unique_ptr<QSettings> s(newSettings(older));
    s->beginGroup(QLatin1String(kGroup));
    QMap<QString, QVariant> values;
    // childKeys() lists only keys directly inside the group, so nested subgroups would not show
    // up.
    for (const QString &key : s->childKeys())
        values.insert(key, s->value(key));
    return values;
}

// Merges into the group: keys missing from the map keep their stored values, and an empty map
// changes nothing.
void writeGroup(bool older, const QMap<QString, QVariant> &values)
{
    std::unique_ptr<QSettings> s(newSettings(older));
    s->beginGroup(QLatin1String(kGroup));
    for (auto it = values.begin(); it != values.end(); ++it)
        s->setValue(it.key(), it.value());
    s->endGroup();
    s->sync();
}

} // namespace

bool Page::complete() const
{
    return username && password && enablePassword && showPasswords && remember && login
           && enable && save && clearAll;
}

Page page(CredentialsTab *tab)
{
    Page p;
    if (!tab)
        return p;
    p.username = tab->findChild<QLineEdit *>(QStringLiteral("usernameEdit"));
    p.password = tab->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
    p.enablePassword = tab->findChild<QLineEdit *>(QStringLiteral("enablePasswordEdit"));
    p.showPasswords = tab->findChild<QCheckBox *>(QStringLiteral("showPasswordsCheck"));
    p.remember = tab->findChild<QCheckBox *>(QStringLiteral("rememberCheck"));
    // Buttons are told apart by their exact visible text, so a changed caption leaves its pointer
    // null and complete() false.
    for (QPushButton *b : tab->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Send Login"))
            p.login = b;
        else if (b->text() == QLatin1String("Send Enable"))
            p.enable = b;
        else if (b->text() == QLatin1String("Save Credentials"))
            p.save = b;
        else if (b->text() == QLatin1String("Clear All"))
            p.clearAll = b;
    }
    return p;
}

void type(QLineEdit *edit, const QString &text)
{
    // The character travels as the event's text, hence the unknown key code. The loop steps
    // through UTF-16 units: "Jürgen" makes six events.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeLogin(const Page &p, const QString &user, const QString &password,
               const QString &enablePassword)
{
    // Clearing by key press reaches the field as a user edit, which setText() would not. All three
    // pointers must be non-null.
    for (QLineEdit *e : { p.username, p.password, p.enablePassword }) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
    }
    type(p.username, user);
    type(p.password, password);
    type(p.enablePassword, enablePassword);
}

QMap<QString, QVariant> currentGroup()
{
    return readGroup(false);
}

QMap<QString, QVariant> olderGroup()
{
    return readGroup(true);
}

void writeCurrentGroup(const QMap<QString, QVariant> &values)
{
    writeGroup(false, values);
}

void writeOlderGroup(const QMap<QString, QVariant> &values)
{
    writeGroup(true, values);
}

void writeOlderKey(const QString &key, const QVariant &value)
{
    std::unique_ptr<QSettings> s(newSettings(true));
    // No group is opened here: "Credentials/password" is the entry that olderGroup() lists as
    // "password".
    s->setValue(key, value);
    s->sync();
}

QVariant olderKey(const QString &key)
{
    std::unique_ptr<QSettings> s(newSettings(true));
    return s->value(key);
}

void removeSettingsFiles()
{
    for (bool older : { false, true }) {
        std::unique_ptr<QSettings> s(newSettings(older));
        // Clearing and syncing come before the removal, so no pending values are left to be
        // written back into a deleted file.
        s->clear();
        s->sync();
        QFile::remove(s->fileName());
    }
}

QByteArray base64(const QString &text)
{
    return text.toUtf8().toBase64();
}

QStringList filesHolding(const QStringList &secrets)
{
    QStringList hits;
    // Hidden is needed to descend into dot folders such as .local, where the keyring file lies.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = f.readAll();
        for (const QString &secret : secrets) {
            if (content.contains(secret.toUtf8()))
                hits << path + QStringLiteral(": ") + secret + QStringLiteral(" (text)");
            // Finds a secret encoded on its own; inside a longer encoded text its characters could
            // differ. One file can give both hits.
            if (content.contains(base64(secret)))
                hits << path + QStringLiteral(": ") + secret + QStringLiteral(" (Base64)");
        }
    }
    return hits;
}

} // namespace credtest
