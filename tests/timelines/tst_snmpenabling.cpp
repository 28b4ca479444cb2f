// SNMP enabling from the main window against the scripted switch console: the eight writes
// at their offsets and the closing box, Cancel and a closed port, a rejected line reported,
// one sequence at a time, and communities the switch would misread refused. And the offer
// itself, held open against a silent scripted agent: the polling goes on behind it.

#include "enablingrig.h"
#include "scriptedsnmpagent.h"
#include "testmain.h"

#include "app/enablingsequences.h"
#include "common/configvalue.h"
#include "common/provisioningsettings.h"
#include "console/sessionengine.h"
#include "snmp/snmpcodec.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

#include <QJsonDocument>

#include <optional>

using kestrune::testkit::ScriptedSnmpAgent;

namespace {

// The complete sequence, in order. The offsets in the full-scale test are matched to these entries
// by index.
const QList<QByteArray> kSnmpLines{ "\r\n",
                                    "enable\r",
                                    "configure terminal\r",
                                    "snmp-server community harbor RO\r",
                                    "snmp-server community lantern RW\r",
                                    "snmp-server enable traps\r",
                                    "end\r",
                                    "write memory\r" };

// The request id of an SNMP request datagram.
int requestIdOf(const QByteArray &d)
{
    // Starts after the outer SEQUENCE tag. The decoders move pos past what they read, so the
    // fields must be taken in wire order. In 30 len, 02 01 01, 04 06 and six bytes, A0 len, 02 01
    // 07, the calls pass the version and the community, step over A0 and its length, and return 7.
    int pos = 1;
    SnmpCodec::decodeLength(d, pos);
    SnmpCodec::decodeInteger(d, pos);       // version
    SnmpCodec::decodeOctetString(d, pos);   // community
    ++pos;                                  // the PDU's tag
    SnmpCodec::decodeLength(d, pos);
    return SnmpCodec::decodeInteger(d, pos);
}

} // namespace

// Each test builds its own EnablingRig, so neither the connection nor the scripted answers carry
// over from one to the next.
class TestSnmpEnabling : public QObject
{
    Q_OBJECT

private slots:
    void enableSnmpAtFullScale();
    void cancelAndClosedPortWriteNothing();
    void rejectedLineIsReported_data();
    void rejectedLineIsReported();
    void oneSequenceAtATime();
    void communitiesTheSwitchWouldMisread_data();
    void communitiesTheSwitchWouldMisread();
    void pollingGoesOnWhileTheOfferIsOpen();
};

