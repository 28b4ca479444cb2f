// The session engine against the scripted switch console on a pty: automatic login and its
// limits, "terminal length 0", paging, the credentials requests, the wire form of lines,
// the masking of known secrets in what is shown, and the response buffer.

#include "sessionrig.h"
#include "testmain.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

class TestSessionEngine : public QObject
{
    Q_OBJECT

private slots:
    void autoLoginAnswersOncePerPrompt_data();
    void autoLoginAnswersOncePerPrompt();
    void bannerTextIsNoPrompt();
    void threeFailedLoginRoundsStopTheAnswers();
    void credentialRequestsTypeEachAnswerOnce();
    void pagerGetsOneSpace_data();
    void pagerGetsOneSpace();
    void wireFormAndEcho_data();
    void wireFormAndEcho();
    void secretsAreMaskedAcrossReads_data();
    void secretsAreMaskedAcrossReads();
    void secretFormsAreMaskedInWhatIsShown_data();
    void secretFormsAreMaskedInWhatIsShown();
    void responseBufferWaitsForThePrompt();
    void longLineIsKeptBounded_data();
    void longLineIsKeptBounded();
};

void TestSessionEngine::autoLoginAnswersOncePerPrompt_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("usernamePrompt");
    QTest::newRow("Username:") << QStringLiteral("login") << QByteArray("Username: ");
    QTest::newRow("USERNAME: in capitals")
        << QStringLiteral("login-capitals") << QByteArray("USERNAME: ");
}

void TestSessionEngine::autoLoginAnswersOncePerPrompt()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, usernamePrompt);
    Rig r;
    QVERIFY(r.open(scenario, 9600));
    r.wake();
    QVERIFY(r.sw.waitForSent("Switch>", 8000));
    QVERIFY(r.sw.waitForReceived("terminal length 0\r\n", 2000));
    QTest::qWait(700);   // room for a second answer or a second "terminal length 0"

    const QList<TranscriptEntry> log = r.sw.transcript();
    const double prompted = firstTime(log, false, usernamePrompt);
    const double answered = firstTime(log, true, "admin\r\n");
    QVERIFY(prompted > 0 && answered > 0);
    QVERIFY2(answered - prompted >= 150 && answered - prompted <= 400,
             qPrintable(QString::number(answered - prompted)));
    QCOMPARE(r.receivedCount("admin\r\n"), 1);
    QCOMPARE(r.receivedCount(kPassword.toUtf8() + "\r\n"), 1);

    // "terminal length 0" once, 300 ms after the first prompt.
    QCOMPARE(r.receivedCount("terminal length 0"), 1);
    const double prompt = firstTime(log, false, "Switch>");
    const double length = firstTime(log, true, "terminal length 0");
    QVERIFY2(length - prompt >= 250 && length - prompt <= 600,
             qPrintable(QString::number(length - prompt)));
    QVERIFY(r.notices.isEmpty());
}

// A "#####" banner line is no prompt, and "Password:" inside a banner line is no question:
// neither the paced banner nor the same words written one byte at a time get an answer.
void TestSessionEngine::bannerTextIsNoPrompt()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("banners"), 9600));
    r.wake();
    QVERIFY(r.sw.waitForSent("Switch>", 8000));
    QVERIFY(r.sw.waitForReceived("terminal length 0\r\n", 2000));
    QTest::qWait(500);

    const QList<TranscriptEntry> log = r.sw.transcript();
    QVERIFY(r.sw.sent().contains("factory Password: is on the label"));
    QVERIFY(firstTime(log, true, "terminal length 0") > firstTime(log, false, "Switch>"));
    QCOMPARE(r.receivedCount("terminal length 0"), 1);
    QCOMPARE(r.receivedCount(kPassword.toUtf8()), 1);
    QCOMPARE(r.receivedCount("admin"), 1);

    // Each read may now end right after the word; what follows on the line tells.
    const QByteArray before = r.sw.received();
    r.sw.say("\r\nNote: the Password: of this unit is on its label\r\nSwitch>", 20);
    QVERIFY(r.sw.waitForSent("label\r\nSwitch>", 5000));
    QTest::qWait(400);
    QCOMPARE(r.sw.received(), before);
}

