// The NETCONF client's pieces without a process or a screen: framing, the ssh command line
// and its diagnosis, RPC texts and fragments, reply envelope, dispatch decisions and the
// system-information parsers.

#include "netconf/netconfdispatch.h"
#include "netconf/netconfframer.h"
#include "netconf/netconfmessages.h"
#include "netconf/netconfrpc.h"
#include "netconf/netconfsession.h"
#include "netconf/netconfssh.h"
#include "netconf/netconfsysteminfo.h"
#include "testmain.h"

#include <QTest>

using namespace netconf;

namespace {

// Takes messages out of the framer until it answers something other than Message, so after one
// append it can return none, one or several. The answer that ended the loop goes to *last, which
// is how framingOverflow tells NeedMore from Overflow; callers that don't care leave the pointer
// out.
QStringList drain(NetconfFramer &f, NetconfFramer::Next *last = nullptr)
{
    QStringList out;
    QString m;
    NetconfFramer::Next n;
    while ((n = f.next(&m)) == NetconfFramer::Next::Message)
        out << m;
    if (last)
        *last = n;
    return out;
}

// Wraps a body in a base 1.0 rpc-reply carrying the given message-id. Both values go through one
// arg() call, which fills the places in a single pass, so a "%1" inside the body would stay as it
// is.
QString reply(const QString &id, const QString &inner)
{
    return QStringLiteral("<rpc-reply xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\" "
                          "message-id=\"%1\">%2</rpc-reply>").arg(id, inner);
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot named with _data fills the
// table for the slot of the same name, which then runs once per row and gets the columns through
// QFETCH by name and type. The slots share no members, so a row or a test can be added or dropped
// without touching the others.
class TestNetconfCore : public QObject
{
    Q_OBJECT
private slots:
    void framing_data();
    void framing();
    void framingSplitUtf8();
    void framingOverflow();
    void framingLargeReplyScannedOnce();

    void sshTargetCheck_data();
    void sshTargetCheck();
    void sshCommand_data();
    void sshCommand();
    void connectingLine_data();
    void connectingLine();
    void diagnosis_data();
    void diagnosis();

    void envelopes();
    void interfaceFragment_data();
    void interfaceFragment();
    void oneLeafFragments();
    void igmpFragments();
    void expandName_data();
    void expandName();

    void serverHello_data();
    void serverHello();
    void replyEnvelope_data();
    void replyEnvelope();
    void replyEnvelopeInPieces();
    void notices();
    void pendingIdsOrder();
    void contentKind_data();
    void contentKind();
    void formatXmlIndents();

    void uptime_data();
    void uptime();
    void hardware_data();
    void hardware();
    void systemConfig();
    void logCut();
};

// A row lists the raw reads in order. Entry i of messages is what must come out after read i and
// before the next one, so a message that comes out too early or too late fails even when the total
// is right. An empty entry means that the read completes nothing.
void TestNetconfCore::framing_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QStringList>("messages"); // after each read, joined by "|"
    QTest::addColumn<QByteArray>("pending");   // after the last read

    // The first read ends four bytes into the six-byte marker "]]>]]>", so nothing may come out
    // until "]>" arrives.
    QTest::newRow("split marker")
        << QByteArrayList{ "<a/>]]>]", "]>" } << QStringList{ "", "<a/>" } << QByteArray();
    // The line feed after the first marker is not part of the second message, and "tail", which
    // has no marker yet, has to stay in the buffer.
    QTest::newRow("hello and reply in one read")
        << QByteArrayList{ "<hello/>]]>]]>\n<rpc-reply/>]]>]]>tail" }
        << QStringList{ "<hello/>|<rpc-reply/>" } << QByteArray("tail");
    // The unfinished "<r3" is kept across the reads and joined with "/>" from the next one, after
    // two messages have already been taken off the front of the buffer.
    QTest::newRow("two replies, then the tail completed")
        << QByteArrayList{ "<r1/>]]>]]><r2/>]]>]]><r3", "/>]]>]]>" }
        << QStringList{ "<r1/>|<r2/>", "<r3/>" } << QByteArray();
    // The first message is shorter than what follows it in the buffer, the others longer.
    QTest::newRow("marker split after each message")
        << QByteArrayList{ "<r1/>]]>]]><r2 a=\"1\"/>]]", ">]]>  <r3/>]]>", "]]>" }
        << QStringList{ "<r1/>", "<r2 a=\"1\"/>", "<r3/>" } << QByteArray();
    // The text before the first marker is two blanks and a line feed, before the second a line
    // feed, a blank and a tab. Both are dropped rather than returned as empty messages, which
    // would show up here as extra "|" signs.
    QTest::newRow("whitespace between markers is no message")
        << QByteArrayList{ "  \n]]>]]>\n \t]]>]]><x/>]]>]]>" } << QStringList{ "<x/>" }
        << QByteArray();
    // The marker is finished only by the sixth read, so the five reads before it must give
    // nothing. A search that resumes at the end of the old data without stepping back would miss
    // the marker here.
    QTest::newRow("marker one byte at a time")
        << QByteArrayList{ "<m/>]", "]", ">", "]", "]", ">" }
        << QStringList{ "", "", "", "", "", "<m/>" } << QByteArray();
    // The text holds "]]>]]" followed by "]" instead of ">", so five marker bytes match and the
    // sixth does not. The framer has to go on and find the real marker after </t>.
    QTest::newRow("near-marker text inside a message")
        << QByteArrayList{ "<t>]]>]]]></t>]]>]]>" } << QStringList{ "<t>]]>]]]></t>" }
        << QByteArray();
}

void TestNetconfCore::framing()
{
    // The whole row is run twice with a fresh framer, once asking for the text only and once for
    // text and bytes, because both ways must cut the stream at the same places.
    QFETCH(QByteArrayList, reads);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, pending);
    // The session takes the bytes too, and the framer may then hand its buffer over.
    for (const bool withBytes : { false, true }) {
        NetconfFramer f;
        for (int i = 0; i < reads.size(); ++i) {
            f.append(reads.at(i));
            QStringList got;
            QString m;
            QByteArray bytes;
            // Emptying the framer after every read is part of the check: messages left inside
            // would be counted for the next read instead.
            while (f.next(&m, withBytes ? &bytes : nullptr) == NetconfFramer::Next::Message) {
                got << m;
                if (withBytes)
                    QCOMPARE(QString::fromUtf8(bytes), m);
            }
            // value(i) gives an empty string when the list is shorter than the reads, so a row
            // with too few entries expects silence from the remaining reads.
            QCOMPARE(got.join(QLatin1Char('|')), messages.value(i));
        }
        // What is left over is compared once, after the last read, as the pending column says.
        QCOMPARE(f.pending(), pending);
    }
}

