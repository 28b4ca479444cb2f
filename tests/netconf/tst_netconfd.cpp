// The Configuration page against OpenSSH's sshd with netconfd behind its NETCONF subsystem:
// retrieving, editing the candidate, validating, committing, discarding and saving, and an
// edit refused by enforcing access control.

#include "netconfrig.h"

#include "testmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

using namespace netconftest;

namespace {

// The two texts share no substring that matters: neither contains the other, so a contains() check
// for one can't be satisfied by the other.
const QString kEditFirst = QStringLiteral("edited by kestrune");
const QString kEditSecond = QStringLiteral("second edit");

// The description goes into the XML unescaped, so pass plain text without markup characters such
// as < or &.
QString interfaceEdit(const QString &description)
{
    return QStringLiteral("<!-- eth0 -->\n<config xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n"
                          "  <interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">\n"
                          "    <interface><name>eth0</name><description>%1</description></interface>\n"
                          "  </interfaces>\n</config>").arg(description);
}

// The data element of a reply as the page shows it; envelopes differ in their message-id.
QString dataPart(const QString &shown)
{
    // The opening tag is matched without its closing bracket, so attributes on it do no harm. With
    // "<data" at 40 and the last "</data>" at 300, mid() takes 260 characters and leaves the
    // closing tag out. A missing tag gives -1, and either case returns an empty string, which
    // callers must check for before comparing.
    const qsizetype from = shown.indexOf(QLatin1String("<data"));
    const qsizetype to = shown.lastIndexOf(QLatin1String("</data>"));
    return from < 0 || to < from ? QString() : shown.mid(from, to - from);
}

struct NetconfdRig : Rig
{
    NetconfdRig() : Rig(NetconfPeer::Server::Netconfd) {}

    QLabel *status() const { return tab->findChild<QLabel *>(QStringLiteral("configStatusLabel")); }

    bool connectAndSettle()
    {
        useKey();
        connect();
        // Wait for the four requests that follow the hello, so their notices are done.
        return QTest::qWaitFor([this] {
            // Both conditions are needed: the id can appear in the log with the request itself,
            // while five received messages account for the hello and four replies.
            return log().contains(QLatin1String("message-id=\"4\""))
                && log().count(QLatin1String("[RECV]")) >= 5;
        }, kWaitMs);
    }

    // Clicks a button (answering Yes to its question) and waits for its RPC's notice.
    QString press(const char *name, bool question = false)
    {
        // The id is read before the click, because sending the RPC uses it up. Waiting for a
        // notice with this id keeps the notice of an earlier RPC from ending the wait.
        const QString id = tab->netconfSession()->peekMessageId();
        // The answer is queued first, since the click can raise the question before it returns.
        if (question)
            prompter.answer(QMessageBox::Yes);
        button(name)->click();
        const QString ok = QStringLiteral("RPC %1 completed successfully").arg(id);
        const QString error = QStringLiteral("RPC %1 error: ").arg(id);
        (void)QTest::qWaitFor([this, &ok, &error] {
            return status()->text() == ok || status()->text().startsWith(error);
        }, kWaitMs);
        return status()->text();
    }

    QString retrieve(const QString &source)
    {
        tab->findChild<QComboBox *>(QStringLiteral("configSourceCombo"))->setCurrentText(source);
        const QString before = QStringLiteral("Retrieving %1 config...").arg(source);
        button("getConfigButton")->click();
        // The label must have changed to the progress text by now. Otherwise a "Retrieved config
        // (" left by an earlier retrieval would end the wait below at once, with old content in
        // the view.
        if (status()->text() != before)
            return QString();
        (void)QTest::qWaitFor([this] { return status()->text().startsWith(QLatin1String("Retrieved config (")); },
                        kWaitMs);
        return text("configView")->toPlainText();
    }
};

} // namespace

