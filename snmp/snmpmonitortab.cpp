/*
 * Runs the SNMP monitoring page: it builds the connection bar and sub-tabs, polls one switch on a
 * timer, and hands the replies to the charts and tables. startMonitoring copies the fields into
 * the client and starts the cycle; every poll request then passes through send, which records the
 * client's id in pollIds. The answer comes back later through onResponseReceived, onWalkCompleted
 * or onErrorOccurred, where that id is traded back for the kind of request. Forgetting the ids is
 * how a stopped run is cut off, since a late reply then matches nothing. The community is read
 * asynchronously, so starting is blocked until communityReady is set.
 */
#include "snmpmonitortab.h"

#include "common/prompter.h"
#include "common/provisioningsettings.h"
#include "common/secretsetting.h"
#include "panel/switchpanelwidget.h"
#include "snmp/snmpclient.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These names are the keys under which the values are stored, so renaming one loses what users
// have already saved. The community goes through SecretSetting instead of being written with the
// plain values in saveSettings.
const char *const kGroup = "SNMPMonitor";
const char *const kPortKey = "port";
const char *const kPollIntervalKey = "pollInterval";
const char *const kCommunityKey = "community";

// Each style repeats the font size because setStyleSheet replaces the label's whole sheet; a
// colour alone would drop the size.
const char *const kLedGreen = "color: #00ff00; font-size: 16px;";
const char *const kLedRed = "color: #ff0000; font-size: 16px;";

// Works on its own copy, so the caller's text stays as typed: "10,1" gives "10.1".
QString foldCommas(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// A full path from the settings root, shared with the switch connection's own host entry. Use it
// before beginGroup: inside the SNMPMonitor group the same text would name a different key below
// that group.
QString hostKey()
{
    return SwitchConnection::kGroup + QLatin1Char('/') + SwitchConnection::kHostKey;
}

// The provisioning read-only community, the default of the tab's own; null for a tab
// without the window's provisioning settings.
SecretSetting *provisioningCommunity()
{
    ProvisioningSettings *p = ProvisioningSettings::current();
    return p ? p->secret(ProvisioningSettings::ReadOnlyCommunity) : nullptr;
}

} // namespace

// The order matters: communitySetting and the widgets must exist before loadSettings, which fills
// the fields and starts the community load. The client's signals can be connected last because no
// request leaves before startMonitoring.
SnmpMonitorTab::SnmpMonitorTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("snmpMonitorTab"));
    snmpClient = new SnmpClient(this);
    snmpClient->setObjectName(QStringLiteral("snmpClient"));
    pollTimer = new QTimer(this);
    pollTimer->setObjectName(QStringLiteral("pollTimer"));
    const SecretSetting *readOnly = provisioningCommunity();
    // The default given here may be provisional. If the provisioning community is not known yet,
    // the client's default stands in, and onCommunityLoaded replaces it once the store has
    // answered.
    communitySetting = new SecretSetting(QLatin1String(kGroup), QLatin1String(kCommunityKey),
                                         readOnly && readOnly->isKnown() ? readOnly->value()
                                                                         : SnmpClient::defaultCommunity(),
                                         this);
    setupUi();
    setupCharts();
    loadSettings();
    connect(snmpClient, &SnmpClient::responseReceived, this, &SnmpMonitorTab::onResponseReceived);
    connect(snmpClient, &SnmpClient::walkCompleted, this, &SnmpMonitorTab::onWalkCompleted);
    connect(snmpClient, &SnmpClient::errorOccurred, this, &SnmpMonitorTab::onErrorOccurred);
    connect(pollTimer, &QTimer::timeout, this, &SnmpMonitorTab::onPollTimer);
}

// Both calls read or change child widgets, so they belong in the destructor body; QWidget deletes
// the children after it has finished.
SnmpMonitorTab::~SnmpMonitorTab()
{
    saveSettings();
    stopMonitoring();
}

// Gives the host trimmed and with commas folded, which can differ from the text in the field.
// Before the field is built the result is a null string.
QString SnmpMonitorTab::getHost() const
{
    if (!hostEdit)
        return QString();
    return foldCommas(hostEdit->text().trimmed());
}