// A read may end inside a character, so the framer can only decode once the message is complete.
// Decoding read by read would turn the two halves of ö into replacement characters.
void TestNetconfCore::framingSplitUtf8()
{
    const QByteArray text = QStringLiteral("<d>Drövane ✓</d>").toUtf8();
    // The first five bytes are "<d>Dr" and ö is C3 B6, so C3 stands at index 5 and cut is 6: the
    // first read ends with C3 and the second begins with B6.
    const qsizetype cut = text.indexOf("\xc3") + 1; // inside the two bytes of ö
    NetconfFramer f;
    f.append(text.left(cut));
    QVERIFY(drain(f).isEmpty());
    f.append(text.mid(cut) + "]]>]]>");
    QCOMPARE(drain(f), QStringList{ QStringLiteral("<d>Drövane ✓</d>") });

    // Bytes that are no UTF-8 reach the envelope reader as the text shows them.
    f.append("<rpc-reply message-id=\"\xff\"><ok/></rpc-reply>]]>]]>");
    // The lone byte FF is not valid UTF-8, so the text shows U+FFFD in its place.
    QString m;
    QByteArray bytes;
    QCOMPARE(f.next(&m, &bytes), NetconfFramer::Next::Message);
    // The bytes handed out are those of the decoded text, EF BF BD where FF came in, and not the
    // raw input. That keeps the log text and the envelope reader in step and lets the reply still
    // be read, with U+FFFD as its message-id.
    QCOMPARE(bytes, m.toUtf8());
    QCOMPARE(readReplyEnvelope(bytes).messageId, QString(QChar::ReplacementCharacter));
    QVERIFY(readReplyEnvelope(bytes).ok);
}

// Input without a marker must not grow the buffer for ever. 64 reads of 1 MiB, 67108864 bytes
// together, are still answered with NeedMore; one byte more gives Overflow, so the limit itself is
// allowed.
void TestNetconfCore::framingOverflow()
{
    NetconfFramer f;
    const QByteArray mib(1024 * 1024, 'x');
    NetconfFramer::Next last;
    for (int i = 0; i < 64; ++i) {
        // The same array is appended on each turn, and drain is called only for the state it
        // stores in last; no message can come out of a run of x.
        f.append(mib);
        drain(f, &last);
        QCOMPARE(last, NetconfFramer::Next::NeedMore);
    }
    f.append("y");
    drain(f, &last);
    QCOMPARE(last, NetconfFramer::Next::Overflow);

    // A message just under the cap still comes out whole.
    NetconfFramer g;
    // The six bytes taken off leave room for the marker, so body and marker together fill the
    // buffer to exactly kMaxPending. The marker has to be found before the size is judged an
    // overflow.
    g.append(QByteArray(NetconfFramer::kMaxPending - 6, 'z'));
    g.append("]]>]]>");
    QString m;
    QCOMPARE(g.next(&m), NetconfFramer::Next::Message);
    QCOMPARE(m.size(), NetconfFramer::kMaxPending - 6);
}

void TestNetconfCore::framingLargeReplyScannedOnce()
{
    // 5 MB in 16 KiB reads: a search from the start each time would take quadratic time;
    // this guards the result, the benchmark shows the speed.
    QByteArray big = "<rpc-reply><data>";
    // Each filler element is 12 bytes and holds the first five bytes of a marker, which makes more
    // than 400,000 false starts for the search to get past.
    while (big.size() < 5 * 1000 * 1000)
        big += "<x>]]>]]</x>";
    big += "</data></rpc-reply>]]>]]>";
    NetconfFramer f;
    QStringList got;
    // The text is 5,000,034 bytes long, so it arrives in 306 reads, the last one shorter than the
    // rest. mid() stops at the end of the array by itself.
    for (qsizetype at = 0; at < big.size(); at += 16384) {
        f.append(big.mid(at, 16384));
        got << drain(f);
    }
    // One message means that no false start was taken for a marker. All of the text is ASCII, so
    // the size in characters equals the size in bytes, less the six of the marker.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().size(), big.size() - 6);
    QCOMPARE(f.pendingSize(), 0);
}

// An empty refusal means that the target is accepted. The wording is compared in full, so a
// changed message in checkSshTarget has to be changed here too.
void TestNetconfCore::sshTargetCheck_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal");
    const QString hostText = QStringLiteral("The switch address must not start with '-' or "
                                            "contain spaces or control characters.");
    const QString userText = QStringLiteral("The username must not start with '-' or contain "
                                            "spaces or control characters.");
    QTest::newRow("plain") << "192.168.1.1" << "drovane-1" << QString();
    // Only a leading '-' is refused; dashes inside a name and the colons of an IPv6 address pass.
    QTest::newRow("ipv6 and dashes inside") << "fe80::1" << "a-b" << QString();
    // ssh would take an argument that begins with '-' for an option, and ProxyCommand is one that
    // makes it run a command on the local machine.
    QTest::newRow("option host") << "-oProxyCommand=touch /tmp/x" << "admin" << hostText;
    // The blank stands inside the host here and at the end in the tab row below, so checking only
    // the first character would not be enough.
    QTest::newRow("blank in host") << "10.0.0.1 -p" << "admin" << hostText;
    QTest::newRow("tab in host") << "10.0.0.1\t" << "admin" << hostText;
    QTest::newRow("line feed in host") << "a\nb" << "admin" << hostText;
    QTest::newRow("option user") << "10.0.0.1" << "-lroot" << userText;
    QTest::newRow("blank in user") << "10.0.0.1" << "a b" << userText;
    QTest::newRow("escape in user") << "10.0.0.1" << "a\x1b" << userText;
}

void TestNetconfCore::sshTargetCheck()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    // The port is fixed and the password empty, since the rows vary only the host and the user.
    SshTarget t{ host, 830, user, QString() };
    QCOMPARE(checkSshTarget(t), refusal);
}

// The sshpass column says whether that program is available. A password and sshpass together give
// a run through sshpass; a password alone gives plain ssh with a warning; no password gives a key
// login whether sshpass is there or not.
void TestNetconfCore::sshCommand_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sshpass");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("batchMode");
    QTest::addColumn<bool>("warning");
    QTest::newRow("key login") << "" << true << "ssh" << true << false;
    QTest::newRow("password through sshpass") << "s3cr&t pass" << true << "sshpass" << false << false;
    // BatchMode must be off in this row: with it ssh would not ask for a password at all, and
    // without sshpass nothing else can supply one.
    QTest::newRow("password without sshpass") << "s3cr&t pass" << false << "ssh" << false << true;
    QTest::newRow("key login, no sshpass") << "" << false << "ssh" << true << false;
}

