// The scripted switch console, driven through SerialManager as the program drives a switch,
// so the session tests built on it can trust what it does.

#include "switchconsole.h"
#include "testmain.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using kestrune::testkit::ScriptedSwitch;
using kestrune::testkit::TranscriptEntry;

namespace {

// One console session: the pty pair, the scripted switch on one end, the link on the other.
struct Session : kestrune::testkit::ConsoleLink
{
    // Grows for the whole session and is never cleared, so the positions waitFor() returns stay
    // valid as marks for later searches and for mid().
    QByteArray seen;            // everything the link received
    // One entry per dataReceived signal, so its size tells how finely the bytes arrived. A test
    // may clear it without disturbing the marks into seen.
    QList<QByteArray> chunks;   // as the link delivered it

    // Call it once per session: a second call would connect the lambda again, and each chunk would
    // then be appended twice.
    bool open(const ScriptedSwitch::Options &o)
    {
        // Connected before the link is opened, so that bytes arriving during the opening are
        // recorded too.
        QObject::connect(&link, &SerialManager::dataReceived, [this](const QByteArray &d) {
            seen += d;
            chunks << d;
        });
        return ConsoleLink::open(o);
    }

    // Waits until the text received since mark holds needle; returns its end position or -1.
    int waitFor(const QByteArray &needle, int from = 0, int timeoutMs = 5000)
    {
        // The end position is the natural mark for the next step: if seen is "\r\nSwitch>", the
        // needle starts at 0 and 9 comes back, and a search from 9 cannot match the same prompt
        // again. Because needles are not empty, success is greater than 0, which is what the
        // callers check.
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            // Searched before the deadline is looked at, so text that is already there is found
            // even with a timeout of 0.
            const int at = seen.indexOf(needle, from);
            if (at >= 0)
                return at + needle.size();
            if (deadline.hasExpired())
                return -1;
            // Runs the event loop while waiting. Without that dataReceived would not be handled
            // and seen could not grow inside this loop.
            QTest::qWait(5);
        }
    }

    // Sends the bytes as they are and adds no line end, so each test decides between CR, LF, CR LF
    // and a bare key.
    void type(const QByteArray &bytes) { link.write(bytes); }
};

// Names the scenario and leaves every other option at its default; a test that needs more changes
// the returned copy before open().
ScriptedSwitch::Options scenario(const QString &name)
{
    ScriptedSwitch::Options o;
    o.scenario = name;
    return o;
}

} // namespace

// Each test opens its own Session, so no console state passes from one test or data row to the
// next. Q_OBJECT in a .cpp file is the reason the .moc file is included at the end.
class TestSwitchSim : public QObject
{
    Q_OBJECT

private slots:
    void promptAndEcho();
    void localLoginAndEnableSecret();
    void linePasswordAndDeniedEnable();
    void errorsOfTheCli_data();
    void errorsOfTheCli();
    void pagingWithMore();
    void terminalLengthZeroTurnsPagingOff();
    void configurationModes();
    void interactiveCommands_data();
    void interactiveCommands();
    void reloadAsksToSaveAChangedConfiguration_data();
    void reloadAsksToSaveAChangedConfiguration();
    void loginBannerAsMotdHasIt();
    void keyGenerationScenarios_data();
    void keyGenerationScenarios();
    void cannedAnswersOfTheRefresh_data();
    void cannedAnswersOfTheRefresh();
    void pacedOutputAndTypeAhead();
    void injectedBytesOneAtATime();
    void silentSwitchAnswersNothing();
    void commentsAndPrivilegedStart();
    void configurationChangesLaterShowOutput();
};

void TestSwitchSim::promptAndEcho()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r\n");
    QVERIFY(s.waitFor("Drovane S/N: DRVN-2412-00173") > 0);
    int at = s.waitFor("\r\nSwitch>");
    QVERIFY(at > 0);
    s.type("\r\n");   // an empty line: a fresh prompt, the LF of the pair is not a second one
    at = s.waitFor("\r\nSwitch>", at);
    QVERIFY(at > 0);
    // Leaves time for a surplus prompt to arrive. Counting at once could pass before a wrong third
    // prompt had been printed.
    QTest::qWait(150);
    QCOMPARE(s.seen.count("Switch>"), 2);
    s.type("shox\bw clock\r");   // typed with a correction
    // The backspace is answered with backspace, space, backspace, which wipes the x from the
    // screen before "w clock" follows.
    QVERIFY(s.waitFor("shox\b \bw clock\r\n", at) > 0);
    // The receive log holds the raw bytes, so the x and the backspace are both in it although the
    // edited line is "show clock".
    QVERIFY(s.sw.waitForReceived("shox\bw clock\r"));
}

