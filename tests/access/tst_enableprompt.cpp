// The enable prompt of the sequences the program types, against the scripted switch console
// behind a login: every "enable" of a workflow gets the Credentials tab's enable password
// (once), the login prompt gets the login password, and no other line ever lands in a
// "Password:" prompt.

#include "accessrig.h"
#include "modalhandler.h"

#include "app/accessworkflows.h"
#include "panel/portconfigdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using Kind = ScriptedPrompter::Kind;

const QString kUser = QStringLiteral("field");
const QString kLogin = QStringLiteral("Brisk-3310");
const QString kEnable = QStringLiteral("Hollow-7742");

// A switch behind a local login that leaves the user at ">", with its own enable secret.
QString loginScenario(const QTemporaryDir &dir)
{
    return kestrune::testkit::ownScenario(
        dir, QStringLiteral("default"),
        { { QStringLiteral("login"),
            QJsonObject{ { QStringLiteral("mode"), QStringLiteral("local") },
                         { QStringLiteral("username"), kUser },
                         { QStringLiteral("password"), kLogin },
                         { QStringLiteral("privilege"), 1 } } },
          { QStringLiteral("enable_secret"), kEnable } });
}

// The line typed at each "Password: " the console showed, in order. The console echoes
// nothing at that prompt, so everything the program sent until its line end is the answer.
QList<QByteArray> typedAtPasswordPrompts(const QList<TranscriptEntry> &log)
{
    QList<QByteArray> answers;
    QByteArray shown;
    bool atPrompt = false;
    QByteArray typed;
    for (const TranscriptEntry &e : log) {
        if (!e.received) {
            shown = (shown + e.bytes).right(64);
            if (!atPrompt && shown.endsWith("Password: ")) {
                atPrompt = true;
                typed.clear();
            }
            continue;
        }
        if (!atPrompt)
            continue;
        typed += e.bytes;
        const qsizetype end = typed.indexOf('\r') >= 0 ? typed.indexOf('\r') : typed.indexOf('\n');
        if (end >= 0) {
            answers.append(typed.left(end));
            atPrompt = false;
            shown.clear();
        }
    }
    return answers;
}

} // namespace

class TestEnablePrompt : public QObject
{
    Q_OBJECT

private slots:
    void enablePromptGetsTheEnablePassword_data();
    void enablePromptGetsTheEnablePassword();
};

void TestEnablePrompt::enablePromptGetsTheEnablePassword_data()
{
    QTest::addColumn<QString>("workflow");
    QTest::newRow("snmp") << "snmp";
    QTest::newRow("factoryReset") << "factoryReset";
    QTest::newRow("portPush") << "portPush";
}

void TestEnablePrompt::enablePromptGetsTheEnablePassword()
{
    QFETCH(QString, workflow);
    // The answer to the enable prompt comes 200 ms after it: the next line must come later.
    const double scale = workflow == QLatin1String("portPush") ? 1.0 : 0.5;
    const QTemporaryDir dir;
    EnablingRig r;
    QVERIFY(r.start(loginScenario(dir), scale));
    r.setCredentials(kUser, kLogin, kEnable);
    QVERIFY(r.connectAndSettle("Switch>"));

    kestrune::testkit::ModalHandler modal;
    if (workflow == QLatin1String("snmp")) {
        r.prompter.answerButton(QStringLiteral("Enable SNMP"));
        emit r.snmpTab()->snmpSetupRequested();
        QTRY_COMPARE_WITH_TIMEOUT(r.calls(Kind::Information).size() + r.calls(Kind::Warning).size(),
                                  1, 10000);
        QCOMPARE(r.calls(Kind::Information).value(0).title, QStringLiteral("SNMP Enabled"));
        QVERIFY(r.sw.received().contains("write memory\r"));
    } else if (workflow == QLatin1String("factoryReset")) {
        r.prompter.answerButton(QStringLiteral("Continue..."));
        r.prompter.answerText(QStringLiteral("FACTORY RESET"));
        run(r.w.get(), "onFactoryReset");
        QTRY_COMPARE_WITH_TIMEOUT(r.calls(Kind::Information).size() + r.calls(Kind::Warning).size(),
                                  1, 15000);
        QCOMPARE(r.calls(Kind::Information).value(0).title, FactoryReset::doneTitle());
        QVERIFY(r.sw.sent().contains("Erase of nvram: complete"));
        QVERIFY(r.sw.sent().contains("System Bootstrap"));
    } else {
        modal.on<PortConfigDialog>([](PortConfigDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("descriptionEdit"))
                ->setText(QStringLiteral("cell uplink"));
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        emit r.child<SwitchPanelWidget>()->portDoubleClicked(1);
        QCOMPARE(modal.handled, 1);
        QTRY_COMPARE_WITH_TIMEOUT(r.w->statusBar()->currentMessage(),
                                  QStringLiteral("Port GigabitEthernet1/8 configuration updated"),
                                  5000);
        QVERIFY(r.sw.received().contains("description cell uplink\r"));
        QVERIFY(r.sw.received().contains("end\r"));
    }
    QTest::qWait(300);

    QCOMPARE(typedAtPasswordPrompts(r.sw.transcript()),
             (QList<QByteArray>{ kLogin.toUtf8(), kEnable.toUtf8() }));
    QVERIFY(!r.sw.sent().contains("% Bad secrets"));
    QVERIFY(!r.sw.sent().contains("% Invalid input"));
    QVERIFY(r.calls(Kind::Warning).isEmpty());
}

KESTRUNE_TEST_MAIN(TestEnablePrompt)
#include "tst_enableprompt.moc"
