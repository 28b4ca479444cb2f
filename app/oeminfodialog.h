#pragma once
// OemInfoDialog: the modal "Apply OEM Information" dialog. It collects the switch's identity,
// SNMP contact and location, banners and port options; the window turns them into lines.

#include "oeminfo.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class OemInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OemInfoDialog(QWidget *parent = nullptr);

    // The entries, each text trimmed.
    OemInfo::Entries entries() const;

public slots:
    // Refuses an entry the switch would misread and a banner it would end early; the dialog
    // then stays open as it is.
    void accept() override;

private slots:
    void onSerialChanged();
    void rebuildBanner();

private:
    QLineEdit *hostnameEdit = nullptr;
    QLineEdit *partNumberEdit = nullptr;
    QLineEdit *serialEdit = nullptr;
    QLabel *serialRequiredLabel = nullptr;
    QLineEdit *domainEdit = nullptr;
    QLineEdit *contactEdit = nullptr;
    QLineEdit *locationEdit = nullptr;
    QPlainTextEdit *motdBannerEdit = nullptr;
    QPlainTextEdit *loginBannerEdit = nullptr;
    QCheckBox *gi13Check = nullptr;
    QCheckBox *descriptionsCheck = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