// A text that differs from the current one fires textChanged and so emits hostChanged. Setting the
// same text again emits nothing, which ends the round when two host fields mirror each other.
void SnmpMonitorTab::setHost(const QString &host)
{
    if (hostEdit)
        hostEdit->setText(foldCommas(host));
}

// saveSettings only starts the write of the community, and its result arrives in a callback. This
// gives that work up to msecs to come to rest, for instance before the program ends.
bool SnmpMonitorTab::waitForSave(int msecs)
{
    return communitySetting->waitUntilIdle(msecs);
}

// The values are merely stored here; startMonitoring passes them to the client, so a run in
// progress keeps its old timing.
void SnmpMonitorTab::setRequestTiming(int timeoutMs, int retries)
{
    requestTimeoutMs = timeoutMs;
    requestRetries = retries;
}

QString SnmpMonitorTab::formatBytes(quint64 bytes) const
{
    // The leading :: selects the free function; without it the member would call itself without
    // end.
    return ::formatBytes(bytes);
}

QString SnmpMonitorTab::formatUptime(quint32 ticks) const
{
    return SnmpReadings::formatUptime(ticks);
}

// ---- Building --------------------------------------------------------------------------

void SnmpMonitorTab::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    setupConnectionPanel(this, layout);

    subTabs = new QTabWidget(this);
    subTabs->setObjectName(QStringLiteral("snmpSubTabs"));
    // The pages are added empty and in display order, ahead of the four setup calls below.
    const struct { const char *title; const char *icon; } pages[] = {
        { "Dashboard", "utilities-system-monitor" },
        { "Interfaces", "network-wired" },
        { "Environment", "sensors-temperature-symbolic" },
        { "Multicast", "network-workgroup" },
    };
    for (const auto &p : pages)
        subTabs->addTab(new QWidget(subTabs), QIcon::fromTheme(QLatin1String(p.icon)),
                        QLatin1String(p.title));
    layout->addWidget(subTabs);
    setupDashboardTab();
    setupInterfacesTab();
    setupEnvironmentTab();
    setupMulticastTab();
}

void SnmpMonitorTab::setupConnectionPanel(QWidget *parent, QVBoxLayout *layout)
{
    auto *group = new QGroupBox(QStringLiteral("SNMP Connection"), parent);
    auto *row = new QHBoxLayout(group);

    row->addWidget(new QLabel(QStringLiteral("Host:"), group));
    hostEdit = new QLineEdit(group);
    hostEdit->setObjectName(QStringLiteral("hostEdit"));
    hostEdit->setPlaceholderText(QStringLiteral("192.168.1.1"));
    hostEdit->setMaximumWidth(150);
    row->addWidget(hostEdit);

    row->addWidget(new QLabel(QStringLiteral("Port:"), group));
    portSpin = new QSpinBox(group);
    portSpin->setObjectName(QStringLiteral("portSpin"));
    portSpin->setRange(1, 65535);
    portSpin->setValue(161);
    portSpin->setMaximumWidth(80);
    row->addWidget(portSpin);

    row->addWidget(new QLabel(QStringLiteral("Community:"), group));
    communityEdit = new QLineEdit(group);
    communityEdit->setObjectName(QStringLiteral("communityEdit"));
    communityEdit->setEchoMode(QLineEdit::Password);
    communityEdit->setMaximumWidth(120);
    // Empty and locked until the stored community has been read.
    communityEdit->setEnabled(false);
    row->addWidget(communityEdit);

    row->addWidget(new QLabel(QStringLiteral("Version:"), group));
    versionCombo = new QComboBox(group);
    versionCombo->setObjectName(QStringLiteral("versionCombo"));
    versionCombo->addItem(QStringLiteral("v2c"), 1);
    versionCombo->setMaximumWidth(80);
    row->addWidget(versionCombo);

    row->addWidget(new QLabel(QStringLiteral("Poll (sec):"), group));
    pollIntervalSpin = new QSpinBox(group);
    pollIntervalSpin->setObjectName(QStringLiteral("pollIntervalSpin"));
    // The range also guards loaded values, because setValue clamps: a stored interval of 2 becomes
    // 5, and 900 becomes 300.
    pollIntervalSpin->setRange(5, 300);
    pollIntervalSpin->setValue(5);
    pollIntervalSpin->setMaximumWidth(60);
    row->addWidget(pollIntervalSpin);

    row->addSpacing(10);
    connectButton = new QPushButton(QIcon::fromTheme(QStringLiteral("media-playback-start")),
                                    QStringLiteral("Start Monitoring"), group);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    // Stays disabled until showCommunity sets communityReady and calls updateStartAllowed.
    connectButton->setEnabled(false);
    row->addWidget(connectButton);
    statusLabel = new QLabel(QStringLiteral("Not connected"), group);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Error texts from the client end up in this label. Plain text keeps any markup in them from
    // being rendered.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setStyleSheet(QStringLiteral("color: gray;"));
    row->addWidget(statusLabel);
    row->addStretch();
    refreshButton = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")),
                                    QStringLiteral("Refresh Now"), group);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    row->addWidget(refreshButton);

    layout->addWidget(group);

    // textChanged also fires for setText, so hosts set by code are announced as well as typed
    // ones, always in the folded and trimmed form.
    connect(hostEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { emit hostChanged(foldCommas(text.trimmed())); });
    // textEdited fires for the user's edits but not for setText, so filling the field from the
    // store does not count as typing.
    connect(communityEdit, &QLineEdit::textEdited, this, [this] { communityTyped = true; });
    connect(connectButton, &QPushButton::clicked, this, &SnmpMonitorTab::onConnectClicked);
    connect(refreshButton, &QPushButton::clicked, this, &SnmpMonitorTab::refreshNow);
}