// Walks through one refused login, one good login and one wrong enable secret before the right
// one, moving the mark on after each answer so that a repeated "Password: " is matched afresh.
void TestSwitchSim::localLoginAndEnableSecret()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("login"))));
    s.type("\r\n");
    int at = s.waitFor("User Access Verification\r\n\r\nUsername: ");
    QVERIFY(at > 0);
    s.type("admin\r");
    at = s.waitFor("admin\r\nPassword: ", at);
    QVERIFY(at > 0);
    s.type("not-it\r");
    // A wrong password leads back to the user name, not to a second password question.
    at = s.waitFor("% Login invalid\r\n\r\nUsername: ", at);
    QVERIFY(at > 0);
    s.type("admin\r");
    at = s.waitFor("Password: ", at);
    s.type("Kestrune-Test1\r");
    at = s.waitFor("\r\nSwitch>", at);
    QVERIFY(at > 0);
    s.type("enable\r");
    at = s.waitFor("enable\r\nPassword: ", at);
    QVERIFY(at > 0);
    s.type("wrong\r");
    // Unlike the login, a wrong enable secret brings the password question again straight away.
    at = s.waitFor("Password: ", at);
    QVERIFY(at > 0);
    s.type("Enable-Test2\r");
    at = s.waitFor("Switch#", at);
    QVERIFY(at > 0);
    // Secrets are never echoed back.
    QVERIFY(!s.seen.contains("Kestrune-Test1"));
    QVERIFY(!s.seen.contains("Enable-Test2"));
    QVERIFY(!s.seen.contains("not-it"));
    // Shows that the password did reach the switch, so its absence from seen comes from the echo
    // being off and not from nothing having been sent.
    QVERIFY(s.sw.received().contains("Kestrune-Test1\r"));

    // Three wrong enable secrets end in "% Bad secrets" at the user prompt.
    s.type("disable\r");
    // Going back to the user prompt first makes "enable" ask for the secret again, with a fresh
    // count of attempts.
    at = s.waitFor("Switch>", at);
    s.type("enable\r");
    at = s.waitFor("Password: ", at);
    s.type("a\r");
    at = s.waitFor("Password: ", at);
    s.type("b\r");
    at = s.waitFor("Password: ", at);
    s.type("c\r");
    QVERIFY(s.waitFor("% Bad secrets\r\n\r\nSwitch>", at) > 0);
}

void TestSwitchSim::linePasswordAndDeniedEnable()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("line-password"))));
    s.type("\r\n");
    int at = s.waitFor("User Access Verification\r\n\r\nPassword: ");
    QVERIFY(at > 0);
    // This scenario asks for a password alone. The check covers all output so far, so a user name
    // question before the password would fail it.
    QVERIFY(!s.seen.contains("Username:"));
    s.type("x\r");
    at = s.waitFor("Password: ", at);
    s.type("y\r");
    at = s.waitFor("Password: ", at);
    s.type("z\r");
    // The third wrong password closes the session: the console returns to its "Press RETURN" text,
    // and a new Return is needed before it asks again.
    at = s.waitFor("% Bad passwords\r\n", at);
    QVERIFY(at > 0);
    QVERIFY(s.waitFor("Press RETURN to get started.", at) > 0);
    s.type("\r");
    at = s.waitFor("Password: ", at);
    s.type("Line-Test3\r");
    at = s.waitFor("Switch>", at);
    QVERIFY(at > 0);
    s.type("enable\r");
    at = s.waitFor("Password: ", at);
    s.type("anything\r");
    // Here a single attempt is enough for the refusal, and the prompt stays at user level.
    QVERIFY(s.waitFor("% Access denied\r\n\r\nSwitch>", at) > 0);
}

