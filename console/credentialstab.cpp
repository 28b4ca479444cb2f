/*
 * Builds the credentials page and moves its fields to and from CredentialSettings. Loading has two
 * stages: load() gives what is known at once, and onSecretLoaded() fills in passwords that arrive
 * later, unless m_edited marks the field as typed in or cleared. The save button and
 * saveSettings() both go through startSave(), which decides which passwords may be passed on. Only
 * a save from the button leaves its id in m_reportedSave, and onSaveFinished() shows a box for
 * that id alone. The two send buttons just emit signals.
 */
#include "credentialstab.h"

#include "common/credentialsettings.h"
#include "common/prompter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// QLineEdit cuts longer text at this many characters, whether it is typed, pasted or put in by
// setText(), so a loaded value is held to the limit too.
constexpr int kMaxLength = 64;

QLineEdit *makeEdit(const char *name, const char *placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(QLatin1String(placeholder));
    edit->setMaxLength(kMaxLength);
    return edit;
}

QPushButton *makeButton(const char *text, const char *icon, const char *name, QWidget *parent)
{
    // When the icon theme lacks the name, fromTheme() gives an empty icon and the button shows its
    // text alone.
    auto *button = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), QLatin1String(text),
                                   parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

CredentialsTab::CredentialsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("credentialsTab"));
    m_settings = new CredentialSettings(this);
    connect(m_settings, &CredentialSettings::secretLoaded, this, &CredentialsTab::onSecretLoaded);
    // Queued: the store answers from inside its own handlers (a time-out is a timer's), and
    // the answer opens a box.
    connect(m_settings, &CredentialSettings::saveFinished, this, &CredentialsTab::onSaveFinished,
            Qt::QueuedConnection);
    // The order matters: loadSettings() writes into widgets that setupUi() creates, and both
    // signals are connected before loading starts, so no answer is missed.
    setupUi();
    loadSettings();
}

CredentialsTab::~CredentialsTab() = default;

