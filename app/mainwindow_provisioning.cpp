// The Edit menu's provisioning settings: the dialog opens once the settings' read has
// answered, and a store that refuses the saved secrets is reported.

#include "mainwindow.h"

#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "common/provisioningsettingsdialog.h"

#include <QMetaObject>

void MainWindow::onProvisioningSettings()
{
    if (provisioningDialogPending)
        return;
    provisioningDialogPending = true;
    // Queued: the answer may come inside a store callback, which a modal dialog must not block.
    provisioningSettings->read(this, [this](const ProvisioningSettings::ReadResult &) {
        QMetaObject::invokeMethod(this, &MainWindow::showProvisioningSettingsDialog,
                                  Qt::QueuedConnection);
    });
}

void MainWindow::showProvisioningSettingsDialog()
{
    ProvisioningSettingsDialog dialog(*provisioningSettings, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    provisioningDialogPending = false;
    if (!accepted)
        return;
    provisioningSettings->save(dialog.edit(), this, [this](bool stored) {
        if (stored)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Prompter::instance().warning(this, ProvisioningSettings::errorTitle(),
                                             ProvisioningSettings::storeRefusedText());
            },
            Qt::QueuedConnection);
    });
}