void TestSwitchSim::errorsOfTheCli_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    // The caret stands under the first character not understood, counted from the start of the
    // screen line: "Switch>" takes 7 columns and "show " 5, so 12 spaces put it under the f of
    // "foo".
    QTest::newRow("unknown word after show")
        << QByteArray("show foo")
        << QByteArray("show foo\r\n            ^\r\n% Invalid input detected at '^' marker.\r\n\r\nSwitch>");
    // The user prompt does not know this word, so it is answered like a misspelt one, with the
    // caret again after 7 + 5 = 12 columns. The needle leaves out the echo.
    QTest::newRow("privileged command at the user prompt")
        << QByteArray("show running-config")
        << QByteArray("\r\n            ^\r\n% Invalid input detected at '^' marker.\r\n\r\nSwitch>");
    // A lone unknown word gets another message than a bad argument: no caret line, and no blank
    // line before the prompt.
    QTest::newRow("single unknown word")
        << QByteArray("foo")
        << QByteArray("foo\r\n% Unknown command or computer name, or unable to find computer address\r\nSwitch>");
    QTest::newRow("incomplete") << QByteArray("show") << QByteArray("show\r\n% Incomplete command.\r\n\r\nSwitch>");
    // "sh" is accepted as short for "show"; it is the "i" that fits several words. The message
    // quotes the line as typed, not expanded.
    QTest::newRow("ambiguous") << QByteArray("sh i") << QByteArray("% Ambiguous command:  \"sh i\"\r\nSwitch>");
    QTest::newRow("abbreviated") << QByteArray("sh env al") << QByteArray("Temperature Value: 43 C\r\n");
}

void TestSwitchSim::errorsOfTheCli()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    const int at = s.waitFor("Switch>");
    QVERIFY(at > 0);
    s.type(line + "\r");
    // On failure the message is what arrived after the first prompt, which shows the answer
    // actually given.
    QVERIFY2(s.waitFor(answer, at) > 0, s.seen.mid(at).constData());
}

// Follows one long output through the three keys of the pager. The mark is kept at the end of each
// pager prompt, so the line ends counted between two marks are exactly what one key released.
void TestSwitchSim::pagingWithMore()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    int at = s.waitFor("Switch>");
    s.type("show version\r");
    int more = s.waitFor(" --More-- ", at);
    QVERIFY(more > 0);
    // 23 lines of output per page of 24, counted after the echoed command line.
    const int outputStart = s.seen.indexOf("show version\r\n", at) + int(strlen("show version\r\n"));
    // The pager prompt itself takes the 24th row of the screen, which leaves 23 for output.
    QCOMPARE(s.seen.mid(outputStart, more - outputStart).count("\r\n"), 23);
    QTest::qWait(100);
    // The total length still equals the end of the pager prompt, so nothing was printed after it
    // during the wait.
    QCOMPARE(s.seen.size(), more);   // it waits at the prompt

    s.type("\r");   // one line more
    int next = s.waitFor(" --More-- ", more);
    QVERIFY(next > 0);
    QCOMPARE(s.seen.mid(more, next - more).count("\r\n"), 1);
    // The pager prompt is 10 characters long with its two spaces, so it is removed by 10
    // backspaces, 10 spaces and 10 backspaces before the next line is written in its place.
    QVERIFY(s.seen.mid(more, next - more).startsWith("\b\b\b\b\b\b\b\b\b\b          \b\b\b\b\b\b\b\b\b\b"));

    s.type(" ");    // a page more
    more = s.waitFor(" --More-- ", next);
    QVERIFY(more > 0);
    QCOMPARE(s.seen.mid(next, more - next).count("\r\n"), 23);

    s.type("q");    // stop: straight back to the prompt
    at = s.waitFor("Switch>", more);
    QVERIFY(at > 0);
    // That text closes the full output, as the next test shows, so its absence proves that the
    // rest was dropped and not just printed without a pause.
    QVERIFY(!s.seen.mid(more).contains("Configuration register"));
}

void TestSwitchSim::terminalLengthZeroTurnsPagingOff()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    int at = s.waitFor("Switch>");
    s.type("terminal length 0\r");
    at = s.waitFor("terminal length 0\r\nSwitch>", at);
    QVERIFY(at > 0);
    s.type("show version\r");
    // Reaching the last line and the prompt without a key being pressed is already proof that
    // nothing paused; the check below covers the whole session as well.
    at = s.waitFor("Configuration register is 0x2102\r\n\r\nSwitch>", at);
    QVERIFY(at > 0);
    QVERIFY(!s.seen.contains("--More--"));
}