void TestNetconfCore::sshCommand()
{
    QFETCH(QString, password);
    QFETCH(bool, sshpass);
    QFETCH(QString, program);
    QFETCH(bool, batchMode);
    QFETCH(bool, warning);
    // The last argument, 7, is the number of the file descriptor from which sshpass is to read the
    // password. It comes back as "-d 7" in the expected arguments.
    const SshCommand c = buildSshCommand({ QStringLiteral("10.1.2.3"), 2830,
                                           QStringLiteral("drovane-1"), password },
                                         sshpass, 7);
    QCOMPARE(c.program, program);
    // The flag must agree with the program chosen, as the expected list below is built from it.
    QCOMPARE(c.usesSshpass, program == QLatin1String("sshpass"));
    QCOMPARE(c.warning.isEmpty(), !warning);
    QStringList expected;
    // sshpass takes its own options first and then the command to run, so "ssh" becomes an
    // argument and the ssh options follow it.
    if (c.usesSshpass)
        expected << "-d" << "7" << "ssh";
    // The '+' adds the older algorithms to ssh's defaults instead of replacing them, so newer
    // switches still get the better ones. accept-new stores the key of an unknown host but still
    // refuses a changed one, which is what the host key rows of diagnosis_data deal with.
    expected << "-o" << "StrictHostKeyChecking=accept-new"
             << "-o" << "KexAlgorithms=+diffie-hellman-group14-sha1,diffie-hellman-group-exchange-sha256"
             << "-o" << "HostKeyAlgorithms=+ssh-rsa"
             << "-o" << "PubkeyAcceptedAlgorithms=+ssh-rsa"
             << "-o" << "Ciphers=+aes128-cbc,aes256-cbc"
             << "-o" << "ConnectTimeout=10";
    if (batchMode)
        expected << "-o" << "BatchMode=yes";
    // The order matters: "--" ends the options, so what follows can only be the destination.
    // Because of -s the last word names a subsystem and not a remote command.
    expected << "-p" << "2830" << "-s" << "--" << "drovane-1@10.1.2.3" << "netconf";
    QCOMPARE(c.arguments, expected);
    // The log line starts with the program that is really run and must carry neither the password
    // nor an SSHPASS= setting.
    const QString line = commandLogLine(c);
    QVERIFY(line.startsWith(QStringLiteral("Command: ") + program + QLatin1Char(' ')));
    if (!password.isEmpty())
        QVERIFY2(!line.contains(password) && !line.contains(QLatin1String("SSHPASS=")),
                 qPrintable(line));
}

// The hosts and users look like QString::arg places. Filling them one call after another would go
// wrong: with "%1:%2 as %3", host "%2" gives "%2:%2 as %3", and the port would then replace both.
void TestNetconfCore::connectingLine_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::newRow("placeholders") << "%2" << "%1";
    QTest::newRow("percent pair") << "%%" << "%%1";
    QTest::newRow("host holds the user's number") << "%3" << "%2x";
}

// The expected line is put together with plain +, so it cannot suffer from the replacement it
// checks for. For the first row it is "Connecting to %2:2830 as %1...".
void TestNetconfCore::connectingLine()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QCOMPARE(NetconfSession::connectingText({ host, 2830, user, QString() }),
             QStringLiteral("Connecting to ") + host + QStringLiteral(":2830 as ") + user
                 + QStringLiteral("..."));
}

// One row for each outcome of diagnoseSshExit: the error for the page, the shorter status text,
// and whether setup help is offered. In these rows the offer goes with a refused connection and
// with the unrecognised case, and both leave the status text empty.
void TestNetconfCore::diagnosis_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrText");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("offer");
    const QString auth = QStringLiteral("Authentication failed - check username and password.");
    const QString authStatus = QStringLiteral("NETCONF authentication failed - check credentials");
    // sshpass reports a wrong password with exit code 5, and stderr is empty here, so the code
    // alone has to decide.
    QTest::newRow("sshpass refused password") << 5 << "" << 830 << auth << authStatus << false;
    // 255 is the code ssh uses for its own errors of every kind, so from here on the stderr text
    // has to tell them apart.
    QTest::newRow("key refused") << 255 << "drovane-1@10.0.0.9: Permission denied (publickey)."
                                 << 830 << auth << authStatus << false;
    // ssh stores a host on a port other than 22 as [host]:port, so the ssh-keygen hint needs that
    // form. It is quoted because a shell could read the brackets as a pattern.
    QTest::newRow("host key changed")
        << 255 << "@@@ WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED! @@@\nHost key verification failed."
        << 2830
        << "Host key verification failed - the switch's SSH key has changed.\n"
           "If that is expected: ssh-keygen -R \"[10.0.0.9]:2830\""
        << "NETCONF: host key mismatch" << false;
    // On port 22 the stored name is the bare address. The odd capitals check that the text is
    // matched without regard to case.
    QTest::newRow("host key changed, port 22")
        << 255 << "host key verification FAILED." << 22
        << "Host key verification failed - the switch's SSH key has changed.\n"
           "If that is expected: ssh-keygen -R 10.0.0.9"
        << "NETCONF: host key mismatch" << false;
    QTest::newRow("refused names the port")
        << 255 << "ssh: connect to host 10.0.0.9 port 22: Connection refused" << 22
        << "Connection refused on port 22.\nNETCONF-YANG may not be enabled on the switch."
        << "" << true;
    const QString reach = QStringLiteral("Cannot reach switch. Check:\n  - Switch management IP is "
                                         "configured\n  - Network connectivity to the switch\n  - "
                                         "SNMP Monitor tab shows the correct IP");
    QTest::newRow("no route") << 255 << "No route to host" << 830 << reach
                              << "NETCONF: cannot reach switch" << false;
    QTest::newRow("timed out, any case") << 255 << "connection TIMED OUT" << 830 << reach
                                         << "NETCONF: cannot reach switch" << false;
    // The message has to lead to the algorithm text and not to the general one at the end,
    // although both share the form of a failed connection.
    QTest::newRow("algorithms")
        << 255 << "Unable to negotiate: no matching key exchange method found" << 830
        << "SSH algorithm negotiation failed.\nThis may indicate an SSH version mismatch."
        << "NETCONF: SSH algorithm mismatch" << false;
    // When no known text matches, the exit code is put into the message and the user is sent to
    // the log.
    QTest::newRow("anything else")
        << 1 << "subsystem request failed on channel 0" << 830
        << "NETCONF connection failed (exit code 1).\nCheck the RPC Console log for details."
        << "" << true;
}

void TestNetconfCore::diagnosis()
{
    QFETCH(int, exitCode);
    QFETCH(QString, stderrText);
    QFETCH(int, port);
    QFETCH(QString, error);
    QFETCH(QString, status);
    QFETCH(bool, offer);
    const auto f = diagnoseSshExit(exitCode, stderrText, QStringLiteral("10.0.0.9"), port);
    // This has to come before the lines below, which reach into the result; QVERIFY leaves the
    // function when there is none.
    QVERIFY(f);
    QCOMPARE(f->errorText, error);
    QCOMPARE(f->statusText, status);
    QCOMPARE(f->offerSetup, offer);
    // Exit code 0 gives no diagnosis, whatever stderr holds. Running this with every row shows
    // that error words alone are not enough.
    QVERIFY(!diagnoseSshExit(0, stderrText, QStringLiteral("h"), port));
}