void TestSnmpEnabling::enableSnmpAtFullScale()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("default")));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(QStringLiteral("Enable SNMP"));
    // Taken before the offer, so the login and settling traffic is left out of the transcript
    // checks.
    const double t0 = monotonicMs();
    r.offerSnmpSetup();
    // The box is due 8000 ms after the first write; the rest is slack for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Information).size(), 1, 12000);

    // With no box asked, value(0) gives an empty call and the title check fails cleanly.
    const ScriptedPrompter::Call confirm = r.calls(ScriptedPrompter::Kind::Box).value(0);
    QCOMPARE(confirm.title, QStringLiteral("SNMP Not Responding"));
    QCOMPARE(confirm.parent, r.w.get());
    QCOMPARE(confirm.answeredText, QStringLiteral("Enable SNMP"));

    // Exactly these eight writes, at their offsets from the first.
    const QList<TranscriptEntry> log = r.sw.transcript();
    QByteArray all;
    for (const QByteArray &l : kSnmpLines)
        all += l;
    // The joined bytes must match exactly, so an extra or repeated write fails here even if the
    // eight lines are all found in order below.
    QCOMPARE(receivedSince(log, t0), all);
    const QList<double> times = receivedInOrder(log, t0, kSnmpLines);
    // Half a second after the first line end, then one second between lines. It needs one entry
    // for each entry of kSnmpLines, as the loop runs over that list.
    const int offsets[] = { 0, 500, 1500, 2500, 3500, 4500, 5500, 6500 };
    for (int i = 0; i < kSnmpLines.size(); ++i) {
        // Relative to the first write, so the delay before it does not count. "write memory" may
        // come between 6400 and 6600 ms.
        const double at = times.at(i) - times.first();
        QVERIFY2(qAbs(at - offsets[i]) <= 100,
                 qPrintable(QStringLiteral("%1 at %2 ms").arg(QString::fromLatin1(kSnmpLines[i]).trimmed()).arg(at)));
    }
    QVERIFY(r.statusAt(SnmpEnabling::startStatus()) >= t0);

    const ScriptedPrompter::Call box = r.calls(ScriptedPrompter::Kind::Information).first();
    QCOMPARE(box.title, QStringLiteral("SNMP Enabled"));
    QCOMPARE(box.parent, r.w.get());
    QCOMPARE(box.text, SnmpEnabling::enabledText());
    QCOMPARE(box.text.count(u'\n'), 5);
    const double closing = r.statusAt(QStringLiteral("SNMP enabled. Try starting SNMP monitoring again."));
    // The closing message comes 1500 ms after "write memory", at 6500 + 1500 = 8000 ms. The box is
    // due at the same moment but gets 50 ms more tolerance.
    QVERIFY2(qAbs(closing - times.first() - 8000) <= 100, qPrintable(QString::number(closing - times.first())));
    QVERIFY2(qAbs(box.atMs - times.first() - 8000) <= 150, qPrintable(QString::number(box.atMs - times.first())));
    QVERIFY(r.calls(ScriptedPrompter::Kind::Warning).isEmpty());

    // Each community reached the console once; the switch echoed both back, and neither
    // stands in the terminal, the saved text or the recording.
    QTest::qWait(SessionEngine::HoldBackFlushMs + 100);
    for (const char *community : { "harbor", "lantern" }) {
        QCOMPARE(r.sw.received().count(community), 1);
        // Gives the checks below their meaning: had the switch never echoed the community, its
        // absence from the terminal would show nothing about masking.
        QVERIFY(r.sw.sent().contains(community));
    }
    const QString shown = r.terminalText();
    QVERIFY2(!shown.contains(QLatin1String("harbor")) && !shown.contains(QLatin1String("lantern")),
             qPrintable(shown));
    // The masked line must be there as well, since an empty terminal would also contain neither
    // community.
    QVERIFY(shown.contains(QLatin1String("snmp-server community ******** RO")));
    const QTemporaryDir dir;
    const QByteArray saved = r.savedSessionText(dir);
    QVERIFY(saved.contains("snmp-server community ******** RW"));
    QVERIFY(!saved.contains("harbor") && !saved.contains("lantern"));
    r.serial()->disconnect();   // closes the recording
    const QByteArray recorded = recordings();
    QVERIFY(recorded.contains("snmp-server community ******** RO"));
    QVERIFY(!recorded.contains("harbor") && !recorded.contains("lantern"));
}

void TestSnmpEnabling::cancelAndClosedPortWriteNothing()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("default"), 0.1));
    // Closed port: the warning only, before any box.
    r.offerSnmpSetup();
    // Checked without waiting, so the warning has to be recorded before the offer returns.
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Warning);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("SNMP Not Responding"));
    QCOMPARE(r.prompter.lastCall().text, SnmpEnabling::notConnectedText());

    QVERIFY(r.connectAndSettle("Switch>"));
    // Taken after the prompt has settled, so that the traffic of connecting does not count as a
    // write of the offer.
    const QByteArray before = r.sw.received();
    // Drops the closed-port warning, so that the single call expected below is the cancelled box.
    r.prompter.clear();
    r.prompter.answerCancel();
    r.offerSnmpSetup();
    // At a scale of 0.1 the whole sequence would be over after 800 ms, so a write started despite
    // Cancel would be seen.
    QTest::qWait(1000);
    QCOMPARE(r.prompter.calls().size(), 1);
    QCOMPARE(r.prompter.lastCall().kind, ScriptedPrompter::Kind::Box);
    QCOMPARE(r.sw.received(), before);
    QCOMPARE(r.statusCount(SnmpEnabling::startStatus()), 0);
}