// ---- Start, stop and the poll cycle --------------------------------------------------------

void SnmpMonitorTab::startMonitoring()
{
    // As the disabled Start button: a community still on its way from the store is not known.
    if (!communityReady)
        return;
    // Resetting both here allows one setup offer per run.
    errorCount = 0;
    setupRequested = false;
    const QString host = hostEdit->text().trimmed();
    if (host.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Error"),
                                     QStringLiteral("Please enter a host address"));
        return;
    }
    // An unchanged community is the provisioning one, which may have been edited since.
    const SecretSetting *readOnly = provisioningCommunity();
    // All conditions guard the user's own choice: a typed or separately stored community is left
    // alone. Since the setting is unchanged, its value follows the new default, and the field is
    // refilled from it.
    if (!communityTyped && communitySetting->isKnown() && !communitySetting->isChanged()
        && readOnly && readOnly->isKnown() && readOnly->value() != communitySetting->value()) {
        communitySetting->setDefaultValue(readOnly->value());
        communityEdit->setText(communitySetting->value());
    }
    snmpClient->setTarget(host, quint16(portSpin->value()));
    snmpClient->setCommunity(communityInUse());
    snmpClient->setTimeout(requestTimeoutMs);
    snmpClient->setRetries(requestRetries);

    // Must be set before updateStartAllowed, which keeps the button usable as Stop, and before
    // pollCycle, which returns at once while this is false.
    monitoring = true;
    connectButton->setText(QStringLiteral("Stop Monitoring"));
    connectButton->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-stop")));
    setStatus(QStringLiteral("Connecting..."), "color: orange;");
    setConnectionFieldsEnabled(false);
    updateStartAllowed();

    clearSeries();
    interfaceStats.clear();
    interfaceHistory.clear();
    // Readings of an earlier run (perhaps of another switch) are not this switch's.
    lastCpuUsage = -1.0;
    // Negative means "not read", as in SwitchInfo, so it cannot be mistaken for a measured 0 %.
    lastMemoryUsage = -1.0;
    temperatureRead = false;
    lastPowerStatus.clear();
    pollIds.forgetAll();

    // The first cycle goes out at once, because the timer first fires after a full interval: a
    // setting of 5 means 5000 ms.
    pollCycle();
    pollTimer->start(pollIntervalSpin->value() * 1000);
    saveSettings();
}

