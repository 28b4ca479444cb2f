#pragma once
// AclEditorDialog: keeps named extended ACLs as ordered rules, previews one as IOS text and
// binds an ACL to one interface in one direction over the console. The rules themselves are
// never written to the switch.

#include "editors/aclmodel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class SerialManager;

class AclEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AclEditorDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onAclSelected();
    void onRefreshAcls();
    void onCreateAcl();
    void onDeleteAcl();
    void onAddEntry();
    void onEditEntry();
    void onDeleteEntry();
    void onMoveEntryUp();
    void onMoveEntryDown();
    void onApplyToInterface();
    void onGenerateConfig();
    void onProtocolChanged(const QString &protocol);

private:
    void setupUi();
    void populateDemoAcls();
    void updateEntryTable();
    void clearEntryForm();
    Acl::RuleForm readForm() const;
    void loadForm(const Acl::RuleForm &form);

    SerialManager *serialManager = nullptr;
    AclMap acls;
    QString currentAcl;

    QListWidget *aclList = nullptr;
    QTableWidget *entryTable = nullptr;
    QSpinBox *sequenceSpin = nullptr;
    QComboBox *actionCombo = nullptr;
    QComboBox *protocolCombo = nullptr;
    QCheckBox *logCheck = nullptr;
    QLineEdit *sourceEdit = nullptr;
    QLineEdit *sourceWildcardEdit = nullptr;
    QLineEdit *destinationEdit = nullptr;
    QLineEdit *destinationWildcardEdit = nullptr;
    QComboBox *sourceOperatorCombo = nullptr;
    QLineEdit *sourcePortEdit = nullptr;
    QComboBox *destinationOperatorCombo = nullptr;
    QLineEdit *destinationPortEdit = nullptr;
    QComboBox *interfaceCombo = nullptr;
    QComboBox *directionCombo = nullptr;
    QTextEdit *previewEdit = nullptr;
};