// One session goes down through the modes and back, and the prompt is the witness of the current
// mode. After the hostname change the needles must use the new name.
void TestSwitchSim::configurationModes()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    int at = s.waitFor("Switch>");
    // Both commands go out in one write, so the second is already waiting when the first one
    // changes the mode.
    s.type("enable\rconfigure terminal\r");
    at = s.waitFor("Enter configuration commands, one per line.  End with CNTL/Z.\r\nSwitch(config)#", at);
    QVERIFY(at > 0);
    s.type("interface GigabitEthernet1/3\r");
    at = s.waitFor("Switch(config-if)#", at);
    QVERIFY(at > 0);
    // The leading space is that of a pasted configuration; the line must still be accepted as an
    // interface command.
    s.type(" description PLC 7\r");
    at = s.waitFor("Switch(config-if)#", at);
    s.type("exit\r");
    at = s.waitFor("Switch(config)#", at);
    QVERIFY(at > 0);
    s.type("hostname Edge-7\r");
    at = s.waitFor("Edge-7(config)#", at);
    QVERIFY(at > 0);
    s.type("show version\r");   // not a configuration command
    at = s.waitFor("% Invalid input detected at '^' marker.\r\n\r\nEdge-7(config)#", at);
    QVERIFY(at > 0);
    // "do" lets a privileged command run in configuration mode. The needle runs from the end of
    // the echo to the next prompt, so the filter must leave this one line and nothing else.
    s.type("do show processes cpu | include CPU\r");
    at = s.waitFor("\r\nCPU utilization for five seconds: 3%/0%; one minute: 2%; five minutes: 2%\r\nEdge-7(config)#", at);
    QVERIFY(at > 0);
    s.type("crypto key generate rsa\r");
    at = s.waitFor("How many bits in the modulus [2048]: ", at);
    QVERIFY(at > 0);
    // An empty answer takes the value in brackets, hence the 2048 in the next line of output.
    s.type("\r");
    at = s.waitFor("% Generating 2048 bit RSA keys", at);
    QVERIFY(at > 0);
    // Sent without waiting for the prompt after key generation. It is a single key with no Return,
    // echoed as "^Z", and leads directly to the privileged prompt.
    s.type("\x1a");   // Ctrl-Z
    at = s.waitFor("^Z\r\nEdge-7#", at);
    QVERIFY(at > 0);
    s.type("show running-config\r");
    // The change made by "hostname" has to appear in the printed configuration too, not only in
    // the prompt.
    at = s.waitFor("hostname Edge-7\r\n", at);
    QVERIFY(at > 0);
}

void TestSwitchSim::interactiveCommands_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("copy run start, default name")
        << QByteArray("copy running-config startup-config") << QByteArray("Destination filename [startup-config]? ")
        << QByteArray("\r") << QByteArray("\r\nBuilding configuration...\r\n[OK]\r\nSwitch#");
    QTest::newRow("write erase confirmed")
        << QByteArray("write erase")
        << QByteArray("Erasing the nvram filesystem will remove all configuration files! Continue? [confirm]")
        << QByteArray("\r") << QByteArray("\r\n[OK]\r\nErase of nvram: complete\r\nSwitch#");
    // The single key "n" decides, with no Return. The result needle repeats the end of the
    // question to show that the key is not echoed and that only a new prompt follows.
    QTest::newRow("write erase refused")
        << QByteArray("write erase")
        << QByteArray("Continue? [confirm]") << QByteArray("n") << QByteArray("[confirm]\r\nSwitch#");
    QTest::newRow("reload ends the session")
        << QByteArray("reload") << QByteArray("Proceed with reload? [confirm]")
        << QByteArray("\r") << QByteArray("Press RETURN to get started.\r\n");
}

void TestSwitchSim::interactiveCommands()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, result);
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\renable\r");
    int at = s.waitFor("Switch#");
    s.type(command + "\r");
    at = s.waitFor(question, at);
    QVERIFY(at > 0);
    QTest::qWait(50);
    // The output ends exactly with the question, so the command has not run on without an answer.
    QCOMPARE(s.seen.size(), at);   // it waits for the answer
    s.type(answer);
    // The search starts 10 bytes back because one result begins with "[confirm]", the last 9 bytes
    // of the question; from the mark itself that needle could not be found.
    QVERIFY2(s.waitFor(result, at - 10) > 0, s.seen.mid(at).constData());
}