// Also runs from the destructor and from onApplySettings. The client is not told to cancel
// anything; its late answers are dropped when their ids are looked up. The flag is cleared first
// because updateStartAllowed reads it.
void SnmpMonitorTab::stopMonitoring()
{
    monitoring = false;
    pollTimer->stop();
    // Whatever is still on its way belongs to a run that is over.
    pollIds.forgetAll();
    connectButton->setText(QStringLiteral("Start Monitoring"));
    connectButton->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    setStatus(QStringLiteral("Stopped"), "color: gray;");
    setLed(kLedRed);
    setConnectionFieldsEnabled(true);
    updateStartAllowed();
}

// Adds a cycle between two timer ticks without restarting the timer. It does nothing while
// monitoring is off, and requests still waiting for an answer are skipped by send.
void SnmpMonitorTab::refreshNow()
{
    pollCycle();
}

void SnmpMonitorTab::onPollTimer()
{
    pollCycle();
}

void SnmpMonitorTab::onConnectClicked()
{
    if (monitoring)
        stopMonitoring();
    else
        startMonitoring();
}

// Restarts so that the client takes up the present field values, which also clears the collected
// series and statistics. If the host has been emptied, startMonitoring warns and returns, and
// monitoring stays stopped.
void SnmpMonitorTab::onApplySettings()
{
    if (!monitoring)
        return;
    stopMonitoring();
    startMonitoring();
}

// Issues up to eight requests without waiting between them, so their answers can arrive in any
// order.
void SnmpMonitorTab::pollCycle()
{
    if (!monitoring)
        return;
    pollSystemInfo();
    pollCpuMemory();
    pollInterfaces();
    pollEnvironment();
    pollMulticast();
}

void SnmpMonitorTab::pollSystemInfo()
{
    send(SnmpPollRequest::SystemInfo);
}

void SnmpMonitorTab::pollCpuMemory()
{
    send(SnmpPollRequest::Cpu);
    send(SnmpPollRequest::Memory);
}

// Both walks fill interfaceStats, and either may finish first; each completion redraws the
// interface table.
void SnmpMonitorTab::pollInterfaces()
{
    send(SnmpPollRequest::Interfaces);
    send(SnmpPollRequest::ErrDisable);
}

void SnmpMonitorTab::pollEnvironment()
{
    send(SnmpPollRequest::Environment);
}

void SnmpMonitorTab::pollMulticast()
{
    send(SnmpPollRequest::IgmpSnooping);
    send(SnmpPollRequest::IgmpCache);
}

void SnmpMonitorTab::send(SnmpPollRequest request)
{
    // A request still unanswered from an earlier cycle is not sent again: a walk slower than
    // the interval would otherwise be replaced every cycle and never shown.
    if (!monitoring || pollIds.isOutstanding(request))
        return;
    const SnmpPollRequestSpec &spec = SnmpPoll::spec(request);
    // The client emits errorOccurred from inside get or walk when it cannot send, before an id has
    // been returned. This flag lets onErrorOccurred recognise that case and leave the text in
    // sendError.
    sending = true;
    sendError.clear();
    // A walk has a single root, so just the first OID of its spec is used; a GET carries the whole
    // list.
    const int id = spec.walk ? snmpClient->walk(spec.oids.first()) : snmpClient->get(spec.oids);
    sending = false;
    pollIds.setId(request, id);
    // SystemInfo alone drives the status line and the LED. A refusal of another request is
    // reported through statusMessage only, so one failed cycle does not rewrite the status several
    // times.
    if (id < 0 && request == SnmpPollRequest::SystemInfo) {
        setStatus(QStringLiteral("Error: ") + sendError, "color: red;");
        setLed(kLedRed);
    }
}

// ---- Outcomes --------------------------------------------------------------------------

