// OEM branding: the dialog's entries typed through the prompt-driven command queue, each line
// after the switch's prompt, the enable prompt answered with the Credentials tab's password.

#include "mainwindow.h"

#include "oeminfo.h"
#include "oeminfodialog.h"

#include "common/configvalue.h"
#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "console/credentialstab.h"
#include "console/serialmanager.h"
#include "console/sessionengine.h"
#include "console/timelinerunner.h"

#include <QStatusBar>

namespace {

constexpr int kProgressMs = 60000;
constexpr int kDoneMs = 5000;

} // namespace

void MainWindow::onApplyOemInfo()
{
    if (!readyForSwitch())
        return;

    OemInfoDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const OemInfo::Entries entries = dialog.entries();
    const QString enablePassword = credentialsTab->enablePassword();
    if (enablePassword.isEmpty()) {
        Prompter::instance().warning(this, OemInfo::missingEnableTitle(),
                                     OemInfo::missingEnableText());
        return;
    }

    withProvisioningValues([this, entries, enablePassword](
                               const ProvisioningSettings::Values &values) {
        using PS = ProvisioningSettings;
        // The account line is typed inside a configuration line: a stored value need not
        // have passed the settings dialog.
        if (refuseValue(ConfigValue::invalidValueText(PS::accountNameDescription(),
                                                      values.accountName,
                                                      ConfigValue::Field::OneWord))
            || refuseValue(ConfigValue::invalidValueText(
                PS::secretDescription(PS::AccountPassword), values.accountPassword,
                ConfigValue::Field::FreeText)))
            return;
        if (!readyForSwitch())
            return;
        statusBar()->showMessage(OemInfo::progressStatus(), kProgressMs);
        startCommandSequence(
            OemInfo::commandQueue(entries, values.accountName, values.accountPassword),
            enablePassword, [this] { reportOemResult(); });
    });
}

void MainWindow::reportOemResult()
{
    const SessionEngine::QueueError error = sessionEngine->queueError();
    if (error.found) {
        statusBar()->showMessage(TimelineRunner::errorStatus(), kDoneMs);
        boxLater(LaterBox::Warning, TimelineRunner::errorTitle(),
                 TimelineRunner::errorText(error.line, error.reply));
        return;
    }
    statusBar()->showMessage(OemInfo::completionStatus(), kDoneMs);
    if (!serialManager->isConnected())
        return;
    // The completion runs inside the queue's last step.
    boxLater(LaterBox::Information, OemInfo::completionTitle(), OemInfo::completionText());
}
