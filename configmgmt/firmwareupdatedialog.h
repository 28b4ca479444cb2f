#pragma once
// The "Firmware Update" window: builds and sends the commands of an upgrade (version and
// flash check, copy from TFTP or USB, MD5 verify, boot variable). The switch's answers are
// only seen in the terminal; offline every step shows what it would send. It never reloads.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTextEdit;
class SerialManager;

class FirmwareUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    // serial may be null: every step then takes its offline branch.
    FirmwareUpdateDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onTransferMethodChanged();
    void onBrowseFile();
    void onCheckCurrentVersion();
    void onStartUpgrade();
    void onVerifyImage();
    void onSetBootVariable();

private:
    void setupUi();
    void appendLog(const QString &message, const QString &colour);
    bool isConnected() const;
    // The "Firmware File:" field of the selected transfer method.
    QLineEdit *selectedFileEdit() const;

    SerialManager *serial = nullptr;

    QLabel *versionValue = nullptr;
    QLabel *bootImageValue = nullptr;
    QLabel *flashSpaceValue = nullptr;
    QRadioButton *tftpRadio = nullptr;
    QRadioButton *usbRadio = nullptr;
    QGroupBox *tftpGroup = nullptr;
    QGroupBox *usbGroup = nullptr;
    QLineEdit *tftpServerEdit = nullptr;
    QLineEdit *tftpFileEdit = nullptr;
    QComboBox *usbDeviceCombo = nullptr;
    QLineEdit *usbFileEdit = nullptr;
    QProgressBar *progressBar = nullptr;
    QTextEdit *logEdit = nullptr;
};