void TestSwitchSim::reloadAsksToSaveAChangedConfiguration_data()
{
    QTest::addColumn<QString>("saveQuestion");   // the scenario's "save_question"
    QTest::addColumn<QByteArray>("before");      // typed at "Switch#" before "reload"
    QTest::addColumn<bool>("asks");
    const QByteArray change = "configure terminal\rsnmp-server contact ops\rend\r";
    // The plain literals of the first column are stored as QString by Qt Test, matching the column
    // type, while the QByteArray column needs its type written out.
    QTest::newRow("unchanged") << "ask" << QByteArray() << false;
    QTest::newRow("changed") << "ask" << change << true;
    QTest::newRow("changed, then saved") << "ask" << change + "write memory\r" << false;
    // The second Return confirms the erase. With no saved configuration left, the running one
    // counts as modified although nothing was configured.
    QTest::newRow("saved one erased") << "ask" << QByteArray("write erase\r\r") << true;
    QTest::newRow("never asks") << "never" << QByteArray("write erase\r\r") << false;
    QTest::newRow("keeps asking") << "insist" << QByteArray("write erase\r\r") << true;
}

void TestSwitchSim::reloadAsksToSaveAChangedConfiguration()
{
    QFETCH(QString, saveQuestion);
    QFETCH(QByteArray, before);
    QFETCH(bool, asks);
    // Declared before the session and therefore destroyed after it, so the directory with the
    // scenario exists as long as the switch that uses it.
    const QTemporaryDir dir;
    Session s;
    QVERIFY(s.open(scenario(kestrune::testkit::ownScenario(
        dir, QStringLiteral("privileged"), { { QStringLiteral("save_question"), saveQuestion } }))));
    s.type("\r" + before);
    QVERIFY(s.waitFor("Switch#") > 0);
    // waitFor() stops at the first prompt, while the typed commands may print several. After this
    // pause the output must end in a prompt, and only then is its length a sound mark for the
    // reload.
    QTest::qWait(300);
    int at = int(s.seen.size());
    QVERIFY(s.seen.endsWith("Switch#"));
    s.type("reload\r");
    const QByteArray question = "System configuration has been modified. Save? [yes/no]: ";
    if (!asks) {
        QVERIFY(s.waitFor("reload\r\nProceed with reload? [confirm]", at) > 0);
        QVERIFY(!s.seen.contains(question));
        return;
    }
    at = s.waitFor("reload\r\n" + question, at);
    QVERIFY2(at > 0, s.seen.constData());
    s.type("no\r");
    // This setting does not take "no" for an answer: the question returns after a complaint, so
    // there is no reload to follow to its end.
    if (saveQuestion == QLatin1String("insist")) {
        QVERIFY(s.waitFor("no\r\n% Please answer 'yes' or 'no'.\r\n" + question, at) > 0);
        return;
    }
    at = s.waitFor("no\r\nProceed with reload? [confirm]", at);
    QVERIFY(at > 0);
    s.type("\r");
    QVERIFY(s.waitFor("System Bootstrap", at) > 0);
    // "no" must not save: the text printed when a configuration is saved may not show up on the
    // way to the restart.
    QVERIFY(!s.seen.mid(at).contains("Building configuration"));
}

void TestSwitchSim::loginBannerAsMotdHasIt()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\renable\rconfigure terminal\r");
    int at = s.waitFor("Switch(config)#");
    s.type("banner login ^\r");
    at = s.waitFor("Enter TEXT message.  End with the character '^'.\r\n", at);
    QVERIFY(at > 0);
    // The second line contains "Password: ", the text of a real login question, and must be kept
    // as plain banner text. The line with only the delimiter ends the input.
    s.type("Authorised personnel only.\rPassword: ask the shift lead\r^\r");
    at = s.waitFor("Switch(config)#", at);
    QVERIFY(at > 0);
    s.type("end\rshow banner login\r");
    // The two lines must follow each other directly and be followed by the prompt, so neither the
    // delimiter nor any extra line may be part of the stored banner.
    at = s.waitFor("Authorised personnel only.\r\nPassword: ask the shift lead\r\nSwitch#", at);
    QVERIFY2(at > 0, s.seen.constData());
    // The MOTD is untouched by it.
    s.type("show banner motd\r");
    QVERIFY(s.waitFor("Drovane S/N: DRVN-2412-00173", at) > 0);
}