void CredentialsTab::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto *credentialsGroup = new QGroupBox(QStringLiteral("Switch Credentials"), this);
    auto *form = new QFormLayout(credentialsGroup);
    form->setSpacing(10);
    usernameEdit = makeEdit("usernameEdit", "Enter switch username", credentialsGroup);
    passwordEdit = makeEdit("passwordEdit", "Enter switch password", credentialsGroup);
    passwordEdit->setEchoMode(QLineEdit::Password);
    enablePasswordEdit =
        makeEdit("enablePasswordEdit", "Enter enable/secret password", credentialsGroup);
    enablePasswordEdit->setEchoMode(QLineEdit::Password);
    showPasswordsCheck = new QCheckBox(QStringLiteral("Show passwords"), credentialsGroup);
    showPasswordsCheck->setObjectName(QStringLiteral("showPasswordsCheck"));
    form->addRow(QStringLiteral("Username:"), usernameEdit);
    form->addRow(QStringLiteral("Password:"), passwordEdit);
    form->addRow(QStringLiteral("Enable Password:"), enablePasswordEdit);
    form->addRow(QString(), showPasswordsCheck);
    layout->addWidget(credentialsGroup);

    rememberCheck = new QCheckBox(QStringLiteral("Remember credentials on restart"), this);
    rememberCheck->setObjectName(QStringLiteral("rememberCheck"));
    rememberCheck->setToolTip(
        QStringLiteral("Save credentials to local settings (stored locally on this machine)"));
    layout->addWidget(rememberCheck);

    auto *note = new QLabel(
        QStringLiteral("<i><b>Note:</b> Credentials are stored locally on this machine. Use "
                       "caution when enabling 'Remember credentials' on shared computers.</i>"),
        this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: #888; margin-top: 10px; }"));
    layout->addWidget(note);

    layout->addSpacing(20);

    auto *actionsGroup = new QGroupBox(QStringLiteral("Quick Actions"), this);
    auto *actionsRow = new QHBoxLayout(actionsGroup);
    loginButton = makeButton("Send Login", "system-lock-screen", "loginButton", actionsGroup);
    loginButton->setToolTip(QStringLiteral("Send username and password to switch"));
    enableButton = makeButton("Send Enable", "dialog-password", "enableButton", actionsGroup);
    enableButton->setToolTip(QStringLiteral("Send 'enable' command with enable password"));
    actionsRow->addWidget(loginButton);
    actionsRow->addWidget(enableButton);
    layout->addWidget(actionsGroup);

    layout->addStretch();

    // Created without a parent; addLayout() below hands it over to the page's layout.
    auto *buttonRow = new QHBoxLayout;
    saveButton = makeButton("Save Credentials", "document-save", "saveButton", this);
    saveButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #4CAF50; color: white; padding: 8px 20px; }"));
    clearAllButton = makeButton("Clear All", "edit-clear", "clearAllButton", this);
    buttonRow->addWidget(saveButton);
    buttonRow->addWidget(clearAllButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    connect(saveButton, &QPushButton::clicked, this, &CredentialsTab::onSaveClicked);
    connect(clearAllButton, &QPushButton::clicked, this, &CredentialsTab::onClearClicked);
    connect(loginButton, &QPushButton::clicked, this, &CredentialsTab::onLoginClicked);
    connect(enableButton, &QPushButton::clicked, this, &CredentialsTab::onEnableClicked);
    connect(showPasswordsCheck, &QCheckBox::toggled, this,
            &CredentialsTab::onShowPasswordToggled);
    // A password the user typed wins over one the store delivers later.
    connect(passwordEdit, &QLineEdit::textEdited, this,
            [this] { m_edited[CredentialSettings::Password] = true; });
    // textEdited is emitted for the user's input but not for setText() or clear(). Filling a field
    // from the store therefore does not mark it as edited, which textChanged would do.
    connect(enablePasswordEdit, &QLineEdit::textEdited, this,
            [this] { m_edited[CredentialSettings::EnablePassword] = true; });
}

// This getter and the two below return what the fields hold now, not what was last saved, so a
// login can use credentials that were never stored.
QString CredentialsTab::username() const
{
    return usernameEdit->text();
}

QString CredentialsTab::password() const
{
    return passwordEdit->text();
}

QString CredentialsTab::enablePassword() const
{
    return enablePasswordEdit->text();
}

// Any value other than Password gives the enable field. A third secret would need its own case
// here and a larger m_edited.
QLineEdit *CredentialsTab::secretEdit(int secret) const
{
    return secret == CredentialSettings::Password ? passwordEdit : enablePasswordEdit;
}

void CredentialsTab::loadSettings()
{
    const CredentialSettings::Loaded loaded = m_settings->load();
    // Without a remembered login the fields stay empty and the box stays unticked.
    if (!loaded.remember)
        return;
    rememberCheck->setChecked(true);
    usernameEdit->setText(loaded.username);
    // A secret not known yet leaves its field empty for onSecretLoaded() to fill.
    for (int i = 0; i < CredentialSettings::kSecretCount; ++i)
        if (loaded.known[i])
            secretEdit(i)->setText(loaded.secrets[i]);
}

// The check is made per secret: typing a password does not keep the enable password from being
// filled in. Nothing sets a flag back to false, so once a field has been edited, a late value no
// longer reaches it.
void CredentialsTab::onSecretLoaded(int secret, const QString &value)
{
    if (!m_edited[secret])
        secretEdit(secret)->setText(value);
}

void CredentialsTab::saveSettings()
{
    // Drops the interest in an earlier click on the save button, so its answer opens no box while
    // the window is closing.
    m_reportedSave = 0;
    startSave();
}

int CredentialsTab::startSave()
{
    // A password still on its way from the store is not overwritten with the field, nor one
    // the store did not give with an empty field: only a password typed in replaces it.
    auto current = [this](CredentialSettings::Secret secret) -> std::optional<QString> {
        const QString text = secretEdit(secret)->text();
        const bool loading = m_settings->isLoading(secret);
        // An empty optional tells save() that there is no value to store, which differs from an
        // empty string. While loading, an untouched field gives no value, a typed "abc" gives
        // "abc", and a field typed in and emptied again gives no value. For an unread secret,
        // "abc" is passed and an empty field is not. Once a secret is neither loading nor unread,
        // an empty field is passed as an empty string.
        if ((loading && !m_edited[secret])
            || ((loading || m_settings->isUnread(secret)) && text.isEmpty()))
            return std::nullopt;
        return text;
    };
    return m_settings->save(rememberCheck->isChecked(), usernameEdit->text(),
                            current(CredentialSettings::Password),
                            current(CredentialSettings::EnablePassword));
}

bool CredentialsTab::waitForSave(int msecs)
{
    return m_settings->waitUntilIdle(msecs);
}

void CredentialsTab::onSaveClicked()
{
    // The id is noted only after save() has returned. That is early enough because saveFinished is
    // connected as queued: its slot cannot run before this handler goes back to the event loop or
    // something opens a nested one.
    const int id = startSave();
    if (!rememberCheck->isChecked()) {
        // With the box unticked the result is read right here through lastSaveWritten(). Clearing
        // the id first keeps the answer to an earlier remembered save from opening a second box.
        m_reportedSave = 0;
        if (!m_settings->lastSaveWritten()) {
            showSaveFailed();
            return;
        }
        Prompter::instance().information(this, QStringLiteral("Credentials Saved"),
                                         QStringLiteral("Credentials saved for this session only."));
        return;
    }
    // The box tells what the store made of it, so it waits for the store's answer.
    m_reportedSave = id;
}

void CredentialsTab::showSaveFailed()
{
    Prompter::instance().critical(
        this, QStringLiteral("Save Error"),
        QStringLiteral("The credentials could not be written to:\n%1\n\nThe fields keep them for "
                       "this session. Make the file writable, then save again.")
            .arg(CredentialSettings::settingsFileName()));
}

void CredentialsTab::onSaveFinished(int id, bool remembered, bool written)
{
    // Zero in m_reportedSave means that no save is waiting for a box, so an answer with id 0 must
    // not match it. If two quick clicks gave the ids 4 and 5, the answer for 4 is ignored and the
    // one for 5 is shown.
    if (id == 0 || id != m_reportedSave)
        return;
    // Cleared before a box opens, so the same save is not reported twice.
    m_reportedSave = 0;
    // A failed write is tested first: both success texts say that something will be remembered on
    // restart, which would then be untrue.
    if (!written) {
        showSaveFailed();
        return;
    }
    Prompter::instance().information(
        this, QStringLiteral("Credentials Saved"),
        remembered ? QStringLiteral("Credentials saved and will be remembered on restart.")
                   // The user name is in the settings file all the same.
                   : QStringLiteral("Credentials saved. The user name will be remembered on "
                                    "restart; the passwords are kept for this session only."));
}

void CredentialsTab::onClearClicked()
{
    usernameEdit->clear();
    passwordEdit->clear();
    enablePasswordEdit->clear();
    // clear() does not emit textEdited, so the flags are set by hand. Without them a password
    // still on its way from the store would reappear in the field just cleared.
    m_edited[CredentialSettings::Password] = true;
    m_edited[CredentialSettings::EnablePassword] = true;
    m_settings->forget();
}

void CredentialsTab::onLoginClicked()
{
    emit loginRequested();
}

void CredentialsTab::onEnableClicked()
{
    emit enableRequested();
}

void CredentialsTab::onShowPasswordToggled(bool checked)
{
    // The echo mode changes only what is drawn. text() returns the real password in both modes, so
    // the getters and saving do not depend on the tick.
    const QLineEdit::EchoMode mode = checked ? QLineEdit::Normal : QLineEdit::Password;
    passwordEdit->setEchoMode(mode);
    enablePasswordEdit->setEchoMode(mode);
}