void TestSessionEngine::threeFailedLoginRoundsStopTheAnswers()
{
    Rig r;
    r.creds.password = QStringLiteral("Wrong-Pass9");
    QVERIFY(r.open(QStringLiteral("login")));
    r.wake();
    // Three rounds, then a fourth "Username:" that stays unanswered.
    QVERIFY(r.sw.waitForReceived("Wrong-Pass9\r\nadmin\r\nWrong-Pass9\r\nadmin\r\nWrong-Pass9\r\n",
                                 5000));
    QTRY_COMPARE_WITH_TIMEOUT(int(r.sw.sent().count("Username: ")), 4, 3000);
    QTest::qWait(800);
    QCOMPARE(r.receivedCount("admin\r\n"), 3);
    QCOMPARE(r.receivedCount("Wrong-Pass9\r\n"), 3);
    QCOMPARE(r.notices, QStringList{ SessionEngine::loginStoppedNotice() });
    QVERIFY(!r.sw.received().contains("terminal length"));

    // A new connection starts counting afresh.
    r.creds.password = kPassword;
    r.link.disconnect();
    r.engine.reset();
    QVERIFY(r.link.connect());
    r.sw.say("\r\nUsername: ");   // the console still waits for a user name
    QVERIFY(r.sw.waitForSent("Switch>", 5000));
    QCOMPARE(r.receivedCount(kPassword.toUtf8() + "\r\n"), 1);
}

// The login and enable requests type their answers themselves; the prompts their writes
// provoke are not answered a second time.
void TestSessionEngine::credentialRequestsTypeEachAnswerOnce()
{
    Rig r;
    QVERIFY(r.open(QStringLiteral("login")));
    r.creds.username.clear();   // the automatic login leaves "Username:" to the request
    r.wake();
    QVERIFY(r.sw.waitForSent("Username: ", 5000));
    QTest::qWait(100);
    r.creds.username = kUser;
    QVERIFY(r.engine.sendLogin());
    QVERIFY(r.sw.waitForSent("Switch>", 5000));
    QTest::qWait(600);
    QCOMPARE(r.receivedCount("admin\r\n"), 1);
    QCOMPARE(r.receivedCount(kPassword.toUtf8()), 1);

    QVERIFY(r.engine.sendEnable());
    QVERIFY(r.sw.waitForSent("Switch#", 5000));
    QTest::qWait(600);
    QCOMPARE(r.receivedCount("enable\r\n"), 1);
    QCOMPARE(r.receivedCount(kEnable.toUtf8()), 1);
    QCOMPARE(r.receivedCount(kPassword.toUtf8()), 1);
}

void TestSessionEngine::pagerGetsOneSpace_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("whole marker in one read") << QStringLiteral("enable-secret");
    QTest::newRow("one byte per 20 ms") << QStringLiteral("paging-slow");
}

void TestSessionEngine::pagerGetsOneSpace()
{
    QFETCH(QString, scenario);
    Rig r;
    QVERIFY(r.open(scenario));
    r.engine.sendCommand(QStringLiteral("show version"));
    QVERIFY(r.sw.waitForSent("Configuration register is 0x2102", 15000));
    QVERIFY(r.sw.waitForReceived("terminal length 0\r\n", 3000));
    const int pages = int(r.sw.sent().count("--More--"));
    QVERIFY(pages >= 2);
    QCOMPARE(r.sw.received(),
             "show version\r" + QByteArray(pages, ' ') + "terminal length 0\r\n");

    // The marker is case-sensitive.
    const QByteArray before = r.sw.received();
    r.sw.say("\r\n --more-- ");
    QVERIFY(r.sw.waitForSent("--more--"));
    QTest::qWait(300);
    QCOMPARE(r.sw.received(), before);
}

void TestSessionEngine::wireFormAndEcho_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("echo");
    QTest::newRow("blanks around") << QStringLiteral("  show version  ")
                                   << QByteArray("show version\r") << QStringLiteral("show version\n");
    QTest::newRow("tab and accent dropped on the wire")
        << QStringLiteral("desc\tcaf\u00e9") << QByteArray("desccaf\r")
        << QStringLiteral("desc\tcaf\u00e9\n");
    QTest::newRow("a known secret is masked in the echo")
        << QStringLiteral("username admin secret Kestrune-Test1")
        << QByteArray("username admin secret Kestrune-Test1\r")
        << QStringLiteral("username admin secret ********\n");
    // The enable secret holds the login password: the longer one is masked whole.
    QTest::newRow("a secret inside a longer one")
        << QStringLiteral("enable secret Kestrune-Test1-x")
        << QByteArray("enable secret Kestrune-Test1-x\r")
        << QStringLiteral("enable secret ********\n");
}

