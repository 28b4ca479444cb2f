#pragma once
// The Bandwidth Test page of the main window. Until the iperf3 client lands this page only
// carries the signals the window and its neighbours expect.

#include <QString>
#include <QWidget>

class IperfTab : public QWidget
{
    Q_OBJECT
public:
    explicit IperfTab(QWidget *parent = nullptr);

signals:
    void statusMessage(const QString &text);
    void hostChanged(const QString &host);
};