// Checks the request texts down to the line breaks and the indent, so a change of layout in the
// builders shows up here even if the XML means the same.
void TestNetconfCore::envelopes()
{
    // Placeholders inside the body are not filled.
    QCOMPARE(rpcEnvelope(QStringLiteral("7"), QStringLiteral("<x>%1 %2</x>")),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rpc message-id=\"7\" "
                            "xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">\n  <x>%1 %2</x>\n"
                            "</rpc>\n]]>]]>\n"));
    // Base 1.0 only, and the four capabilities the tab uses, each once.
    QVERIFY(clientHello().startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hello "
                                                   "xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\">")));
    QVERIFY(clientHello().endsWith(QLatin1String("</hello>\n]]>]]>\n")));
    // The end marker and its line feed are 6 + 1 = 7 characters and no XML, so they are cut off
    // before the hello goes through the parser meant for the server's one. The list is compared in
    // order, with the base capability first.
    QCOMPARE(parseServerHello(clientHello().chopped(7)).capabilities,
             (QStringList{ "urn:ietf:params:netconf:base:1.0",
                           "urn:ietf:params:netconf:capability:writable-running:1.0",
                           "urn:ietf:params:netconf:capability:candidate:1.0",
                           "urn:ietf:params:netconf:capability:validate:1.1",
                           "urn:ietf:params:netconf:capability:rollback-on-error:1.0" }));
    // The datastore name becomes an element name here, not text, so it has to be a valid one such
    // as running.
    QCOMPARE(getConfigBody(QStringLiteral("running")),
             QStringLiteral("<get-config>\n  <source>\n    <running/>\n  </source>\n</get-config>"));
    QCOMPARE(getBody(QStringLiteral("<f/>")),
             QStringLiteral("<get>\n  <filter type=\"subtree\">\n    <f/>\n  </filter>\n</get>"));
    // The arguments are source first and target second, while the XML puts the target first.
    // Swapping them would copy startup over running.
    QCOMPARE(copyConfigBody(QStringLiteral("running"), QStringLiteral("startup")),
             QStringLiteral("<copy-config>\n  <target>\n    <startup/>\n  </target>\n  <source>\n"
                            "    <running/>\n  </source>\n</copy-config>"));
    // merge keeps whatever the fragment does not mention, which is why the fragments must ask for
    // removals explicitly.
    QVERIFY(editConfigBody(QStringLiteral("candidate"), QStringLiteral("<c/>"))
                .contains(QLatin1String("<target>\n    <candidate/>\n  </target>\n  <default-"
                                        "operation>merge</default-operation>\n  <error-option>"
                                        "rollback-on-error</error-option>\n  <config>\n    <c/>\n")));
    // A VLAN name is element content: escaped.
    NetconfVlanConfig v{ 10, QStringLiteral("R&D <lab>"), false };
    QVERIFY(vlanEditXml(v).contains(QLatin1String("<id>10</id>\n      <name>R&amp;D &lt;lab&gt;</name>")));
}

// The strings in has must all occur in the fragment and those in hasNot must not. Three columns
// decide in what form an element appears: present to set it, present with the removal attributes
// to clear it, or left out to leave the switch as it is.
void TestNetconfCore::interfaceFragment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("nativeVlan");
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<QString>("stp");
    QTest::addColumn<bool>("bpdu");
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("hasNot");
    // The removal attributes come from the same function as in the fragments, so the rows do not
    // depend on their exact text.
    const QString rm = removeAttributes();
    // With an empty STP mode nothing about spanning tree is sent, and a shut access port needs no
    // removal. VLAN 20 comes from the test body, not from the row.
    QTest::newRow("access, shut")
        << "Gi1/8" << "access" << 1 << true << "" << false
        << QStringList{ "<GigabitEthernet>\n      <name>1/8</name>", "      <shutdown/>\n",
                        "<mode><access/></mode>\n        <access><vlan><vlan>20</vlan></vlan></access>",
                        "</GigabitEthernet>\n  </interface>\n</native>" }
        << QStringList{ "spanning-tree", "remove" };
    // Under merge, leaving shutdown out would keep a port shut, so the element is sent with the
    // removal attributes. The exact "<shutdown/>" must then be absent, as it would shut the port.
    QTest::newRow("no shutdown removes the element")
        << "Te1/1" << "trunk" << 30 << false << "" << false
        << QStringList{ "<TenGigabitEthernet>", "<shutdown " + rm + "/>",
                        "<mode><trunk/></mode>\n        <trunk><native><vlan>30</vlan></native></trunk>" }
        << QStringList{ "<shutdown/>", "<access>" };
    // 0 stands for no native VLAN: the trunk mode is still set, but the switchport closes right
    // after it.
    QTest::newRow("trunk with native VLAN 0")
        << "Gi2/1" << "trunk" << 0 << false << "" << false
        << QStringList{ "<mode><trunk/></mode>\n      </switchport>" } << QStringList{ "<native>" };
    // The blank at the end of "<portfast " in hasNot matches only an element with attributes, that
    // is the removal form; the plain "<portfast/>" does not contain it.
    QTest::newRow("portfast and BPDU guard")
        << "Gi1/4" << "access" << 1 << false << "portfast" << true
        << QStringList{ "<spanning-tree><portfast/></spanning-tree>\n      <spanning-tree>"
                        "<bpduguard><enable/></bpduguard></spanning-tree>" }
        << QStringList{ "<portfast " };
    // With portfast on, a guard that is off is actively removed, so one set earlier does not stay
    // behind.
    QTest::newRow("portfast on, BPDU guard off")
        << "Gi1/4" << "access" << 1 << false << "portfast" << false
        << QStringList{ "<portfast/>", "<bpduguard><enable " + rm + "/></bpduguard>" }
        << QStringList{ "<enable/>" };
    // With the mode "normal" only portfast is removed. The guard flag has no effect, even when it
    // is true, and the word bpduguard does not occur at all.
    QTest::newRow("portfast off, BPDU guard on")
        << "Gi1/4" << "access" << 1 << false << "normal" << true
        << QStringList{ "<spanning-tree><portfast " + rm + "/></spanning-tree>" }
        << QStringList{ "bpduguard" };
    // A mode other than access and trunk leaves the switchport element empty instead of sending a
    // guess.
    QTest::newRow("other mode adds nothing")
        << "Gi1/5" << "routed" << 1 << false << "" << false
        << QStringList{ "<switchport>\n      </switchport>" } << QStringList{ "<mode>" };
}