void SnmpMonitorTab::onResponseReceived(int requestId, const SnmpResponse &response)
{
    // take also releases the request, so the next cycle may send it again. An id from a stopped
    // run yields None and falls through to default.
    const SnmpPollRequest request = pollIds.take(requestId);
    switch (request) {
    case SnmpPollRequest::SystemInfo:
        if (response.success) {
            // Only a successful SystemInfo answer clears the count, so scattered failures of other
            // requests do not add up to a setup offer while the switch keeps answering.
            errorCount = 0;
            setStatus(QStringLiteral("Connected (%1ms)").arg(response.responseTimeMs),
                      "color: green;");
            setLed(kLedGreen);
            updateSystemInfo(response.varbinds);
        } else {
            // The agent did reply here, though with an error, so errorCount is not raised.
            setStatus(QStringLiteral("Error: ") + response.errorString, "color: red;");
            setLed(kLedRed);
        }
        break;
    case SnmpPollRequest::Cpu:
        if (response.success) {
            const SnmpReadings::CpuReading cpu = SnmpReadings::readCpu(response.varbinds);
            updateCpuChart(cpu.fiveSec, cpu.oneMin, cpu.fiveMin);
            lastCpuUsage = cpu.fiveSec;
        }
        break;
    case SnmpPollRequest::Memory:
        if (response.success) {
            const SnmpReadings::MemoryReading memory = SnmpReadings::readMemory(response.varbinds);
            updateMemoryChart(memory.used, memory.free);
            // With no percentage to be had from the reading, the previous value is kept.
            if (const auto p = SnmpReadings::memoryPercent(memory.used, memory.free))
                lastMemoryUsage = *p;
        }
        break;
    default:
        break;
    }
}

void SnmpMonitorTab::onWalkCompleted(int requestId, const QList<SnmpVarBind> &results)
{
    switch (pollIds.take(requestId)) {
    case SnmpPollRequest::Environment:
        updateEnvironmentDisplay(results);
        break;
    case SnmpPollRequest::Interfaces:
        // The time stamp is taken when the walk has completed, not when it was sent.
        SnmpReadings::applyInterfaceWalk(interfaceStats, results,
                                         QDateTime::currentMSecsSinceEpoch());
        updateInterfaceTable();
        updateBandwidthChart();
        updateInterfaceSelector();
        updateInterfaceChart();
        break;
    case SnmpPollRequest::ErrDisable:
        SnmpReadings::applyErrDisableWalk(interfaceStats, results);
        updateInterfaceTable();
        break;
    case SnmpPollRequest::IgmpSnooping:
        updateMulticastDisplay(results);
        break;
    case SnmpPollRequest::IgmpCache:
        updateIgmpGroupTable(results);
        break;
    default:
        break;
    }
}

void SnmpMonitorTab::onErrorOccurred(int requestId, const QString &error)
{
    if (sending) {
        // Reported while the tab itself was sending: the client refused the request before
        // it left (not configured, no usable address, the socket said no). The switch was
        // not asked, so this is no sign of a silent agent and counts for no setup offer.
        sendError = error;
        emit statusMessage(QStringLiteral("SNMP Error: ") + error);
        return;
    }
    // Errors reaching this point concern requests that had already been given an id, such as a
    // timeout.
    const SnmpPollRequest request = pollIds.take(requestId);
    // A forgotten id (stopped since) or one the tab never sent.
    if (request == SnmpPollRequest::None)
        return;
    emit statusMessage(QStringLiteral("SNMP Error: ") + error);
    if (request == SnmpPollRequest::SystemInfo) {
        setStatus(QStringLiteral("Error: ") + error, "color: red;");
        setLed(kLedRed);
    }
    // Failures of any request count. If SystemInfo and Cpu both time out in the first cycle, the
    // count goes 1, 2 and the offer is made; a third failure finds setupRequested set and stays
    // quiet.
    ++errorCount;
    if (errorCount >= 2 && !setupRequested) {
        setupRequested = true;
        emit snmpSetupRequested();
    }
}

// ---- Small helpers -----------------------------------------------------------------------

QString SnmpMonitorTab::communityInUse() const
{
    // An emptied field stands for the default, as the settings keep it: an empty community
    // would be refused for the GETs and sent as it is with the walks.
    const QString typed = communityEdit->text();
    return typed.isEmpty() ? communitySetting->defaultValue() : typed;
}

// The LED belongs to the switch panel and is found by object name. Without a panel or a label
// called "sysLed" the call has no effect, so renaming that label would silently disconnect it.
void SnmpMonitorTab::setLed(const char *style)
{
    if (!switchPanel)
        return;
    if (auto *led = switchPanel->findChild<QLabel *>(QStringLiteral("sysLed")))
        led->setStyleSheet(QLatin1String(style));
}