void TestSwitchSim::keyGenerationScenarios_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("afterKeyLine");   // what the console shows before "yes"
    QTest::addColumn<QByteArray>("afterYes");
    QTest::newRow("keys exist: it asks")
        << QStringLiteral("rsa-keys-exist")
        << QByteArray("% You already have RSA keys defined named Switch.drovane.local.\r\n"
                      "% Do you really want to replace them? [yes/no]: ")
        << QByteArray("% Generating 2048 bit RSA keys, keys will be non-exportable...");
    // With no question pending, the "yes" typed next is read as a configuration command and
    // refused. This is what a client sees if it answers a question that was not asked.
    QTest::newRow("no keys: it asks nothing")
        << QStringLiteral("rsa-no-question")
        << QByteArray("[OK] (elapsed time was 1 seconds)\r\n\r\nSwitch(config)#")
        << QByteArray("% Invalid input detected at '^' marker.\r\n\r\nSwitch(config)#");
}

void TestSwitchSim::keyGenerationScenarios()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, afterKeyLine);
    QFETCH(QByteArray, afterYes);
    Session s;
    // The fetched column variable hides the function of the same name, so the call needs the
    // leading colons to reach it.
    QVERIFY(s.open(::scenario(scenario)));
    s.type("\renable\rconfigure terminal\r");
    int at = s.waitFor("Switch(config)#");
    s.type("crypto key generate rsa modulus 2048\r");
    at = s.waitFor(afterKeyLine, at);
    QVERIFY2(at > 0, s.seen.constData());
    s.type("yes\r\n");
    QVERIFY2(s.waitFor(afterYes, at) > 0, s.seen.mid(at).constData());
}

void TestSwitchSim::cannedAnswersOfTheRefresh_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("show version") << QByteArray("show version") << QByteArrayList{
        "Cisco IOS XE Software, Version 17.09.04a",
        "Switch uptime is 2 weeks, 3 days, 4 hours, 17 minutes",
        "Model Number                       : IE-3300-8T2X",
        "System Serial Number               : FDO2412J0AB" };
    QTest::newRow("show interfaces status") << QByteArray("show interfaces status") << QByteArrayList{
        "Port         Name               Status       Vlan       Duplex  Speed Type",
        "Te1/1        Uplink Core-A      connected    trunk        full    10G SFP-10GBase-SR",
        "Gi1/3        PLC-1 Line A       connected    10         a-full a-1000 10/100/1000BaseTX",
        "Gi2/16                          disabled     1            auto   auto 10/100/1000BaseTX" };
    QTest::newRow("cpu") << QByteArray("show processes cpu | include CPU") << QByteArrayList{
        "CPU utilization for five seconds: 3%/0%; one minute: 2%; five minutes: 2%" };
    QTest::newRow("environment") << QByteArray("show environment all") << QByteArrayList{
        "Power Supply A: DC OK, input 24.1 V", "Temperature Value: 43 C" };
    QTest::newRow("banner") << QByteArray("show banner motd") << QByteArrayList{
        "*  Drovane S/N: DRVN-2412-00173                   *" };
    QTest::newRow("http") << QByteArray("show ip http server status") << QByteArrayList{
        "HTTP server status: Enabled", "HTTP secure server status: Enabled" };
    QTest::newRow("running-config") << QByteArray("show running-config") << QByteArrayList{
        "hostname Switch", "interface TenGigabitEthernet1/1", "interface GigabitEthernet2/16", "end" };
}

void TestSwitchSim::cannedAnswersOfTheRefresh()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArrayList, lines);
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    int at = s.waitFor("Switch>");
    // Paging is turned off before the command under test, otherwise a long answer would stop at
    // the pager and the closing prompt would not come.
    s.type("terminal length 0\renable\r");
    at = s.waitFor("Switch#", at);
    s.type(command + "\r");
    // The next prompt at a line start closes the answer. The mark lies just after the previous
    // prompt, so the answer begins with the echo of the command.
    const int end = s.waitFor("\r\nSwitch#", at);
    QVERIFY(end > 0);
    const QByteArray answer = s.seen.mid(at, end - at);
    QVERIFY(answer.startsWith(command + "\r\n"));
    // Error lines begin with a percent sign and a space. The CPU line passes because its percent
    // signs are followed by a slash, a semicolon or the line end.
    QVERIFY(!answer.contains("% "));
    // Each expected line must be there in full, from line end to line end, so changed column
    // widths fail too. Their order is not checked.
    for (const QByteArray &line : lines)
        QVERIFY2(answer.contains("\r\n" + line + "\r\n"), line.constData());
    if (command == "show interfaces status") {
        int ports = 0;
        // Splitting at the line feed leaves the carriage return at the end of each piece, so the
        // port names still stand at its start; the heading begins with "Port" and is not counted.
        for (const QByteArray &l : answer.split('\n'))
            if (l.startsWith("Gi") || l.startsWith("Te"))
                ++ports;
        QCOMPARE(ports, 26);
    }
}