// Each row names the rejected line and the reply to it, both of which the warning must quote.
void TestSnmpEnabling::rejectedLineIsReported_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QByteArray>("extra");   // scenario keys, as JSON members
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");
    // Here a single configuration line fails halfway; the sequence goes on and the error is
    // reported at its end.
    QTest::newRow("traps refused") << QStringLiteral("default")
                                   << QByteArray("\"config_reject\": [\"snmp-server enable traps\"]")
                                   << QByteArray("Switch>") << 0.1
                                   << QStringLiteral("snmp-server enable traps")
                                   << QStringLiteral("% Invalid input detected at '^' marker.");
    // Full scale: the three login answers to "enable" take longer than a scaled step.
    QTest::newRow("enable refuses the login answer")
        << QStringLiteral("enable-secret") << QByteArray("\"description\": \"as enable-secret\"")
        << QByteArray("Switch>") << 1.0 << QStringLiteral("enable")
        << QStringLiteral("% Bad secrets");
}

void TestSnmpEnabling::rejectedLineIsReported()
{
    QFETCH(QString, base);
    QFETCH(QByteArray, extra);
    QFETCH(QByteArray, prompt);
    QFETCH(double, scale);
    QFETCH(QString, line);
    QFETCH(QString, reply);
    // Declared before the rig, so the scenario made in this directory outlives the switch that
    // uses it.
    const QTemporaryDir dir;
    EnablingRig r;
    // The column holds bare members, and the braces make them an object, as in {"config_reject":
    // [...]}, for ownScenario to combine with the base.
    const QJsonObject keys = QJsonDocument::fromJson("{" + extra + "}").object();
    QVERIFY(r.start(kestrune::testkit::ownScenario(dir, base, keys), scale));
    // Deliberately a wrong password: in the enable-secret row it is the answer to "enable", which
    // the switch then refuses.
    r.setCredentials(QStringLiteral("admin"), QStringLiteral("Not-The-Secret-1"), QString());
    QVERIFY(r.connectAndSettle(prompt));
    r.prompter.answerButton(QStringLiteral("Enable SNMP"));
    r.offerSnmpSetup();
    // The sequence length at the row's scale plus three seconds: 3800 ms at 0.1 and 11000 ms at
    // 1.0.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Warning).size(), 1,
                              int(8000 * scale) + 3000);
    const ScriptedPrompter::Call warning = r.calls(ScriptedPrompter::Kind::Warning).first();
    QCOMPARE(warning.title, QStringLiteral("Switch Reported an Error"));
    // The two-argument arg() fills both places in one pass, so a percent sign in the switch's
    // reply is not taken for a place marker.
    QCOMPARE(warning.text,
             QStringLiteral("The switch rejected a line of this sequence:\n\n  %1\n  %2\n\n"
                            "The other lines were sent. Check the terminal.")
                 .arg(line, reply));
    QCOMPARE(r.w->statusBar()->currentMessage(),
             QStringLiteral("Sequence ended with errors \u2014 see the terminal."));
    // The warning replaces the success box and the success message; neither may come as well.
    QVERIFY(r.calls(ScriptedPrompter::Kind::Information).isEmpty());
    QCOMPARE(r.statusCount(QStringLiteral("SNMP enabled. Try starting SNMP monitoring again.")), 0);
    QVERIFY(r.sw.received().contains("write memory\r"));   // the other lines were sent
}

// At a scale of 0.1 the sequence lasts about 800 ms, and the refused requests have to fall within
// that time.
void TestSnmpEnabling::oneSequenceAtATime()
{
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("default"), 0.1));
    QVERIFY(r.connectAndSettle("Switch>"));
    r.prompter.answerButton(QStringLiteral("Enable SNMP"));
    r.offerSnmpSetup();
    // Waits for a line from the middle of the sequence, so that the requests below really meet a
    // running one.
    QVERIFY(r.sw.waitForReceived("configure terminal\r", 2000));

    // While it runs: neither asks nor writes anything, both say why.
    const QByteArray before = r.sw.received();
    // Includes the SNMP offer already asked. The count must stay the same while busy and grow by
    // one afterwards.
    const int boxes = r.prompter.count(ScriptedPrompter::Kind::Box);
    r.offerNetconfSetup();
    QCOMPARE(r.w->statusBar()->currentMessage(), TimelineRunner::busyText());
    emit r.child<SwitchPanelWidget>()->refreshRequested();
    QCOMPARE(r.w->statusBar()->currentMessage(), TimelineRunner::busyText());
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::Box), boxes);
    QTest::qWait(50);
    // The running sequence keeps writing, so the received bytes may grow. Only the part after the
    // snapshot is searched for the refresh command.
    QVERIFY(r.sw.received().startsWith(before));
    QVERIFY(!r.sw.received().mid(before.size()).contains("show version"));

    // Typed lines are never refused.
    auto *input = r.child<QLineEdit>("commandInput");
    // A line starting with '!' is a comment to the switch, so typing it in between changes nothing
    // in the configuration.
    input->setText(QStringLiteral("! typed meanwhile"));
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(r.sw.waitForReceived("! typed meanwhile\r", 1000));

    // The closing box marks the end of the sequence; before it, the two requests would be refused
    // again.
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Information).size(), 1, 3000);
    // Afterwards both go ahead.
    r.prompter.answerCancel();
    // Answered with Cancel, so the offer is shown but starts no sequence that would keep the
    // refresh below from going ahead.
    r.offerNetconfSetup();
    QCOMPARE(r.prompter.count(ScriptedPrompter::Kind::Box), boxes + 1);
    QCOMPARE(r.prompter.lastCall().title, QStringLiteral("NETCONF Not Responding"));
    emit r.child<SwitchPanelWidget>()->refreshRequested();
    QVERIFY(r.sw.waitForReceived("show version\r", 1000));
    QCOMPARE(r.w->statusBar()->currentMessage(), QStringLiteral("Refreshing switch information..."));
}

