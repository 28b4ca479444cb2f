#pragma once
// The NETCONF page of the main window. Until the client lands this page only carries what the
// window wires: its status text, the setup request and the shared switch address.

#include <QString>
#include <QWidget>

class NetconfTab : public QWidget
{
    Q_OBJECT
public:
    explicit NetconfTab(QWidget *parent = nullptr);

    // The switch address, trimmed, with ',' folded to '.'.
    QString getHost() const;
    // Takes the address with ',' folded to '.'; a change raises hostChanged.
    void setHost(const QString &host);

signals:
    void statusMessage(const QString &text);
    void netconfSetupRequested();
    void hostChanged(const QString &host);

private:
    QString hostText;
};