// Slows the output down so that a command can be typed into the middle of a running answer, then
// checks where its echo lands and how long the printing took.
void TestSwitchSim::pacedOutputAndTypeAhead()
{
    Session s;
    ScriptedSwitch::Options o = scenario(QStringLiteral("default"));
    o.paceBaud = 9600;
    QVERIFY(s.open(o));
    s.type("\r");
    int at = s.waitFor("Switch>");
    s.type("terminal length 0\r");
    at = s.waitFor("terminal length 0\r\nSwitch>", at);
    QVERIFY(at > 0);

    // The second line is typed while the first answer is still being printed.
    s.type("show interfaces status\r");
    // The first port row proves that the answer has begun; at this pace the remaining rows are
    // still to come when the next command is typed.
    QVERIFY(s.waitFor("Te1/1", at) > 0);
    s.type("show environment all\r");
    // The limit is raised from 5 to 15 seconds because two answers are printed at the slow pace.
    const int end = s.waitFor("Red Threshold    : 85 C\r\nSwitch>", at, 15000);
    QVERIFY(end > 0);
    const QByteArray tail = s.seen.mid(at);
    const int lastPort = tail.indexOf("Gi2/16");
    const int secondEcho = tail.indexOf("Switch>show environment all\r\n");
    QVERIFY(lastPort > 0);
    QVERIFY2(secondEcho > lastPort, "type-ahead was echoed inside the running output");
    // The waiting command is echoed once, after the prompt that follows the first answer, and not
    // a second time when it was received.
    QCOMPARE(tail.count("show environment all"), 1);

    // Paced at about one byte per millisecond: the console's own stamps show it.
    double first = -1, last = -1;
    qint64 bytes = 0;
    // The transcript holds both directions. Only sent bytes count towards the pace, so received
    // entries are skipped.
    for (const TranscriptEntry &e : s.sw.transcript()) {
        if (e.received)
            continue;
        if (first < 0)
            first = e.tMs;
        last = e.tMs;
        bytes += e.bytes.size();
    }
    QVERIFY(bytes > 2500);
    // At 10 bits per byte 9600 baud gives 10000 / 9600 = 1.04 ms per byte, and n bytes have n - 1
    // gaps. With 2501 bytes the least span is 0.9 * 2500 * 1.04 - 50, about 2294 ms. There is no
    // upper limit, since idle time between commands is part of the span.
    QVERIFY2(last - first >= 0.9 * (bytes - 1) * 10000.0 / 9600.0 - 50,
             qPrintable(QStringLiteral("%1 bytes in %2 ms").arg(bytes).arg(last - first)));
}

void TestSwitchSim::injectedBytesOneAtATime()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    const int at = s.waitFor("Switch>");
    // The prompt must be in the console's own record before its size is taken, or some of its
    // bytes would be counted as injected text.
    QVERIFY(s.sw.waitForSent("Switch>"));
    const int before = int(s.sw.transcript().size());
    // Drops the chunks of the prompt, so that the count below is about the injected bytes alone.
    s.chunks.clear();
    // A gap wide enough that a busy test process still reads each byte on its own.
    s.sw.say(" --More-- ", 50);
    QVERIFY(s.waitFor(" --More-- ", at) > 0);
    // Ten bytes are sent; at least 8 chunks allows for two of them being read together with a
    // neighbour.
    QVERIFY2(s.chunks.size() >= 8, qPrintable(QString::number(s.chunks.size())));
    // Stamps of the console for the injected text only: at least 50 ms between
    // consecutive bytes, near enough.
    QList<double> stamps;
    QByteArray injected;
    const QList<TranscriptEntry> entries = s.sw.transcript();
    for (int i = before; i < entries.size(); ++i) {
        const TranscriptEntry &e = entries[i];
        if (e.received)
            continue;
        injected += e.bytes;
        QCOMPARE(e.bytes.size(), 1);
        stamps << e.tMs;
    }
    QCOMPARE(injected, QByteArray(" --More-- "));
    // Compares neighbouring stamps, so 10 bytes give 9 gaps. The limit is 48 ms instead of 50 to
    // leave room for timer and stamp inaccuracy.
    for (int i = 1; i < stamps.size(); ++i)
        QVERIFY2(stamps[i] - stamps[i - 1] >= 48.0, qPrintable(QString::number(stamps[i] - stamps[i - 1])));
}