void TestNetconfCore::interfaceFragment()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(int, nativeVlan);
    QFETCH(bool, shutdown);
    QFETCH(QString, stp);
    QFETCH(bool, bpdu);
    QFETCH(QStringList, has);
    QFETCH(QStringList, hasNot);
    NetconfInterfaceConfig i;
    i.name = name;
    i.mode = mode;
    // Fixed for all rows; only the access row looks for it, as a trunk writes the native VLAN
    // instead.
    i.accessVlan = 20;
    i.nativeVlan = nativeVlan;
    i.shutdown = shutdown;
    i.stpPortMode = stp;
    i.bpduGuard = bpdu;
    i.description = QStringLiteral("R&D");
    const QString x = interfaceEditXml(i);
    // These two checks hold for every row: the namespace is on the outer element, and the
    // description is escaped, so "R&D" goes out as "R&amp;D".
    QVERIFY(x.startsWith(QStringLiteral("<native xmlns=\"") + QLatin1String(kNativeNs)));
    QVERIFY(x.contains(QLatin1String("<description>R&amp;D</description>")));
    for (const QString &s : has)
        QVERIFY2(x.contains(s), qPrintable(s + QStringLiteral("\n--- in ---\n") + x));
    for (const QString &s : hasNot)
        QVERIFY2(!x.contains(s), qPrintable(s + QStringLiteral("\n--- in ---\n") + x));
    // Every removal binds its own prefix, so the fragment is well-formed on its own.
    QCOMPARE(formatXml(x) == x, false);

    // The copy keeps all the other settings, so the name alone causes the refusal. A name that is
    // neither Gi nor Te gives an empty string, which a caller has to check before sending.
    NetconfInterfaceConfig bad = i;
    bad.name = QStringLiteral("Vlan1");
    QCOMPARE(interfaceEditXml(bad), QString());
}

// These fragments are compared whole, which proves that nothing but the interface name and the one
// setting is sent. Under merge, any further element would change the port as a side effect.
void TestNetconfCore::oneLeafFragments()
{
    const QString head = QStringLiteral("<native xmlns=\"") + QLatin1String(kNativeNs)
        + QStringLiteral("\">\n  <interface>\n    <TenGigabitEthernet>\n      <name>1/1</name>\n");
    const QString tail = QStringLiteral("    </TenGigabitEthernet>\n  </interface>\n</native>");
    QCOMPARE(interfaceShutdownXml(QStringLiteral("Te1/1"), true), head + "      <shutdown/>\n" + tail);
    QCOMPARE(interfaceShutdownXml(QStringLiteral("Te1/1"), false),
             head + "      <shutdown " + removeAttributes() + "/>\n" + tail);
    // The access mode is sent along with the VLAN number, so the port ends up in access mode even
    // if it was a trunk before.
    QCOMPARE(interfaceAccessVlanXml(QStringLiteral("Te1/1"), 30),
             head + "      <switchport>\n        <mode><access/></mode>\n        <access><vlan><vlan>30"
                    "</vlan></vlan></access>\n      </switchport>\n" + tail);
    // As with interfaceEditXml, an unsupported name gives an empty string instead of a fragment
    // without an interface.
    QCOMPARE(interfaceShutdownXml(QStringLiteral("Vlan1"), true), QString());
    QCOMPARE(interfaceAccessVlanXml(QStringLiteral("Vlan1"), 30), QString());
}

// For the whole switch, snooping is on when the element is there and off when it is removed. For
// one VLAN it is the other way round: the element is called disabled, so switching on removes it
// and switching off sets it.
void TestNetconfCore::igmpFragments()
{
    const QString rm = removeAttributes();
    QVERIFY(igmpGlobalXml(true).endsWith(QStringLiteral("<snooping xmlns=\"") + QLatin1String(kIgmpNs)
                                         + QStringLiteral("\"/></igmp></ip></native>")));
    QVERIFY(igmpGlobalXml(false).contains(QLatin1String(kIgmpNs) + QStringLiteral("\" ") + rm + "/>"));
    // Snooping on, immediate leave off and interval 0 are all expressed as removals; 0 stands for
    // no querier.
    const QString on = igmpVlanXml(10, true, false, 0);
    QVERIFY(on.contains(QStringLiteral("<id>10</id>      <disabled ") + rm + "/>"));
    QVERIFY(on.contains(QStringLiteral("<immediate-leave ") + rm + "/>"));
    QVERIFY(on.contains(QStringLiteral("<querier ") + rm + "/>"));
    // The opposite of the VLAN above: all three elements are set, with 60 as the querier interval,
    // so the word "remove" must not occur anywhere.
    const QString off = igmpVlanXml(20, false, true, 60);
    QVERIFY(off.contains(QLatin1String("<id>20</id>      <disabled/>      <immediate-leave/>"
                                       "      <querier><interval>60</interval></querier>    "
                                       "</vlan-config>  </snooping></igmp></ip></native>")));
    QVERIFY(!off.contains(QLatin1String("remove")));
}

// "keep" is what the test puts into both outputs beforehand, so the rows with false also prove
// that a refused name leaves them untouched.
void TestNetconfCore::expandName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::newRow("Gi") << "Gi1/8" << true << "GigabitEthernet" << "1/8";
    QTest::newRow("Te") << "Te1/1" << true << "TenGigabitEthernet" << "1/1";
    // The full name begins with the same "Te" as the short one. Only the whole word may be cut
    // off, or "nGigabitEthernet1/1" would be left as the number.
    QTest::newRow("full Te") << "TenGigabitEthernet1/1" << true << "TenGigabitEthernet" << "1/1";
    QTest::newRow("full Gi") << "GigabitEthernet2/16" << true << "GigabitEthernet" << "2/16";
    QTest::newRow("none") << "Vlan1" << false << "keep" << "keep";
    // A prefix without a port number is refused and does not yield an empty number.
    QTest::newRow("bare prefix") << "Gi" << false << "keep" << "keep";
}

void TestNetconfCore::expandName()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, type);
    QFETCH(QString, number);
    QString t = QStringLiteral("keep"), n = QStringLiteral("keep");
    QCOMPARE(expandInterfaceName(name, t, n), ok);
    QCOMPARE(t, type);
    QCOMPARE(n, number);
}

// The capabilities column holds only their count. The rows go from a proper hello to text that is
// no XML, and the parser must return what it could read in each case.
void TestNetconfCore::serverHello_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<int>("capabilities");
    QTest::newRow("plain")
        << "<hello xmlns=\"urn:ietf:params:xml:ns:netconf:base:1.0\"><capabilities>"
           "<capability>urn:ietf:params:netconf:base:1.0</capability><capability>x</capability>"
           "</capabilities><session-id>4242</session-id></hello>"
        << "4242" << 2;
    // Elements are known by their local name, so a server may use any prefix; the row without
    // capabilities below has no namespace at all and is read as well.
    QTest::newRow("prefixed")
        << "<nc:hello xmlns:nc=\"urn:ietf:params:xml:ns:netconf:base:1.0\"><nc:capabilities>"
           "<nc:capability>a</nc:capability></nc:capabilities><nc:session-id>7</nc:session-id>"
           "</nc:hello>"
        << "7" << 1;
    QTest::newRow("no capabilities") << "<hello><session-id>1</session-id></hello>" << "1" << 0;
    // The text ends inside the second capability. The finished first one is kept, and the session
    // id stays empty because it was never reached.
    QTest::newRow("broken after one") << "<hello><capability>a</capability><capab" << "" << 1;
    QTest::newRow("not xml") << "SSH-2.0 banner" << "" << 0;
}

