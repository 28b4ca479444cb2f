#pragma once
// The Credentials page: the switch login the program types for the user, optionally
// remembered (user name in the settings file, passwords in the desktop's password store),
// and the two buttons that ask the session engine to send it.

#include <QString>
#include <QWidget>

class CredentialSettings;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CredentialsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CredentialsTab(QWidget *parent = nullptr);
    ~CredentialsTab() override;

    QString username() const;
    QString password() const;
    QString enablePassword() const;

    // Stores or forgets the remembered login; the main window calls it when it closes.
    void saveSettings();
    // Gives the password store up to msecs to finish what the last saves sent it; the main
    // window calls it after saveSettings() when it closes. False when it did not finish.
    bool waitForSave(int msecs = kCloseWaitMs);

    // A little longer than one store job may take before it gives up by itself.
    static constexpr int kCloseWaitMs = 4000;

signals:
    void loginRequested();
    void enableRequested();

private slots:
    void onSaveClicked();
    void onClearClicked();
    void onLoginClicked();
    void onEnableClicked();
    void onShowPasswordToggled(bool checked);

private:
    void setupUi();
    void loadSettings();
    int startSave();
    void onSecretLoaded(int secret, const QString &value);
    void onSaveFinished(int id, bool remembered, bool written);
    void showSaveFailed();
    QLineEdit *secretEdit(int secret) const;

    QLineEdit *usernameEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *enablePasswordEdit = nullptr;
    QCheckBox *showPasswordsCheck = nullptr;
    QCheckBox *rememberCheck = nullptr;
    QPushButton *loginButton = nullptr;
    QPushButton *enableButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *clearAllButton = nullptr;

    CredentialSettings *m_settings = nullptr;
    bool m_edited[2] = { false, false };   // typed or cleared since loading began
    int m_reportedSave = 0;                // the save whose outcome "Save Credentials" shows
};