void TestSwitchSim::silentSwitchAnswersNothing()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("default"))));
    s.type("\r");
    int at = s.waitFor("Switch>");
    s.sw.setSilent(true);
    s.type("show version\r");
    // Confirms that the command arrived, so the quiet that follows is the switch not answering and
    // not a line that was never delivered.
    QVERIFY(s.sw.waitForReceived("show version\r"));
    QTest::qWait(300);
    // Even the echo is withheld: the output still ends at the first prompt.
    QCOMPARE(s.seen.size(), at);
    s.sw.setSilent(false);
    s.type("\r");
    QVERIFY(s.waitFor("Switch>", at) > 0);
}

void TestSwitchSim::commentsAndPrivilegedStart()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("privileged"))));
    QTest::qWait(100);
    QVERIFY(s.seen.isEmpty());   // nothing printed until a line comes
    // A "!" line is a comment at the privileged prompt and in every configuration mode; a
    // privileged command runs without "enable"; line feeds end lines as a pasted block does.
    s.type("! VLAN Configuration\nconfigure terminal\n!\nvlan 10\n name Management\n"
           " ! Description: Management VLAN\ninterface Gi1/7\n ! a comment\n no shutdown\n"
           "end\n!\nshow running-config | include hostname\n");
    // The prompt directly after the hostname line shows that the filter let just this line
    // through, and that the whole pasted block has been worked off before the checks below.
    const int at = s.waitFor("\r\nhostname Switch\r\nSwitch#");
    QVERIFY2(at > 0, s.seen.constData());
    // Each text joins a comment line with the prompts around it: the prompt after the comment is
    // the one before it, so a comment neither leaves the mode nor prints anything.
    for (const char *prompt : { "! VLAN Configuration\r\nSwitch#", "Switch(config)#!\r\nSwitch(config)#",
                                "Switch(config-vlan)# ! Description: Management VLAN\r\nSwitch(config-vlan)#",
                                "Switch(config-if)# ! a comment\r\nSwitch(config-if)#",
                                "end\r\nSwitch#!\r\nSwitch#show running-config" })
        QVERIFY2(s.seen.contains(prompt), prompt);
    QVERIFY(!s.seen.contains("% Invalid input"));
    QVERIFY(!s.seen.contains("% Unknown command"));
}

// The rows share one session and build on each other, so their order matters: each expects the
// state left by the rows before it.
void TestSwitchSim::configurationChangesLaterShowOutput()
{
    Session s;
    QVERIFY(s.open(scenario(QStringLiteral("web-server-off"))));
    s.type("\rterminal length 0\renable\r");
    int at = s.waitFor("Switch#");
    QVERIFY(at > 0);
    // Each row: what is configured before the show, then the two server lines it must print.
    const struct {
        const char *configure;
        const char *http;
        const char *https;
    } rows[] = {
        { nullptr, "Disabled", "Disabled" },
        { "ip http server", "Enabled", "Disabled" },
        { "interface Vlan1\r exit\rip  HTTP secure-server", "Enabled", "Enabled" },
        { "no ip http server", "Disabled", "Enabled" },
    };
    // The third row leaves interface mode with "exit" and then writes the command with two spaces
    // and capitals, which must still count. The fourth turns off only the plain server and leaves
    // the secure one enabled.
    for (const auto &row : rows) {
        // The first row configures nothing and so shows the state the scenario starts with.
        if (row.configure) {
            s.type(QByteArray("configure terminal\r") + row.configure + "\rend\r");
            // Waits for the prompt after the echoed "end", so that the prompts printed while
            // configuring are not taken for the end of the show output.
            at = s.waitFor("end\r\nSwitch#", at);
            QVERIFY2(at > 0, row.configure);
        }
        s.type("show ip http server status\r");
        const int end = s.waitFor("\r\nSwitch#", at);
        QVERIFY(end > 0);
        const QByteArray answer = s.seen.mid(at, end - at);
        QVERIFY2(answer.contains(QByteArray("\r\nHTTP server status: ") + row.http + "\r\n"),
                 answer.constData());
        QVERIFY2(answer.contains(QByteArray("\r\nHTTP secure server status: ") + row.https
                                 + "\r\n"),
                 answer.constData());
        // Moves the mark past this answer, so the next row cannot be satisfied by lines printed
        // for this one.
        at = end;
    }
}

KESTRUNE_TEST_MAIN(TestSwitchSim)
#include "tst_switchsim.moc"
