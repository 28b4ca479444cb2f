#pragma once
// Dot1xDialog: the "802.1X Authentication Status" dialog with example per-port rows, a
// button that enables 802.1X switch-wide, a form that writes one port's authenticator
// settings, and buttons that request the switch's 802.1X reports.

#include "editors/dot1xmodel.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class SerialManager;

class Dot1xDialog : public QDialog
{
    Q_OBJECT

public:
    explicit Dot1xDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onRefresh();
    void onPortSelected();
    void onApplyChanges();
    void onEnableGlobal();
    void onShowStatistics();

private:
    void setupUi();
    void populateDemoData();
    const Dot1xPortInfo *selectedPort() const;

    SerialManager *serialManager = nullptr;
    QTableWidget *portTable = nullptr;
    QComboBox *controlModeCombo = nullptr;
    QComboBox *hostModeCombo = nullptr;
    QSpinBox *reauthSpin = nullptr;
    QLineEdit *radiusEdit = nullptr;   // shown for reference; no command uses it
    QLabel *infoLabel = nullptr;
    QLabel *globalStatusLabel = nullptr;
    QList<Dot1xPortInfo> ports;
};