// A question mark asks the switch's command line for help instead of standing for itself, and the
// second row holds a letter outside ASCII.
void TestSnmpEnabling::communitiesTheSwitchWouldMisread_data()
{
    QTest::addColumn<QString>("community");
    QTest::newRow("question mark") << QStringLiteral("ab?c");
    QTest::newRow("outside ASCII") << QStringLiteral("h\u00e5rbor");
}

void TestSnmpEnabling::communitiesTheSwitchWouldMisread()
{
    QFETCH(QString, community);
    using PS = ProvisioningSettings;
    EnablingRig r;
    QVERIFY(r.start(QStringLiteral("default"), 0.1));
    QVERIFY(r.connectAndSettle("Switch>"));
    // Only the read-only community is given the bad value; the account name is the default one, so
    // the warning can come from nothing else set here.
    PS::Edit edit;
    edit.accountName = QString::fromLatin1(PS::kDefaultAccountName);
    edit.secrets[PS::ReadOnlyCommunity] = community;
    // Empty until the callback runs, which tells "not answered yet" from an answer of false. The
    // callback writes to this local, so the test waits for it before going on.
    std::optional<bool> stored;
    r.child<PS>("provisioningSettings")->save(edit, r.w.get(), [&](bool ok) { stored = ok; });
    QTRY_VERIFY(stored.has_value());

    const QByteArray before = r.sw.received();
    // The offer is accepted, so it is the refused value and not a Cancel that keeps the sequence
    // from starting.
    r.prompter.answerButton(QStringLiteral("Enable SNMP"));
    r.offerSnmpSetup();
    QTRY_COMPARE_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Warning).size(), 1, 3000);
    const ScriptedPrompter::Call warning = r.calls(ScriptedPrompter::Kind::Warning).first();
    QCOMPARE(warning.title, QStringLiteral("Invalid Value"));
    // Built by ConfigValue itself, so this checks which field, value and rule are reported and
    // leaves the wording to that function.
    QCOMPARE(warning.text,
             ConfigValue::invalidValueText(QStringLiteral("read-only community"), community,
                                           ConfigValue::Field::OneWord));
    // Longer than the whole sequence at this scale, so even a late write would show up in the
    // comparison.
    QTest::qWait(1000);
    QCOMPARE(r.sw.received(), before);   // not even the leading line end
    QCOMPARE(r.statusCount(SnmpEnabling::startStatus()), 0);
}