void TestNetconfCore::serverHello()
{
    QFETCH(QString, text);
    QFETCH(QString, sessionId);
    QFETCH(int, capabilities);
    const ServerHello h = parseServerHello(text);
    QCOMPARE(h.sessionId, sessionId);
    QCOMPARE(h.capabilities.size(), capabilities);
}

// dataLength counts the characters of text inside data, without the markup. ok and error are
// separate columns because a reply that only carries data sets neither.
void TestNetconfCore::replyEnvelope_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("dataLength");
    QTest::newRow("ok") << reply("3", "<ok/>") << "3" << true << false << "" << 0;
    QTest::newRow("prefixed ok")
        << "<nc:rpc-reply xmlns:nc=\"urn:ietf:params:xml:ns:netconf:base:1.0\" message-id=\"9\">"
           "<nc:ok/></nc:rpc-reply>"
        << "9" << true << false << "" << 0;
    QTest::newRow("error with message")
        << reply("4", "<rpc-error><error-type>application</error-type><error-message "
                      "xml:lang=\"en\">access denied</error-message></rpc-error>")
        << "4" << false << true << "access denied" << 0;
    QTest::newRow("error without message")
        << reply("5", "<rpc-error><error-tag>x</error-tag></rpc-error>") << "5" << false << true
        << "" << 0;
    // 3 characters of "sw1" and 4 of "17.9" make 7.
    QTest::newRow("data text counted, markup dropped")
        << reply("6", "<data><native><hostname>sw1</hostname><version>17.9</version></native></data>")
        << "6" << false << false << "" << 7;
    // A line feed and two blanks before each child are 3 + 3, and the last line feed is 1, so 7
    // again although no element holds a value.
    QTest::newRow("whitespace between empty children counts")
        << reply("7", "<data>\n  <a/>\n  <b/>\n</data>") << "7" << false << false << "" << 7;
    // Only an ok directly below rpc-reply reports success. This one belongs to the data, so the
    // flag stays false and "ab" gives 2.
    QTest::newRow("ok inside data is data")
        << reply("8", "<data><x>ab</x><ok/></data>") << "8" << false << false << "" << 2;
    // The closing tag is cut off, yet the id, the ok before the data and the 3 characters read so
    // far all stay, and the broken end is not reported as an rpc-error.
    QTest::newRow("broken part way keeps what was read")
        << "<rpc-reply message-id=\"10\"><ok/><data>abc</da" << "10" << true << false << "" << 3;
    // "a&amp;b" is counted after decoding, as the 3 characters a, & and b.
    QTest::newRow("entities count as their characters")
        << reply("11", "<data>a&amp;b</data>") << "11" << false << false << "" << 3;
}

void TestNetconfCore::replyEnvelope()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QFETCH(bool, ok);
    QFETCH(bool, error);
    QFETCH(QString, message);
    QFETCH(int, dataLength);
    const ReplyEnvelope e = readReplyEnvelope(text);
    QCOMPARE(e.messageId, id);
    QCOMPARE(e.ok, ok);
    QCOMPARE(e.error, error);
    QCOMPARE(e.errorMessage, message);
    QCOMPARE(int(e.dataLength), dataLength);
}

// Reads the same large reply with several piece sizes and expects equal results, so the place
// where a piece ends must make no difference.
void TestNetconfCore::replyEnvelopeInPieces()
{
    // Non-ASCII text, names and attribute values across many pieces (a four-byte character
    // counts two), and the error after the data, are read as from one piece.
    QString data;
    // Counted with QString::size(), that is in UTF-16 units, the same unit the envelope has to use
    // for its dataLength.
    qsizetype textLength = 0;
    for (int i = 0; data.size() < 120000; ++i) {
        const QString text = QStringLiteral("Schaltschrank %1 Drövane ✓ \U0001F600").arg(i);
        data += QStringLiteral("<Schnittstelle-ä name=\"ö%1\">%2</Schnittstelle-ä>").arg(i).arg(text);
        textLength += text.size();
    }
    const QByteArray good =
        reply("21", QStringLiteral("<data>%1</data><rpc-error><error-message>Zugriff ✗ verweigert"
                                   "</error-message></rpc-error>").arg(data))
            .toUtf8();
    // Broken past the first pieces: what came before is kept, the ok after it is not seen.
    const QByteArray broken =
        reply("22", QStringLiteral("<data>%1</dta><ok/>").arg(data)).toUtf8();
    // Makes sure that the default piece size really splits the text. If kEnvelopePiece grows, the
    // data above has to grow too, or that case would check nothing.
    QVERIFY(good.size() > 2 * kEnvelopePiece);
    // Size 1 cuts every multi-byte character apart, and 7 shifts the cuts through names, values
    // and tags. 1 << 30 is larger than the text, so that run reads it in one piece for comparison.
    for (const qsizetype piece : { qsizetype(1), qsizetype(7), qsizetype(4096), kEnvelopePiece,
                                   qsizetype(1) << 30 }) {
        const ReplyEnvelope e = readReplyEnvelope(good, piece);
        QCOMPARE(e.messageId, QStringLiteral("21"));
        QVERIFY(e.error);
        QVERIFY(!e.ok);
        QCOMPARE(e.errorMessage, QStringLiteral("Zugriff ✗ verweigert"));
        QCOMPARE(e.dataLength, textLength);
        // The wrong end tag </dta> comes after all of the text, so the full length is still
        // expected, while the ok behind it must not turn the reply into a success.
        const ReplyEnvelope b = readReplyEnvelope(broken, piece);
        QCOMPARE(b.messageId, QStringLiteral("22"));
        QVERIFY(!b.ok);
        QCOMPARE(b.dataLength, textLength);
    }
}

// replyNotice turns an envelope into the texts for the log, the page and the status bar. The page
// repeats the log line for an error but has its own sentence for a success.
void TestNetconfCore::notices()
{
    ReplyEnvelope ok;
    ok.messageId = QStringLiteral("12");
    ok.ok = true;
    ReplyNotice n = replyNotice(ok);
    QCOMPARE(n.level, QStringLiteral("INFO"));
    QCOMPARE(n.logText, QStringLiteral("RPC 12: OK"));
    QCOMPARE(n.pageText, QStringLiteral("RPC 12 completed successfully"));
    QCOMPARE(n.statusText, QStringLiteral("NETCONF RPC 12 completed successfully"));
    ReplyEnvelope err;
    err.messageId = QStringLiteral("13");
    err.error = true;
    // The "%1" in the server's message has to come out unchanged in all three texts, so it must
    // not be filled by a later arg() call.
    err.errorMessage = QStringLiteral("access denied %1");
    n = replyNotice(err);
    QCOMPARE(n.level, QStringLiteral("ERROR"));
    QCOMPARE(n.logText, QStringLiteral("RPC 13 error: access denied %1"));
    QCOMPARE(n.pageText, n.logText);
    QCOMPARE(n.statusText, QStringLiteral("NETCONF RPC error: access denied %1"));
    // An envelope with neither flag set, as for a data reply, gives an empty level, which means
    // there is nothing to announce.
    QVERIFY(replyNotice(ReplyEnvelope()).level.isEmpty());
}

