#pragma once
// Modal editor of one front-panel port. It hands back the edited record and the IOS lines
// for what changed (or, on request, the lines that bounce the port); it sends nothing itself.

#include "panel/switchtypes.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PortConfigDialog : public QDialog
{
    Q_OBJECT
public:
    PortConfigDialog(const QString &interfaceName, const PortConfig &config,
                     QWidget *parent = nullptr);

    PortConfig getConfig() const;
    // interfaceName is what goes after "interface" (the short form, such as "Gi1/8").
    QStringList getCommands(const QString &interfaceName) const;
    static QStringList getReinitializeCommands(const QString &interfaceName);

    // True once the user left with "Reinitialize Port".
    bool reinitializeRequested() const { return reinitialize; }

signals:
    void reinitializePort();

private slots:
    void onApply();
    void onModeChanged(int index);
    void onReinitialize();

private:
    void setupUi();
    void loadConfig();

    const PortConfig initialConfig;
    bool reinitialize = false;

    QLabel *headingLabel = nullptr;
    QLineEdit *descriptionEdit = nullptr;
    QComboBox *adminStatusCombo = nullptr;
    QComboBox *speedCombo = nullptr;
    QComboBox *duplexCombo = nullptr;
    QComboBox *modeCombo = nullptr;
    QLineEdit *accessVlanEdit = nullptr;
    QLineEdit *trunkVlansEdit = nullptr;
    QComboBox *nativeVlanCombo = nullptr;
    QCheckBox *wanCheck = nullptr;
    QCheckBox *lanCheck = nullptr;
    QCheckBox *poeCheck = nullptr;
    QPushButton *reinitializeButton = nullptr;
};
