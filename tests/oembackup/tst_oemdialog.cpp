// The "Apply OEM Information" dialog by itself: the serial gate and its red label, the banner
// rebuilt from serial and part number, the entries handed over, a "^" refused in place.

#include "app/oeminfodialog.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Works the dialog on its own through its child widgets, which part finds by type and object name;
// a renamed widget shows up as a "no ..." warning. The MOTD text is derived from serial and part
// number, so a test that wants its own banner has to set it last. Typed values come back through
// entries(), and a click on Apply runs the "^" check, whose warning a ScriptedPrompter records.
template<typename T>
T *part(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning() << "no" << name;
    return w;
}

QPushButton *applyButton(QDialog &d)
{
    return part<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok);
}

// index counts from 0. Past the end, value() gives an empty string, so a banner that is too short
// fails the comparison and does not stop the program.
QString bannerLine(QDialog &d, int index)
{
    return part<QPlainTextEdit>(d, "motdBannerEdit")->toPlainText().split(QLatin1Char('\n')).value(index);
}

} // namespace

class TestOemDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsAsThePartSays();
    void serialGate_data();
    void serialGate();
    void bannerFollowsSerialAndPartNumber();
    void entriesAreTrimmed();
    void caretRefusedAndDialogKept_data();
    void caretRefusedAndDialogKept();
};

void TestOemDialog::startsAsThePartSays()
{
    OemInfoDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Apply OEM Information"));
    QCOMPARE(d.minimumWidth(), 500);
    QCOMPARE(applyButton(d)->text(), QStringLiteral("Apply to Switch"));
    QVERIFY(!applyButton(d)->isEnabled());
    // isHidden, not isVisible: the dialog is not shown in this test, so isVisible would be false
    // for its children, hidden or not.
    QVERIFY(!part<QLabel>(d, "serialRequiredLabel")->isHidden());
    QCOMPARE(part<QLineEdit>(d, "hostnameEdit")->text(), QStringLiteral("Drovane"));
    QCOMPARE(part<QLineEdit>(d, "partNumberEdit")->text(), QStringLiteral("DROVANE-111001"));
    QCOMPARE(part<QLineEdit>(d, "serialEdit")->placeholderText(),
             QStringLiteral("e.g. DRVN-0001 (minimum 6 characters)"));
    QVERIFY(part<QLineEdit>(d, "contactEdit")->text().startsWith(QLatin1String("Talnor Systems - ")));
    QCOMPARE(part<QPlainTextEdit>(d, "loginBannerEdit")->toPlainText(),
             QStringLiteral("Authorised personnel only. All access is logged."));
    // With no serial yet, the box holds the placeholder in its S/N line.
    QCOMPARE(part<QPlainTextEdit>(d, "motdBannerEdit")->toPlainText(),
             OemInfo::motdBanner(QStringLiteral("DROVANE-111001"), QString()));
    QVERIFY(part<QCheckBox>(d, "gi13Check")->isChecked());
    QVERIFY(part<QCheckBox>(d, "descriptionsCheck")->isChecked());
}

void TestOemDialog::serialGate_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("DRVN-0001") << "DRVN-0001" << true;
    QTest::newRow("six characters") << "DRVN-1" << true;
    QTest::newRow("five characters") << "DRVN1" << false;
    // Eleven characters as typed, five after trimming: the blanks must not open the gate.
    QTest::newRow("five with blanks around") << "   DRVN1   " << false;
    QTest::newRow("empty") << "" << false;
}

void TestOemDialog::serialGate()
{
    QFETCH(QString, serial);
    QFETCH(bool, enabled);
    OemInfoDialog d;
    auto *edit = part<QLineEdit>(d, "serialEdit");
    edit->setText(QStringLiteral("DRVN-0001"));   // from enabled, so each row is a change
    edit->setText(serial);
    QCOMPARE(applyButton(d)->isEnabled(), enabled);
    // Label and button are opposites, so one value serves both: the label is hidden when Apply is
    // enabled and shown when it is not.
    QCOMPARE(part<QLabel>(d, "serialRequiredLabel")->isHidden(), enabled);
}