// Each kind of request remembers the id it waits for, and take() finds the kind for a reply and
// clears it, so a second reply with that id finds nothing.
void TestNetconfCore::pendingIdsOrder()
{
    NetconfPendingIds ids;
    // Kinds that wait for nothing must not match a reply without a message-id.
    QVERIFY(!ids.take(QString()));
    ids.remember(NetconfRequest::MulticastOper, QStringLiteral("5"));
    ids.remember(NetconfRequest::SystemConfig, QStringLiteral("5"));
    ids.remember(NetconfRequest::SystemOper, QStringLiteral("6"));
    // Ids are compared as text, so "05" is not "5", and the failed try clears nothing.
    QVERIFY(!ids.take(QStringLiteral("05")));
    // The earlier kind wins a shared id, and only it is cleared.
    QCOMPARE(ids.take(QStringLiteral("5")), std::optional(NetconfRequest::SystemConfig));
    // MulticastOper was remembered first but comes out second: the order of the kinds decides, not
    // the order of the calls.
    QCOMPARE(ids.take(QStringLiteral("5")), std::optional(NetconfRequest::MulticastOper));
    QVERIFY(!ids.take(QStringLiteral("5")));
    QCOMPARE(ids.id(NetconfRequest::SystemOper), QStringLiteral("6"));
}

void TestNetconfCore::contentKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("no data") << reply("1", "<ok/>") << int(ContentKind::None);
    // Oper status needs both the ietf-interfaces namespace and the oper-status element. The next
    // row has the element alone and counts as configuration.
    QTest::newRow("oper status")
        << reply("1", "<data><interfaces xmlns=\"urn:ietf:params:xml:ns:yang:ietf-interfaces\">"
                      "<interface><oper-status>up</oper-status></interface></interfaces></data>")
        << int(ContentKind::OperStatus);
    QTest::newRow("oper-status word without the namespace")
        << reply("1", "<data><oper-status>up</oper-status></data>") << int(ContentKind::Configuration);
    QTest::newRow("configuration") << reply("1", "<data><native/>x</data>")
                                   << int(ContentKind::Configuration);
}

void TestNetconfCore::contentKind()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    // The netconf:: is needed because this slot has the same name and would hide the function. The
    // casts let the enum be compared with the int column.
    QCOMPARE(int(netconf::contentKind(text, readReplyEnvelope(text))), kind);
}

// An element that holds only text stays on one line; children go on lines of their own with an
// indent of two blanks.
void TestNetconfCore::formatXmlIndents()
{
    QCOMPARE(formatXml(QStringLiteral("<a><b>t</b><c/></a>")),
             QStringLiteral("<a>\n  <b>t</b>\n  <c/>\n</a>"));
    // Prefixes, default namespaces and escapes come back as they were.
    QCOMPARE(formatXml(QStringLiteral("<nc:a xmlns:nc=\"u:x\" m=\"1\"><b xmlns=\"u:y\">&lt;&amp;</b></nc:a>")),
             QStringLiteral("<nc:a xmlns:nc=\"u:x\" m=\"1\">\n  <b xmlns=\"u:y\">&lt;&amp;</b>\n</nc:a>"));
    // Blanks between elements are replaced by the new indent and not kept beside it.
    const QString withDecl = formatXml(QStringLiteral("<?xml version=\"1.0\"?><a> <b/> </a>"));
    QVERIFY2(withDecl.startsWith(QLatin1String("<?xml")), qPrintable(withDecl));
    QVERIFY(withDecl.contains(QLatin1String("<a>\n  <b/>\n</a>")));
    // Text that does not parse, whether wrongly nested or unfinished, comes back unchanged, so the
    // log can still show it. The interface fragment test relies on this: a changed result proves
    // that the fragment was well-formed.
    const QString broken = QStringLiteral("<a><b>unclosed</a>");
    QCOMPARE(formatXml(broken), broken);
    QCOMPARE(formatXml(QStringLiteral("<a><b>")), QStringLiteral("<a><b>"));
}

// 90061 is 86400 + 3600 + 60 + 1, so one of each unit, with the odd second dropped. Days are left
// out when there are none, but once they are shown the zero hours are too.
void TestNetconfCore::uptime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("uptime");
    QTest::newRow("1d 1h 1m") << qint64(90061) << "1d 1h 1m";
    QTest::newRow("2h 0m") << qint64(7200) << "2h 0m";
    QTest::newRow("1d 0h 0m") << qint64(86400) << "1d 0h 0m";
    QTest::newRow("0m") << qint64(59) << "0m";
    // A boot time ahead of the local clock gives no sensible uptime, so the value already there is
    // kept.
    QTest::newRow("future keeps the old") << qint64(-60) << "old";
}

void TestNetconfCore::uptime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, uptime);
    // A fixed time keeps the rows independent of the clock. For 7200 seconds the boot is at 08:00
    // UTC and is written as 09:00 with the offset +01:00; ignoring the offset would give one hour
    // instead of two.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-02T10:00:00Z"), Qt::ISODate);
    // The boot time comes with an offset; the difference is taken in UTC.
    const QString boot = now.addSecs(-secondsAgo).toOffsetFromUtc(3600).toString(Qt::ISODate);
    HardwareData d;
    d.bootTime = boot;
    SwitchInfo info;
    info.uptime = QStringLiteral("old");
    const QStringList log = applyHardwareData(info, d, QStringLiteral("10.0.0.9"), now);
    QCOMPARE(info.uptime, uptime);
    QCOMPARE(log.first(), QStringLiteral("Raw boot-time: ") + boot);
    // The second log line shows the raw difference even when it is negative and the uptime is left
    // alone, so the log explains why nothing changed.
    QVERIFY(log.at(1).endsWith(QStringLiteral("Uptime secs: %1").arg(secondsAgo)));

    SwitchInfo same;
    same.uptime = QStringLiteral("old");
    d.bootTime = QStringLiteral("yesterday");
    // A boot time that is no date still gives two log lines and leaves the uptime as it was.
    QCOMPARE(applyHardwareData(same, d, QString(), now).size(), 2);
    QCOMPARE(same.uptime, QStringLiteral("old"));
}

