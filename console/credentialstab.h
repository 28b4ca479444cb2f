#pragma once
// The Credentials page: the switch login the program types for the user, and the two buttons
// that ask the session engine to send it.

#include <QString>
#include <QWidget>

class CredentialsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CredentialsTab(QWidget *parent = nullptr);

    QString username() const;
    QString password() const;
    QString enablePassword() const;

    // Stores or forgets the remembered login; the main window calls it when it closes.
    void saveSettings();

signals:
    void loginRequested();
    void enableRequested();
};
