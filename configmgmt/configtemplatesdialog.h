#pragma once
// The "Port Configuration Templates" window: a library of named IOS command templates kept
// by category in the settings array "ConfigTemplates". It never writes to the switch.

#include "configmgmt/configtemplates.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QPushButton;
class SerialManager;

class ConfigTemplatesDialog : public QDialog
{
    Q_OBJECT
public:
    // serial may be null; it is only asked whether it is connected.
    ConfigTemplatesDialog(SerialManager *serial, QWidget *parent = nullptr);

private slots:
    void onTemplateSelected();
    void onNewTemplate();
    void onSaveTemplate();
    void onDeleteTemplate();
    void onApplyTemplate();
    void onCategoryChanged(int index);

private:
    void setupUi();
    void loadTemplates();
    // Writes the list to the store; a failure is shown in a box naming the file.
    bool saveTemplates(const QList<ConfigTemplate> &list);
    void createDefaultTemplates();
    void refreshTemplateList();

    SerialManager *serial = nullptr;
    QList<ConfigTemplate> templates;

    QComboBox *categoryCombo = nullptr;
    QListWidget *templateList = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *descriptionEdit = nullptr;
    QTextEdit *commandsEdit = nullptr;
};
