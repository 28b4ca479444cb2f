// NetconfTab: the buttons of the inner pages. Each reads its widgets and hands the values to
// NetconfOperations; the pages the interface views build hand over their selection.

#include "netconftab.h"

#include "common/prompter.h"
#include "netconf/netconfsession.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

// The datastore comes from the source combo, so this can request something other than running. It
// passes true as the second argument, where the handlers with a fixed source pass false.
void NetconfTab::onGetRunningConfig()
{
    operations->getConfig(configSourceCombo->currentText(), true);
}

// Public way in to the same request, so its result depends on the combo as well.
void NetconfTab::refreshConfig()
{
    onGetRunningConfig();
}

void NetconfTab::onGetStartupConfig()
{
    operations->getConfig(QStringLiteral("startup"), false);
}

void NetconfTab::onGetCandidateConfig()
{
    operations->getConfig(QStringLiteral("candidate"), false);
}

void NetconfTab::onEditConfig()
{
    // Trimming makes an editor holding only blanks or line breaks count as empty, and the trimmed
    // text is what gets handed over.
    const QString text = configEditor->toPlainText().trimmed();
    if (text.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("NETCONF"),
                                     QStringLiteral("Please enter configuration XML to apply."));
        return;
    }
    operations->editCandidate(text);
}

void NetconfTab::onCommitConfig()
{
    // Anything other than Yes stops here, so dismissing the prompt commits nothing.
    if (Prompter::instance().question(this, QStringLiteral("NETCONF Commit"),
                                      QStringLiteral("Commit candidate configuration to running?\n\n"
                                                     "This will apply all pending changes to the switch."))
        != QMessageBox::Yes)
        return;
    operations->commit();
}

void NetconfTab::onDiscardChanges()
{
    operations->discard();
}

void NetconfTab::onValidateConfig()
{
    operations->validate();
}

void NetconfTab::onCopyRunningToStartup()
{
    // Asks first because a NETCONF copy replaces the whole target, so the previous startup
    // configuration is gone afterwards.
    if (Prompter::instance().question(this, QStringLiteral("Save Config"),
                                      QStringLiteral("Copy running-config to startup-config?\n\n"
                                                     "This is equivalent to 'write memory'."))
        != QMessageBox::Yes)
        return;
    operations->copyRunningToStartup();
}

void NetconfTab::onLoadYangModel()
{
    // Requests the running configuration rather than a schema, and ignores the source combo.
    operations->getConfig(QStringLiteral("running"), false);
}

void NetconfTab::onRefreshInterfaces()
{
    // Only starts the request; the table changes once a reply reaches parseInterfaceData or
    // mergeOperationalStatus.
    operations->refreshInterfaces();
}

void NetconfTab::onRefreshVlans()
{
    operations->refreshVlans();
}

void NetconfTab::onApplyVlanConfig()
{
    operations->refreshVlans();
}

void NetconfTab::onRefreshMulticast()
{
    operations->refreshMulticast();
}