// The serial number and the model follow different rules. The serial is that of the last chassis,
// or of the last item if there is none; the model comes from the last item of the list, whatever
// its type.
void TestNetconfCore::hardware_data()
{
    QTest::addColumn<QString>("inventory");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("model");
    // The blanks around the serial number have to be trimmed by the parser, as the expected
    // serials have none. The places are numbered by argument, so %4 may stand before %3 in the
    // text.
    const auto item = [](const char *type, const char *serial, const char *part, const char *desc) {
        return QStringLiteral("<device-inventory><hw-type>%1</hw-type><hw-description>%4"
                              "</hw-description><part-number>%3</part-number><serial-number> %2 "
                              "</serial-number></device-inventory>")
            .arg(QLatin1String(type), QLatin1String(serial), QLatin1String(part), QLatin1String(desc));
    };
    // The fan comes after the chassis, so it must not replace the serial, but its part number does
    // become the model.
    QTest::newRow("chassis between psu and fan")
        << item("hw-type-psu", "PSU1", "PWR-1", "psu") + item("hw-type-chassis", "FOC2233X0AB", "IE-3300-8T2S", "chassis")
               + item("hw-type-fan", "FAN9", "FAN-1", "fan")
        << "FOC2233X0AB" << "FAN-1";
    QTest::newRow("no chassis: the last serial")
        << item("psu", "A", "P1", "d1") + item("fan", "B", "P2", "d2") << "B" << "P2";
    // "Chassis" and "chassis" both count, so the type is matched without regard to case, and the
    // later of the two gives the serial.
    QTest::newRow("second chassis wins")
        << item("Chassis", "C1", "M1", "") + item("chassis", "C2", "M2", "") + item("fan", "F", "M3", "")
        << "C2" << "M3";
    // The fallback stays within the last item: its own description is used, not the part number
    // "M1" of the item before.
    QTest::newRow("last part number empty: its description")
        << item("chassis", "C1", "M1", "first") + item("module", "X", "", "IE3300 base module")
        << "C1" << "IE3300 base module";
    // With an empty inventory the serial set beforehand stays, and the model, which was empty,
    // gets the general name.
    QTest::newRow("nothing known") << QString() << "keep" << "Catalyst IE3300";
}

void TestNetconfCore::hardware()
{
    QFETCH(QString, inventory);
    QFETCH(QString, serial);
    QFETCH(QString, model);
    const QString xml = reply("2", QStringLiteral(
        "<data><device-hardware-data xmlns=\"%1\"><device-hardware>%2<device-system-data>"
        "<boot-time>not-a-time</boot-time><software-version>17.9.4a</software-version>"
        "</device-system-data></device-hardware></device-hardware-data>"
        "<boot-time>2020-01-01T00:00:00Z</boot-time></data>").arg(QLatin1String(kHardwareOperNs), inventory));
    const HardwareData d = parseHardwareData(xml);
    SwitchInfo info;
    // These values are there before the hardware data is applied, so the checks below can tell
    // what is overwritten from what is kept.
    info.serialNumber = QStringLiteral("keep");
    info.iosVersion = QStringLiteral("17.6 from config");
    info.uptime = QStringLiteral("u");
    applyHardwareData(info, d, QStringLiteral("127.0.0.1"), QDateTime::currentDateTimeUtc());
    QCOMPARE(info.serialNumber, serial);
    QCOMPARE(info.model, model);
    // The configuration's version stays; a boot time outside system data is not read.
    QCOMPARE(info.iosVersion, QStringLiteral("17.6 from config"));
    // The second boot-time stands after the hardware block and is a valid date. Reading it by
    // mistake would show here and would also change the uptime.
    QCOMPARE(d.bootTime, QStringLiteral("not-a-time"));
    QCOMPARE(info.uptime, QStringLiteral("u"));
    QCOMPARE(info.managementIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(info.totalPorts, 27);
}

// Applies three replies in turn: one with only a host name, one with only a version and one with
// neither. A value that is missing in a reply must not wipe out what is known.
void TestNetconfCore::systemConfig()
{
    SwitchInfo info;
    info.iosVersion = QStringLiteral("17.6");
    SystemConfig c = parseSystemConfig(reply("1", "<data><native><hostname>ie3300-lab</hostname>"
                                                  "</native></data>"));
    QVERIFY(applySystemConfig(info, c, QStringLiteral("10.0.0.9")));
    QCOMPARE(info.hostname, QStringLiteral("ie3300-lab"));
    QCOMPARE(info.iosVersion, QStringLiteral("17.6"));
    // The model was empty, so it gets the general name; further down a model that is already set
    // survives the next call.
    QCOMPARE(info.model, QStringLiteral("Catalyst IE3300"));
    QCOMPARE(info.managementIp, QStringLiteral("10.0.0.9"));
    // The line is made from the parsed reply and not from the merged info, so the version is blank
    // here although info holds 17.6.
    QCOMPARE(systemConfigLogLine(c), QStringLiteral("System: ie3300-lab, IOS "));
    info.model = QStringLiteral("IE-3300-8T2S");
    c = parseSystemConfig(reply("1", "<data><native><version>17.9</version></native></data>"));
    QVERIFY(applySystemConfig(info, c, QStringLiteral("h")));
    QCOMPARE(info.model, QStringLiteral("IE-3300-8T2S"));
    QCOMPARE(info.iosVersion, QStringLiteral("17.9"));
    SwitchInfo untouched;
    // A reply without both values gives false and leaves info alone, even the management address,
    // so a caller can tell that nothing was learnt.
    QVERIFY(!applySystemConfig(untouched, parseSystemConfig(reply("1", "<data/>")), QStringLiteral("h")));
    QVERIFY(untouched.managementIp.isEmpty());
}

// Text within the limit is returned as it is. Longer text is cut at the end of a character, and
// the mark added behind it gives the full size in bytes.
void TestNetconfCore::logCut()
{
    const QString small = QStringLiteral("ö").repeated(100);
    QCOMPARE(NetconfSession::cutForLog(small), small);
    // 2-byte characters around the 64 KiB boundary: the cut never splits one.
    const QString big = QStringLiteral("a") + QStringLiteral("ö").repeated(40000);
    // The single "a" puts every ö on an odd offset, and 1 + 2 * 40000 makes the 80001 bytes. At
    // 65536 bytes the cut would fall inside an ö, so it has to step back by one to 65535.
    const QString cut = NetconfSession::cutForLog(big);
    QVERIFY(cut.endsWith(QStringLiteral("… (80001 bytes)")));
    const QString head = cut.left(cut.indexOf(QStringLiteral("…")));
    // The two bounds belong together: the text may not pass the limit, and at most one byte may be
    // given up to keep the last character whole.
    QVERIFY(head.toUtf8().size() <= NetconfSession::kMaxLoggedBytes);
    QVERIFY(head.toUtf8().size() >= NetconfSession::kMaxLoggedBytes - 1);
    QVERIFY(!head.contains(QChar::ReplacementCharacter));
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output has to
// be included here, after the class is complete.
KESTRUNE_TEST_MAIN(TestNetconfCore)
#include "tst_netconfcore.moc"