// The offer (here its not-connected form) left open for 20 s in front of a silent agent: the
// client keeps re-sending and timing out behind it, and when the agent answers again before
// the box is closed, the tab shows it.
void TestSnmpEnabling::pollingGoesOnWhileTheOfferIsOpen()
{
    EnablingRig r;
    QVERIFY(r.start(QString()));
    ScriptedSnmpAgent agent;
    QVERIFY2(agent.start(), qPrintable(agent.error()));
    // A dropped request is still recorded by the agent, which is how the re-sends are counted at
    // the end.
    QVERIFY(agent.setDefault(QStringLiteral("drop")));
    SnmpMonitorTab *tab = r.snmpTab();
    QTRY_VERIFY(tab->findChild<QPushButton *>(QStringLiteral("connectButton"))->isEnabled());
    tab->setHost(ScriptedSnmpAgent::host());
    tab->findChild<QSpinBox *>(QStringLiteral("portSpin"))->setValue(agent.port());

    // The tab's messages with their moments; the first time-out seen while the box is open
    // brings the agent back.
    QList<StampedStatus> messages;
    bool agentBack = false;
    // A box still open has its closing time equal to its opening time; closing it moves the former
    // on. Before the offer there is no warning, so the result is false then too.
    auto boxOpen = [&r] {
        const QList<ScriptedPrompter::Call> boxes = r.calls(ScriptedPrompter::Kind::Warning);
        return boxes.size() == 1 && boxes.first().closedAtMs == boxes.first().atMs;
    };
    QObject::connect(tab, &SnmpMonitorTab::statusMessage, tab, [&](const QString &text) {
        messages.append({ monotonicMs(), text });
        // The agent comes back on the first time-out seen while the box is open. Time-outs before
        // the offer must not bring it back, or the offer might never come.
        if (!agentBack && boxOpen() && text == QLatin1String("SNMP Error: Request timed out")) {
            agentBack = true;
            // A failed QVERIFY returns from this lambda alone, but the test is still marked as
            // failed.
            QVERIFY(agent.setDefault(QStringLiteral("answer")));
        }
    });

    // The agent stamps datagrams with wall-clock time, the prompter with monotonic time. With a
    // wall clock of 1005000 and a monotonic clock of 5000 the offset is 1000000, so a datagram
    // stamped 1012000 falls at 12000 on the box's scale.
    const double epochOffset = double(QDateTime::currentMSecsSinceEpoch()) - monotonicMs();
    // Set before monitoring starts, so that the coming offer is the one held open.
    r.prompter.holdOpen(20000);
    tab->startMonitoring();
    // boxOpen() is false before the offer as well as after it, so the number of warnings is needed
    // to tell the two apart. The limit covers the time-outs leading to the offer and the 20 s it
    // stays open.
    QTRY_VERIFY_WITH_TIMEOUT(r.calls(ScriptedPrompter::Kind::Warning).size() == 1 && !boxOpen(),
                             60000);
    // Read as soon as the box is seen closed, so that it shows what polling reached behind the box
    // and not some later success.
    const QString labelAtClose = tab->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    const ScriptedPrompter::Call box = r.calls(ScriptedPrompter::Kind::Warning).first();
    QCOMPARE(box.title, QStringLiteral("SNMP Not Responding"));
    QVERIFY(box.closedAtMs - box.atMs >= 19900);
    auto whileOpen = [&box](double t) { return t > box.atMs && t < box.closedAtMs; };

    // Requests sent again under an id the agent has seen before: re-sends.
    QSet<int> seen;
    int resent = 0;
    // Ids are noted for every datagram, also those from before the box. If id 7 was first sent
    // before the box opened and comes again while it is open, that counts as one re-send; a new id
    // does not.
    for (const ScriptedSnmpAgent::Received &got : agent.received()) {
        const int id = requestIdOf(got.datagram);
        if (whileOpen(double(got.epochMs) - epochOffset) && seen.contains(id))
            ++resent;
        seen.insert(id);
    }
    QVERIFY2(resent >= 1, "no request was sent again while the box was open");
    int timeOuts = 0;
    // The condition adds 1 for a time-out message inside the open interval and 0 for any other.
    for (const StampedStatus &m : std::as_const(messages))
        timeOuts += whileOpen(m.tMs) && m.text == QLatin1String("SNMP Error: Request timed out");
    QVERIFY2(timeOuts >= 1, "no request timed out while the box was open");
    QVERIFY(agentBack);
    // Shows that an answer arrived and was displayed while the box still stood open, so the box
    // blocked neither the client nor the tab.
    QVERIFY2(labelAtClose.startsWith(QLatin1String("Connected (")), qPrintable(labelAtClose));
    // One offer per start, whatever came after.
    QCOMPARE(r.calls(ScriptedPrompter::Kind::Warning).size(), 1);
    tab->stopMonitoring();
}

KESTRUNE_TEST_MAIN(TestSnmpEnabling)
#include "tst_snmpenabling.moc"
