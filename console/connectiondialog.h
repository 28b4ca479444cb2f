#pragma once
// ConnectionDialog: the modal "Serial Port Settings" dialog that edits the line parameters
// of the serial link; OK applies them (at once on an open port), Cancel changes nothing.

#include <QDialog>

class QComboBox;
class SerialManager;

class ConnectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionDialog(SerialManager *serialManager, QWidget *parent = nullptr);

private slots:
    void onResetDefaults();
    void onApply();

private:
    void loadCurrentSettings();

    SerialManager *serialManager = nullptr;
    QComboBox *baudRateCombo = nullptr;
    QComboBox *dataBitsCombo = nullptr;
    QComboBox *parityCombo = nullptr;
    QComboBox *stopBitsCombo = nullptr;
    QComboBox *flowControlCombo = nullptr;
};
