#pragma once
// PortSecurityDialog: the "Port Security Dashboard" with example per-port rows, a form that
// writes one port's port-security settings, and buttons that clear an err-disabled port and
// request the switch's port-security reports.

#include "editors/portsecuritymodel.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class SerialManager;

class PortSecurityDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PortSecurityDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onRefresh();
    void onPortSelected();
    void onApplyChanges();
    void onClearViolation();
    void onShowMacs();

private:
    void setupUi();
    void populateDemoData();
    // The selected row's record, or null when no row is current.
    const PortSecurityInfo *selectedPort() const;

    SerialManager *serialManager = nullptr;
    QTableWidget *portTable = nullptr;
    QComboBox *violationCombo = nullptr;
    QSpinBox *maxMacsSpin = nullptr;
    QCheckBox *enableCheck = nullptr;
    QCheckBox *stickyCheck = nullptr;
    QLabel *infoLabel = nullptr;
    QList<PortSecurityInfo> ports;
};