void TestSessionEngine::wireFormAndEcho()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, wire);
    QFETCH(QString, echo);
    Rig r;
    r.creds.enablePassword = QStringLiteral("Kestrune-Test1-x");
    QVERIFY(r.open(QStringLiteral("enable-secret")));
    r.sw.setSilent(true);
    QStringList echoes;
    QObject::connect(&r.engine, &SessionEngine::echoed, [&](const QString &t) { echoes << t; });
    r.engine.sendCommand(line);
    QVERIFY(r.sw.waitForReceived(wire));
    QCOMPARE(r.sw.received(), wire);
    QCOMPARE(echoes, QStringList{ echo });

    // Raw lines go untrimmed and silently; a closed port warns for commands only.
    r.engine.sendRawLine(QStringLiteral(" x "));
    QVERIFY(r.sw.waitForReceived(wire + " x \r"));
    QCOMPARE(echoes.size(), 1);
    r.link.disconnect();
    QSignalSpy warned(&r.engine, &SessionEngine::notConnected);
    r.engine.sendRawLine(line);
    QCOMPARE(warned.size(), 0);
    r.engine.sendCommand(line);
    QCOMPARE(warned.size(), 1);
    QCOMPARE(echoes.size(), 1);
}

// Received text is masked before anyone sees it, however the reads split the secret.
void TestSessionEngine::secretsAreMaskedAcrossReads_data()
{
    QTest::addColumn<int>("readSize");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("whole") << 1000 << 0;
    QTest::newRow("one character per read") << 1 << 0;
    QTest::newRow("three characters per read") << 3 << 0;
    QTest::newRow("reads slower than the hold-back") << 5 << SessionEngine::HoldBackFlushMs + 60;
}

void TestSessionEngine::secretsAreMaskedAcrossReads()
{
    QFETCH(int, readSize);
    QFETCH(int, pauseMs);
    SessionEngine engine(nullptr);
    engine.setCredentialsProvider([] { return SessionCredentials{ kUser, kPassword, kEnable }; });
    QString shown;
    QStringList responses;
    connect(&engine, &SessionEngine::received, [&](const QString &t) { shown += t; });
    connect(&engine, &SessionEngine::responseReady, [&](const QString &t) { responses << t; });

    const QString text = QStringLiteral(
        "Switch#Kestrune-Test1\r\n% Unknown command\r\nSwitch#show run\r\n"
        "enable password Enable-Test2\r\n username admin password 0 Kestrune-Test1\r\n"
        "Kestrune-Tes is not it; Kestrune-Test1 Kestrune-Test1.\r\nSwitch#");
    for (int i = 0; i < text.size(); i += readSize) {
        engine.receive(text.mid(i, readSize));
        if (pauseMs)
            QTest::qWait(pauseMs);
    }
    QTest::qWait(SessionEngine::HoldBackFlushMs + 50);
    QVERIFY2(!shown.contains(kPassword) && !shown.contains(kEnable), qPrintable(shown));
    QVERIFY(!responses.join(QString()).contains(kPassword));
    if (pauseMs == 0) {
        // Nothing else changes and nothing is lost.
        QCOMPARE(shown, QString(text)
                            .replace(kPassword, SessionEngine::maskText())
                            .replace(kEnable, SessionEngine::maskText()));
    }
    QVERIFY(shown.contains(QLatin1String("Kestrune-Tes is not it")) || pauseMs);
    QVERIFY(shown.endsWith(QLatin1String("Switch#")));
}

// What the terminal shows and the recording keeps is masked after escape sequences and
// control characters are taken out, which would otherwise join a secret that the raw text
// does not hold.
void TestSessionEngine::secretFormsAreMaskedInWhatIsShown_data()
{
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("shown");
    const QString masked = QStringLiteral("pw ") + SessionEngine::maskText() + QStringLiteral(" end\n");
    auto bytes = [](const QString &text) {
        QStringList reads;
        for (const QChar c : text)
            reads << QString(c);
        return reads;
    };
    QTest::newRow("plain") << QStringList{ "pw Kz9vTq4Lmw end\r\n" } << masked;
    QTest::newRow("one character per read") << bytes("pw Kz9vTq4Lmw end\r\n") << masked;
    QTest::newRow("colour inside") << QStringList{ "pw Kz9vT\x1b[1mq4Lmw\x1b[0m end\r\n" } << masked;
    QTest::newRow("escape split across reads")
        << QStringList{ "pw Kz9vT\x1b", "[1", "mq4Lmw\x1b[0m end\r\n" } << masked;
    QTest::newRow("other sequence inside") << QStringList{ "pw Kz9vT\x1b[?25lq4Lmw end\r\n" } << masked;
    QTest::newRow("NUL inside") << QStringList{ QStringLiteral("pw Kz9vT") + QChar(0) + "q4Lmw end\r\n" }
                                << masked;
    QTest::newRow("CR inside") << QStringList{ "pw Kz9vT\rq4Lmw end\r\n" } << masked;
    QTest::newRow("backspace inside") << bytes("pw Kz9vT\bq4Lmw end\r\n") << masked;
    QTest::newRow("no secret") << QStringList{ "pw Kz9vT q4Lmw end\r\n" }
                               << QStringLiteral("pw Kz9vT q4Lmw end\n");
}