class TestNetconfd : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init() before each test function, so a skip here skips that function and no
        // rig is built.
        if (!NetconfPeer::canUseThrowawayAccount())
            QSKIP(qPrintable(NetconfPeer::skipReason()));
    }

    void configurationRoundTrip()
    {
        NetconfdRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
        QVERIFY2(rig.connectAndSettle(), qPrintable(rig.log() + rig.peer.log() + rig.peer.netconfdLog()));

        const QString running = rig.retrieve(QStringLiteral("running"));
        QVERIFY2(rig.status()->text().contains(QRegularExpression(QStringLiteral("^Retrieved config \\(\\d+ bytes\\)$"))),
                 qPrintable(rig.status()->text()));
        // The exact line breaks and indentation are part of the check: the view has to show the
        // reply as indented XML.
        QVERIFY2(running.contains(QLatin1String("\n      <interface>\n        <name>eth0</name>")),
                 qPrintable(running));

        rig.text("configEditor")->setPlainText(interfaceEdit(kEditFirst));
        // Peeking doesn't consume the id, so press() reads the same one as long as nothing is sent
        // in between.
        QString id = rig.tab->netconfSession()->peekMessageId();
        QCOMPARE(rig.press("applyEditButton"), QStringLiteral("RPC %1 completed successfully").arg(id));
        // netconfd 2.13 answers ok to a commit that follows a validate of the candidate but
        // leaves running as it was, so the validate comes after the commit here.
        id = rig.tab->netconfSession()->peekMessageId();
        QCOMPARE(rig.press("commitButton", true), QStringLiteral("RPC %1 completed successfully").arg(id));
        QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("NETCONF Commit"));
        const QString committed = rig.retrieve(QStringLiteral("running"));
        QVERIFY2(committed.contains(QLatin1String("<description>") + kEditFirst), qPrintable(committed));
        id = rig.tab->netconfSession()->peekMessageId();
        QCOMPARE(rig.press("validateButton"), QStringLiteral("RPC %1 completed successfully").arg(id));

        // Discard after another edit: the candidate is the running configuration again.
        rig.text("configEditor")->setPlainText(interfaceEdit(kEditSecond));
        QVERIFY(rig.press("applyEditButton").endsWith(QLatin1String("completed successfully")));
        // Shows that the second edit really reached the candidate; without this, its absence after
        // the discard would prove nothing.
        QVERIFY(rig.retrieve(QStringLiteral("candidate")).contains(kEditSecond));
        QVERIFY(rig.press("discardButton").endsWith(QLatin1String("completed successfully")));
        const QString candidate = dataPart(rig.retrieve(QStringLiteral("candidate")));
        const QString runningNow = dataPart(rig.retrieve(QStringLiteral("running")));
        // Two failed extractions would both be empty and compare equal.
        QVERIFY(!candidate.isEmpty());
        QCOMPARE(candidate, runningNow);
        QVERIFY(!candidate.contains(kEditSecond));

        // Save: the committed edit reaches the startup file.
        QVERIFY(rig.press("copyRunStartButton", true).endsWith(QLatin1String("completed successfully")));
        QCOMPARE(rig.prompter.lastCall().title, QStringLiteral("Save Config"));
        // Reads the file itself rather than asking the server, so the save is confirmed on disk.
        QFile startup(rig.peer.startupFile());
        QVERIFY(startup.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(startup.readAll()).contains(kEditFirst));
    }

    void enforcedAccessControlRefusesTheEdit()
    {
        NetconfdRig rig;
        // Set before start(), so the session is subject to access control from its first request.
        // The edit is the same one that succeeds in the round trip.
        rig.peer.setNetconfdSuperuser(false);
        QVERIFY2(rig.start(), qPrintable(rig.peer.error()));
        QVERIFY2(rig.connectAndSettle(), qPrintable(rig.log() + rig.peer.netconfdLog()));
        rig.text("configEditor")->setPlainText(interfaceEdit(kEditFirst));
        const QString id = rig.tab->netconfSession()->peekMessageId();
        const QString shown = rig.press("applyEditButton");
        const QString prefix = QStringLiteral("RPC %1 error: ").arg(id);
        // The size check requires some error text after the prefix: "RPC 5 error: " alone would
        // fail.
        QVERIFY2(shown.startsWith(prefix) && shown.size() > prefix.size(), qPrintable(shown));
        QVERIFY(rig.log().contains(QStringLiteral("[ERROR] ") + shown));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output is included below, after the
// full definition it depends on.
KESTRUNE_TEST_MAIN(TestNetconfd)
#include "tst_netconfd.moc"