void SnmpMonitorTab::setStatus(const QString &text, const char *style)
{
    statusLabel->setText(text);
    statusLabel->setStyleSheet(QLatin1String(style));
}

// The fields are locked during a run because the client got its values at the start. The poll
// interval stays editable, but a new value counts from the next start.
void SnmpMonitorTab::setConnectionFieldsEnabled(bool enabled)
{
    hostEdit->setEnabled(enabled);
    portSpin->setEnabled(enabled);
    communityEdit->setEnabled(enabled && communityReady);
    versionCombo->setEnabled(enabled);
}

void SnmpMonitorTab::updateStartAllowed()
{
    // The first half keeps the button clickable as Stop during a run, the second opens it as Start
    // once the community has been dealt with.
    connectButton->setEnabled(monitoring || communityReady);
}

// ---- Settings ----------------------------------------------------------------------------

void SnmpMonitorTab::loadSettings()
{
    // May be called again: the plain values are re-read each time, while the community is loaded
    // once.
    QSettings settings;
    hostEdit->setText(settings.value(hostKey(), QString(SwitchConnection::kDefaultHost)).toString());
    settings.beginGroup(QLatin1String(kGroup));
    // Text that is not a number converts to 0, which the spin box raises to its minimum of 1.
    portSpin->setValue(settings.value(QLatin1String(kPortKey), 161).toInt());
    pollIntervalSpin->setValue(settings.value(QLatin1String(kPollIntervalKey), 5).toInt());
    settings.endGroup();

    // Once: it moves a value older versions kept in the file into the password store.
    if (communityLoadStarted)
        return;
    communityLoadStarted = true;
    communitySetting->load();
    communitySetting->whenLoaded(this, [this] { onCommunityLoaded(); });
}

void SnmpMonitorTab::onCommunityLoaded()
{
    // An unreadable community still ends in showCommunity, otherwise the Start button would stay
    // disabled for good.
    if (!communitySetting->isKnown()) {
        showCommunity(false);
        return;
    }
    SecretSetting *readOnly = provisioningCommunity();
    if (communitySetting->isChanged() || !readOnly) {
        showCommunity(true);
        return;
    }
    // Unchanged: the provisioning read-only community, once the store has given it.
    readOnly->whenLoaded(this, [this, readOnly] {
        // The setting is unchanged, so its value becomes this new default, which showCommunity
        // then puts into the field.
        if (readOnly->isKnown())
            communitySetting->setDefaultValue(readOnly->value());
        showCommunity(readOnly->isKnown());
    });
}

void SnmpMonitorTab::showCommunity(bool readable)
{
    // Set even when nothing could be read: the user may type a community, or start with the
    // default that communityInUse supplies for an empty field. It must precede the two calls
    // below, which depend on it.
    communityReady = true;
    if (readable) {
        communityEdit->setText(communitySetting->value());
        communityEdit->setPlaceholderText(QString());
    } else {
        communityEdit->clear();
        communityEdit->setPlaceholderText(QStringLiteral("Not read from the password store"));
    }
    setConnectionFieldsEnabled(!monitoring);
    updateStartAllowed();
}

void SnmpMonitorTab::saveSettings()
{
    QSettings settings;
    // Written before beginGroup because hostKey is a path from the root.
    settings.setValue(hostKey(), hostEdit->text());
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String(kPortKey), portSpin->value());
    settings.setValue(QLatin1String(kPollIntervalKey), pollIntervalSpin->value());
    settings.endGroup();
    settings.sync();

    // A field that was never filled from the store must not overwrite what the store holds:
    // only a community typed into it does, never an emptied field's default.
    if (!communitySetting->isKnown() && communityEdit->text().isEmpty())
        return;
    const QString community = communityInUse();
    // Skips the store when nothing has changed. With a known setting, an emptied field yields the
    // default here, so clearing a stored community of one's own writes the default in its place.
    if (communitySetting->isKnown() && community == communitySetting->value())
        return;
    // The outcome arrives in the callback, and a failed write is reported there rather than to the
    // caller of saveSettings.
    communitySetting->set(community, this, [this](bool stored) {
        if (!stored)
            emit statusMessage(QStringLiteral("The SNMP community is kept for this session only: "
                                              "the password store did not answer."));
    });
}