void TestSessionEngine::secretFormsAreMaskedInWhatIsShown()
{
    QFETCH(QStringList, reads);
    QFETCH(QString, shown);
    SessionEngine engine(nullptr);
    engine.setCredentialsProvider(
        [] { return SessionCredentials{ kUser, QStringLiteral("Kz9vTq4Lmw"), kEnable }; });
    QString display;
    QList<quint32> colours;
    connect(&engine, &SessionEngine::displayed, [&](const QList<AnsiTextRun> &runs) {
        for (const AnsiTextRun &run : runs) {
            display += run.text;
            colours << run.rgb;
        }
    });
    for (const QString &read : std::as_const(reads))
        engine.receive(read);
    QCOMPARE(display, shown);
    // Colours around the mask are kept: the sequence after it still takes effect.
    engine.receive(QStringLiteral("\x1b[31mred"));
    QCOMPARE(colours.last(), Ansi::Palette[1]);
}

// The buffer goes to the parsers at a prompt on its last line only: a '#' in a port
// description does not cut the table.
void TestSessionEngine::responseBufferWaitsForThePrompt()
{
    SessionEngine engine(nullptr);
    QStringList responses;
    connect(&engine, &SessionEngine::responseReady, [&](const QString &t) { responses << t; });
    engine.receive(QStringLiteral("Port Name Status\r\nGi1/3 Cab #4 > PLC connected 10\r\n"));
    engine.receive(QStringLiteral("Gi1/4 ### notconnect 1\r\nSwi"));
    QVERIFY(responses.isEmpty());
    engine.receive(QStringLiteral("tch#"));
    QCOMPARE(responses.size(), 1);
    QVERIFY(responses.first().startsWith(QLatin1String("Port Name")));
    QVERIFY(responses.first().endsWith(QLatin1String("Switch#")));
    QVERIFY(engine.responseBuffer().isEmpty());

    // Output that never shows a prompt is dropped past the limit.
    const QString line = QString(99, QLatin1Char('x')) + QStringLiteral("\r\n");
    for (int i = 0; i < 600; ++i)
        engine.receive(line);
    QVERIFY(engine.responseBuffer().size() <= SessionEngine::ResponseBufferLimit);
    QCOMPARE(responses.size(), 1);
}

// A line without end costs each read only what it brings: the engine keeps a bounded piece
// of it, and a prompt after it is still seen.
void TestSessionEngine::longLineIsKeptBounded_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("prompt on a line of its own") << QStringLiteral("\r\nSwitch#") << true;
    QTest::newRow("prompt after a carriage return") << QStringLiteral("\rSwitch#") << true;
    QTest::newRow("no prompt: the line goes on") << QStringLiteral(" Switch#") << false;
    QTest::newRow("blanks after a carriage return") << QStringLiteral("\r   Switch#\r  ") << false;
}

void TestSessionEngine::longLineIsKeptBounded()
{
    QFETCH(QString, end);
    QFETCH(bool, prompt);
    SessionEngine engine(nullptr);
    QStringList responses;
    connect(&engine, &SessionEngine::responseReady, [&](const QString &t) { responses << t; });
    const QString piece = QStringLiteral("0123456789abcdef").repeated(16);
    for (int i = 0; i < 2000; ++i) {   // half a million characters in 256-character reads
        engine.receive(piece);
        QVERIFY(engine.keptLineLength() <= SessionEngine::MaxLineKept);
        QVERIFY(engine.responseBuffer().size() <= SessionEngine::ResponseBufferLimit);
    }
    QVERIFY(responses.isEmpty());
    engine.receive(end);
    QCOMPARE(responses.size(), prompt ? 1 : 0);
    QVERIFY(engine.keptLineLength() <= SessionEngine::MaxLineKept);
}

KESTRUNE_TEST_MAIN(TestSessionEngine)
#include "tst_sessionengine.moc"
