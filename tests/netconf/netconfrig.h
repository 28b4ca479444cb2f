/*
 * Sets up a NETCONF peer and a client tab that talk to each other, with short ways to drive the
 * one and read the other. start() brings the peer up, hands it the scenario and builds a tab
 * filled in with the peer's host, port and login; connect() then clicks the tab's button. Tests
 * read the outcome from the log text, the session state or the peer's transcript. newTab() swaps
 * in a fresh tab and leaves the peer alone, so it needs a peer that start() has already brought
 * up.
 */
#pragma once
// A NetconfTab against a NetconfPeer: the widgets by name, the RPC log as text, the peer's
// transcript by message-id.

#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "netconfpeer.h"
#include "panel/switchpanelwidget.h"
#include "scriptedprompter.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace netconftest {

using kestrune::testkit::NetconfPeer;

// Hello time-out of the tests: long enough for a loaded machine to log in.
constexpr int kHelloTimeoutMs = 4000;
// Five times the hello time-out, so a wait of this length outlasts a login that runs into it.
constexpr int kWaitMs = 20000;

struct Rig
{
    explicit Rig(NetconfPeer::Server server = NetconfPeer::Server::Scripted) : peer(server) {}

    NetconfPeer peer;
    ScriptedPrompter prompter;
    // Members die in reverse order: the spy first, then the tab it watches, then the prompter and
    // the peer the tab talks to.
    std::unique_ptr<NetconfTab> tab;
    std::unique_ptr<QSignalSpy> setupSpy;

    bool start(const QJsonObject &scenario = QJsonObject())
    {
        if (!peer.start())
            return false;
        peer.setScenario(scenario);
        newTab();
        return true;
    }

    void newTab()
    {
        // The spy watches the old tab, so it goes before that tab is replaced.
        setupSpy.reset();
        tab = std::make_unique<NetconfTab>();
        tab->netconfSession()->setHelloTimeout(kHelloTimeoutMs);
        setupSpy = std::make_unique<QSignalSpy>(tab.get(), &NetconfTab::netconfSetupRequested);
        edit("hostEdit")->setText(NetconfPeer::host());
        tab->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(peer.port());
        edit("usernameEdit")->setText(peer.login());
        edit("passwordEdit")->clear();
    }

    // Null if the tab has no such child; the rig's own callers use the result unchecked.
    QLineEdit *edit(const char *name) const
    {
        return tab->findChild<QLineEdit *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const
    {
        return tab->findChild<QPushButton *>(QLatin1String(name));
    }
    QPlainTextEdit *text(const char *name) const
    {
        return tab->findChild<QPlainTextEdit *>(QLatin1String(name));
    }
    QString log() const { return text("rpcLog")->toPlainText(); }
    SwitchPanelWidget *panel() const
    {
        return tab->findChild<SwitchPanelWidget *>(QStringLiteral("netconfInterfacePanel"));
    }
    NetconfSessionState state() const { return tab->state(); }

    void usePassword(const QString &password)
    {
        peer.useClientWrapper(true);
        edit("passwordEdit")->setText(password);
    }
    // Leaves the password field as it is; newTab() is what clears it.
    void useKey() { peer.useClientWrapper(false); }

    void connect() { button("connectButton")->click(); }

    // First transcript entry received with this message-id, or an empty object.
    QJsonObject received(const QString &id) const
    {
        for (const QJsonObject &e : peer.transcript())
            if (e.value(QStringLiteral("dir")).toString() == QLatin1String("in")
                && e.value(QStringLiteral("id")).toString() == id)
                return e;
        return QJsonObject();
    }
    QList<QJsonObject> receivedOps(const QString &op) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &e : peer.transcript())
            if (e.value(QStringLiteral("dir")).toString() == QLatin1String("in")
                && e.value(QStringLiteral("op")).toString() == op)
                out << e;
        return out;
    }
    // Returns -1 for an id the peer never received, because the empty object has no "t".
    double receivedAt(const QString &id) const
    {
        return received(id).value(QStringLiteral("t")).toDouble(-1);
    }
};

} // namespace netconftest
