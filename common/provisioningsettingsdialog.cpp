/*
 * Builds a form for the account name and three secrets, fills it from settings that are already
 * loaded, and turns the fields back into an Edit. The constructor only reads the settings, and
 * nothing in the dialog writes to them or to the store, so saving is left to whoever takes the
 * result of edit(). OK runs accept(), which checks the values of that same edit() and closes the
 * dialog only when none is refused. The secret fields, their unread flags and the name and label
 * tables share one index, the Secret enum value.
 */
#include "provisioningsettingsdialog.h"

#include "configvalue.h"
#include "prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using PS = ProvisioningSettings;

// Indexed by the Secret enum, so the order must follow it: entry 1 names the field of
// ReadOnlyCommunity. The same holds for the labels below.
const char *const kSecretEditNames[PS::kSecretCount] = { "accountPasswordEdit",
                                                          "readOnlyCommunityEdit",
                                                          "readWriteCommunityEdit" };
const char *const kSecretLabels[PS::kSecretCount] = { "Account password:",
                                                       "Read-only community:",
                                                       "Read-write community:" };

} // namespace

ProvisioningSettingsDialog::ProvisioningSettingsDialog(const ProvisioningSettings &settings,
                                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Provisioning Settings"));
    setObjectName(QStringLiteral("provisioningSettingsDialog"));
    setMinimumWidth(440);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    accountNameEdit = new QLineEdit(settings.accountName(), this);
    accountNameEdit->setObjectName(QStringLiteral("accountNameEdit"));
    accountNameEdit->setMaxLength(kMaxLength);
    form->addRow(QStringLiteral("Account name:"), accountNameEdit);

    for (int i = 0; i < PS::kSecretCount; ++i) {
        const SecretSetting *secret = settings.secret(PS::Secret(i));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(kSecretEditNames[i]));
        edit->setMaxLength(kMaxLength);
        edit->setEchoMode(QLineEdit::Password);
        // Taken once, here, and not updated when the user types. edit() needs it later to tell an
        // empty field that was never filled from one the user cleared.
        m_unread[i] = !secret->isKnown();
        if (m_unread[i])
            edit->setPlaceholderText(unreadPlaceholder());
        else
            edit->setText(secret->value());
        secretEdits[i] = edit;
        form->addRow(QLatin1String(kSecretLabels[i]), edit);
    }
    // Starts unchecked, which matches the Password echo mode given to each secret field above.
    showSecretsCheck = new QCheckBox(QStringLiteral("Show secrets"), this);
    showSecretsCheck->setObjectName(QStringLiteral("showSecretsCheck"));
    form->addRow(QString(), showSecretsCheck);
    layout->addLayout(form);

    // The console masks only secrets of four characters or more (shorter ones would blank
    // ordinary words).
    auto *note = new QLabel(
        QStringLiteral("Secrets shorter than 4 characters are not hidden in the terminal."), this);
    note->setObjectName(QStringLiteral("shortSecretNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: #888; }"));
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ResetRole makes the button box emit neither accepted nor rejected for this button, so a
    // click leaves the dialog open.
    restoreDefaultsButton =
        buttons->addButton(QStringLiteral("Restore Defaults"), QDialogButtonBox::ResetRole);
    restoreDefaultsButton->setObjectName(QStringLiteral("restoreDefaultsButton"));
    layout->addWidget(buttons);

    connect(showSecretsCheck, &QCheckBox::toggled, this,
            &ProvisioningSettingsDialog::onShowSecretsToggled);
    connect(restoreDefaultsButton, &QPushButton::clicked, this,
            &ProvisioningSettingsDialog::onRestoreDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProvisioningSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProvisioningSettingsDialog::reject);
}

QString ProvisioningSettingsDialog::unreadPlaceholder()
{
    return QStringLiteral("Not read from the password store");
}

void ProvisioningSettingsDialog::onShowSecretsToggled(bool checked)
{
    for (QLineEdit *edit : secretEdits)
        edit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void ProvisioningSettingsDialog::onRestoreDefaults()
{
    // Changes the fields only: Cancel still discards it. An unread secret gets text here too, so
    // edit() will then include it and OK replaces what the store holds.
    accountNameEdit->setText(PS::kDefaultAccountName);
    for (int i = 0; i < PS::kSecretCount; ++i)
        secretEdits[i]->setText(PS::defaultValue(PS::Secret(i)));
}

// Field 0 is the account name, 1 + i the secret i; empty stands for the default.
QString ProvisioningSettingsDialog::valueOf(int field) const
{
    if (field == 0) {
        const QString text = accountNameEdit->text();
        return text.isEmpty() ? QString(PS::kDefaultAccountName) : text;
    }
    // Fields 1 to 3 map to secrets 0 to 2: field 2 reads secretEdits[1], the read-only community.
    // The text is not trimmed, so a single blank counts as a value and not as empty.
    const QString text = secretEdits[field - 1]->text();
    return text.isEmpty() ? PS::defaultValue(PS::Secret(field - 1)) : text;
}

ProvisioningSettings::Edit ProvisioningSettingsDialog::edit() const
{
    PS::Edit edit;
    edit.accountName = valueOf(0);
    for (int i = 0; i < PS::kSecretCount; ++i) {
        // Not read: only a value in the field replaces the stored secret. Empty, it would
        // stand for the default, whatever was typed and erased meanwhile.
        if (m_unread[i] && secretEdits[i]->text().isEmpty())
            continue;
        // A secret that was known is handed back even when the user left it untouched; only a
        // skipped one stays nullopt.
        edit.secrets[i] = valueOf(1 + i);
    }
    return edit;
}

void ProvisioningSettingsDialog::accept()
{
    // Checking the result of edit() rather than the raw field text means that a default standing
    // in for an empty field is checked as well.
    const PS::Edit values = edit();
    struct Checked
    {
        QLineEdit *field;
        QString description;
        std::optional<QString> value;
        ConfigValue::Field kind;
    };
    // IOS takes the rest of the line as a password, but a name or a community ends at a blank.
    const Checked checks[] = {
        { accountNameEdit, PS::accountNameDescription(), values.accountName,
          ConfigValue::Field::OneWord },
        { secretEdits[PS::AccountPassword], PS::secretDescription(PS::AccountPassword),
          values.secrets[PS::AccountPassword], ConfigValue::Field::FreeText },
        { secretEdits[PS::ReadOnlyCommunity], PS::secretDescription(PS::ReadOnlyCommunity),
          values.secrets[PS::ReadOnlyCommunity], ConfigValue::Field::OneWord },
        { secretEdits[PS::ReadWriteCommunity], PS::secretDescription(PS::ReadWriteCommunity),
          values.secrets[PS::ReadWriteCommunity], ConfigValue::Field::OneWord },
    };
    // Goes in the order of the form and stops at the first refusal, so the user sees one warning
    // at a time and the focus lands on the field it is about. A secret without a value is one that
    // stays as stored, so there is nothing to check.
    for (const Checked &c : checks) {
        if (!c.value)
            continue;
        const QString refusal = ConfigValue::invalidValueText(c.description, *c.value, c.kind);
        if (!refusal.isEmpty()) {
            Prompter::instance().warning(this, ConfigValue::invalidValueTitle(), refusal);
            c.field->setFocus();
            return;
        }
    }
    // Reached only when no value was refused. The fields keep their text after closing, so a later
    // edit() gives the values checked here.
    QDialog::accept();
}
