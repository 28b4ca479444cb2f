// The timed sequences: the runner's wiring, and the SNMP and NETCONF enabling that the two
// tabs ask for when the switch does not answer them.

#include "mainwindow.h"

#include "enablingsequences.h"

#include "common/configvalue.h"
#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "console/serialmanager.h"
#include "console/timelinerunner.h"

#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>

// Must run after sessionEngine and serialManager exist, as the runner is built on both, and before
// any workflow slot, since those use timelineRunner without a null check.
void MainWindow::setupTimelineRunner()
{
    timelineRunner = new TimelineRunner(sessionEngine, serialManager, this);
    // Tests set its time scale through this name.
    timelineRunner->setObjectName(QStringLiteral("timelineRunner"));
    // The editors and configuration dialogs write through the link alone; this is how they
    // learn that a sequence runs.
    serialManager->setSequenceCheck(
        [runner = QPointer<TimelineRunner>(timelineRunner)] { return runner && runner->isBusy(); });
    // Not queued, unlike the two below: a status bar message opens no event loop, so it may be
    // shown within the runner's step.
    connect(timelineRunner, &TimelineRunner::statusMessage, this,
            [this](const QString &text, int ms) { statusBar()->showMessage(text, ms); });
    // Queued: a box's event loop must not run inside the runner's step.
    connect(
        timelineRunner, &TimelineRunner::information, this,
        [this](const QString &title, const QString &text) {
            Prompter::instance().information(this, title, text);
        },
        Qt::QueuedConnection);
    connect(
        timelineRunner, &TimelineRunner::errorReported, this,
        [this](const QString &title, const QString &text) {
            Prompter::instance().warning(this, title, text);
        },
        Qt::QueuedConnection);
}

// Returns before next has run. On success next is called later from the event loop, so it must own
// copies of what it needs. If the read fails, the user gets a warning and next is never called.
// The connection may be lost in between, which is why callers go through startTimeline(), where
// the runner checks again.
void MainWindow::withProvisioningValues(
    std::function<void(const ProvisioningSettings::Values &)> next)
{
    provisioningSettings->read(this, [this, next](const ProvisioningSettings::ReadResult &r) {
        // The answer may come inside a store callback, which a box must not block.
        QMetaObject::invokeMethod(
            this,
            [this, r, next] {
                if (!r.ok) {
                    Prompter::instance().warning(this, ProvisioningSettings::errorTitle(),
                                                 r.error);
                    return;
                }
                next(r.values);
            },
            Qt::QueuedConnection);
    });
}

// An empty text means the value is acceptable. True means the box has been shown and the caller
// must stop, hence the pattern "if (refuseValue(...)) return;".
bool MainWindow::refuseValue(const QString &refusal)
{
    if (refusal.isEmpty())
        return false;
    Prompter::instance().warning(this, ConfigValue::invalidValueTitle(), refusal);
    return true;
}

bool MainWindow::readyForSwitch()
{
    return readyForSwitch(QStringLiteral("Not Connected"),
                          QStringLiteral("Please connect to a serial port first."));
}

// True only with an open link and an idle runner. The link is tested first, so an unconnected user
// sees just that message. The answer holds for this moment only; a dialog opened afterwards can
// outlast it.
bool MainWindow::readyForSwitch(const QString &notConnectedTitle, const QString &notConnectedText)
{
    if (!serialManager->isConnected()) {
        Prompter::instance().warning(this, notConnectedTitle, notConnectedText);
        return false;
    }
    return !timelineRunner->refuseIfBusy();
}

// The status text appears only once the runner has accepted the timeline. True means started, not
// finished: the steps still lie ahead when this returns.
bool MainWindow::startTimeline(const Timeline &timeline, const QString &status, int statusMs,
                               const QString &notConnectedTitle,
                               const QString &notConnectedText)
{
    switch (timelineRunner->start(timeline)) {
    case TimelineRunner::StartResult::Started:
        statusBar()->showMessage(status, statusMs);
        return true;
    case TimelineRunner::StartResult::NotConnected:
        Prompter::instance().warning(this, notConnectedTitle, notConnectedText);
        return false;
    // Shows no box here and ends in the same false as a missing connection, so callers cannot tell
    // the two apart.
    case TimelineRunner::StartResult::Busy:
        break;
    }
    return false;
}

// Link and runner are checked before the question, and the stored values are read only after the
// user agrees. Inside this function the not-connected texts are those of SnmpEnabling.
void MainWindow::onSnmpSetupRequested()
{
    using namespace SnmpEnabling;
    if (!readyForSwitch(notConnectedTitle(), notConnectedText()))
        return;
    if (Prompter::instance().ask(this, confirmation()) != 0)
        return;
    withProvisioningValues([this](const ProvisioningSettings::Values &values) {
        // The values are known only now, so they are checked here, before a timeline is built from
        // them.
        if (refuseValue(invalidValueText(values)))
            return;
        startTimeline(timeline(values), startStatus(), StartStatusMs, notConnectedTitle(),
                      notConnectedText());
    });
}

void MainWindow::onNetconfSetupRequested()
{
    using namespace NetconfEnabling;
    if (!readyForSwitch(notConnectedTitle(), notConnectedText()))
        return;
    // The account name is fetched separately because the question needs it before the stored
    // values are read. Any answer but 0 ends the workflow.
    if (Prompter::instance().ask(this, confirmation(provisioningSettings->accountName())) != 0)
        return;
    withProvisioningValues([this](const ProvisioningSettings::Values &values) {
        if (refuseValue(invalidValueText(values)))
            return;
        startTimeline(timeline(values), startStatus(), StartStatusMs, notConnectedTitle(),
                      notConnectedText());
    });
}