void TestOemDialog::bannerFollowsSerialAndPartNumber()
{
    OemInfoDialog d;
    auto *banner = part<QPlainTextEdit>(d, "motdBannerEdit");
    // Text typed by hand lasts until the serial or part number changes; the rebuild replaces the
    // box as a whole.
    banner->setPlainText(QStringLiteral("typed by hand"));
    QTest::keyClicks(part<QLineEdit>(d, "serialEdit"), QStringLiteral("DRVN-0001"));
    QCOMPARE(bannerLine(d, 5), QStringLiteral("*        S/N: DRVN-0001                        *"));
    QVERIFY(!banner->toPlainText().contains(QLatin1String("by hand")));

    // An empty part number does not leave the line blank; the banner falls back to the default
    // one.
    part<QLineEdit>(d, "partNumberEdit")->clear();
    QCOMPARE(bannerLine(d, 4), QStringLiteral("*        P/N: DROVANE-111001                   *"));
    QTest::keyClicks(part<QLineEdit>(d, "partNumberEdit"), QStringLiteral("DROVANE-2"));
    QCOMPARE(bannerLine(d, 4), QStringLiteral("*        P/N: DROVANE-2                        *"));
    QCOMPARE(bannerLine(d, 5), QStringLiteral("*        S/N: DRVN-0001                        *"));
}

void TestOemDialog::entriesAreTrimmed()
{
    OemInfoDialog d;
    part<QLineEdit>(d, "hostnameEdit")->setText(QStringLiteral("  cell-7 "));
    part<QLineEdit>(d, "serialEdit")->setText(QStringLiteral(" DRVN-0001 "));
    part<QLineEdit>(d, "locationEdit")->setText(QStringLiteral(" Server Room A "));
    // A cleared domain stays empty and gets no default; the queue then leaves its line out.
    part<QLineEdit>(d, "domainEdit")->clear();
    part<QPlainTextEdit>(d, "loginBannerEdit")->setPlainText(QStringLiteral("\n  Hello\n\n"));
    part<QCheckBox>(d, "gi13Check")->setChecked(false);

    const OemInfo::Entries e = d.entries();
    QCOMPARE(e.hostname, QStringLiteral("cell-7"));
    QCOMPARE(e.serial, QStringLiteral("DRVN-0001"));
    QCOMPARE(e.location, QStringLiteral("Server Room A"));
    QCOMPARE(e.domain, QString());
    QCOMPARE(e.loginBanner, QStringLiteral("Hello"));
    // Built from the trimmed serial, although the field was given blanks around it.
    QCOMPARE(e.motdBanner, OemInfo::motdBanner(QStringLiteral("DROVANE-111001"),
                                               QStringLiteral("DRVN-0001")));
    QVERIFY(!e.convertGi13);
    // Left untouched, so it shows that the two check boxes are not mixed up.
    QVERIFY(e.setDescriptions);
}

void TestOemDialog::caretRefusedAndDialogKept_data()
{
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("bannerName");
    QTest::newRow("MOTD") << "motdBannerEdit" << "MOTD";
    QTest::newRow("login") << "loginBannerEdit" << "login";
}

void TestOemDialog::caretRefusedAndDialogKept()
{
    QFETCH(QString, editName);
    QFETCH(QString, bannerName);
    ScriptedPrompter prompter;
    OemInfoDialog d;
    // Needed for the isVisible checks, which would be false on a dialog that was not shown.
    d.show();
    // Set before the banner for two reasons: the serial rebuilds the MOTD text and would wipe the
    // "^", and without it Apply is disabled and a click does nothing.
    part<QLineEdit>(d, "serialEdit")->setText(QStringLiteral("DRVN-0001"));
    auto *edit = part<QPlainTextEdit>(d, editName.toLatin1().constData());
    edit->setPlainText(QStringLiteral("line one\nup^here"));

    applyButton(d)->click();
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Invalid Banner"));
    QCOMPARE(prompter.lastCall().text,
             QStringLiteral("The %1 banner contains \"^\", which ends a banner on the switch."
                            "\n\nRemove it and apply again.")
                 .arg(bannerName));
    QCOMPARE(prompter.lastCall().parent, &d);
    QVERIFY(d.isVisible());
    // Rejected is 0, also the value before there is a result; together with isVisible it says that
    // the dialog was not accepted.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(edit->toPlainText(), QStringLiteral("line one\nup^here"));
    QCOMPARE(part<QLineEdit>(d, "serialEdit")->text(), QStringLiteral("DRVN-0001"));

    edit->setPlainText(QStringLiteral("line one"));
    applyButton(d)->click();
    // Still 1: the second click brought no new warning, so the same dialog can be used on after a
    // refusal.
    QCOMPARE(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
}

KESTRUNE_TEST_MAIN(TestOemDialog)
#include "tst_oemdialog.moc"
