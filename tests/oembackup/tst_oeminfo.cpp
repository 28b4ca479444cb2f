// The OEM sequence without a screen: the MOTD box, the location text, the banner check and
// the command queue built from the dialog's entries.

#include "app/oeminfo.h"
#include "testmain.h"
#include "valuerefusal.h"

#include <QHash>
#include <QTest>

using QueuedCmd = SessionEngine::QueuedCmd;

namespace {

// Baseline for the tests that change one or two fields. The two port options are not set here, so
// a test that depends on them sets them itself.
OemInfo::Entries sample()
{
    OemInfo::Entries e;
    e.hostname = QStringLiteral("Drovane");
    e.partNumber = OemInfo::defaultPartNumber();
    e.serial = QStringLiteral("DRVN-0001");
    e.domain = OemInfo::defaultDomain();
    e.contact = OemInfo::defaultContact();
    // With no location the SNMP location line still appears and carries the serial alone:
    // "snmp-server location Drovane S/N: DRVN-0001".
    e.location = QString();
    // Reads the part number and serial set above, so those two must come first. The banner is a
    // finished text: a test that changes e.serial afterwards leaves the old serial in the banner.
    e.motdBanner = OemInfo::motdBanner(e.partNumber, e.serial);
    e.loginBanner = OemInfo::defaultLoginBanner();
    return e;
}

// Drops the raw, noWait and shown members, so comparing the result proves text and order but
// nothing about how a line is sent. The flag tests walk the queue itself.
QStringList lines(const QList<QueuedCmd> &queue)
{
    QStringList out;
    for (const QueuedCmd &c : queue)
        out << c.cmd;
    return out;
}

// First exact match of a whole line, or -1 when it is missing. A "^" line closes both banners, so
// this finds the MOTD's end; the login banner's end needs lastIndexOf.
int indexOf(const QList<QueuedCmd> &queue, const QString &line)
{
    return int(lines(queue).indexOf(line));
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each test from the slot of the
// same name plus "_data". The tests share no members: each builds its own entries and calls
// OemInfo directly, so they can be run singly.
class TestOemInfo : public QObject
{
    Q_OBJECT

private slots:
    void bannerBox_data();
    void bannerBox();
    void bannerBoxFrame();
    void locationText_data();
    void locationText();
    void bannerDelimiter_data();
    void bannerDelimiter();
    void misreadEntries_data();
    void misreadEntries();
    void portOptions_data();
    void portOptions();
    void optionalLinesLeftOut();
    void bannerEntriesAndFlags();
    void accountLineRawWithMaskedEcho();
};

// A value line is a star, 8 blanks, a 5-character label such as "P/N: ", the value padded to 33
// and a closing star: 1 + 8 + 5 + 33 + 1 = 48 characters.
void TestOemInfo::bannerBox_data()
{
    QTest::addColumn<QString>("partNumber");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("pnLine");
    QTest::addColumn<QString>("snLine");

    QTest::newRow("serial typed")
        << "DROVANE-111001" << "DRVN-0001"
        << "*        P/N: DROVANE-111001                   *"
        << "*        S/N: DRVN-0001                        *";
    // The two empty values fall back differently: the part number to its default, the serial to a
    // visible placeholder of 21 characters, which is then padded with 12 blanks.
    QTest::newRow("empty part number and serial")
        << "" << ""
        << "*        P/N: DROVANE-111001                   *"
        << "*        S/N: <enter serial number>            *";
    // Trimming has to happen before padding. "  PN-7 " becomes 4 characters plus 29 blanks;
    // padding the untrimmed text would shift the value and leave fewer blanks after it.
    QTest::newRow("blanks around the values")
        << "  PN-7 " << " DRVN-0001  "
        << "*        P/N: PN-7                             *"
        << "*        S/N: DRVN-0001                        *";
    // The upper edge of the padding: a value of exactly 33 characters gets no blank, and the star
    // still stands in column 48.
    QTest::newRow("33 characters fill the line")
        << QString(33, QLatin1Char('P')) << QString(33, QLatin1Char('S'))
        << "*        P/N: " + QString(33, QLatin1Char('P')) + "*"
        << "*        S/N: " + QString(33, QLatin1Char('S')) + "*";
    // Long values are neither cut nor wrapped. 40 characters give a line of 14 + 40 + 1 = 55, and
    // 34 give 49, so the box loses its straight edge but not its content.
    QTest::newRow("over 33 characters: the star follows the value")
        << QString(40, QLatin1Char('P')) << QString(34, QLatin1Char('S'))
        << "*        P/N: " + QString(40, QLatin1Char('P')) + "*"
        << "*        S/N: " + QString(34, QLatin1Char('S')) + "*";
}

void TestOemInfo::bannerBox()
{
    QFETCH(QString, partNumber);
    QFETCH(QString, serial);
    QFETCH(QString, pnLine);
    QFETCH(QString, snLine);

    const QStringList box = OemInfo::motdBanner(partNumber, serial).split(QLatin1Char('\n'));
    // The count holds for the overlong rows too, which shows that a long value stays on its own
    // line. Index 4 is the part number and index 5 the serial, counted from 0.
    QCOMPARE(box.size(), 9);
    QCOMPARE(box.at(4), pnLine);
    QCOMPARE(box.at(5), snLine);
}

void TestOemInfo::bannerBoxFrame()
{
    const QString text = OemInfo::motdBanner(QString(), QStringLiteral("DRVN-0001"));
    // A trailing newline would make the split below return a tenth, empty element.
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    const QStringList box = text.split(QLatin1Char('\n'));
    QCOMPARE(box.size(), 9);
    // The star rows are one character shorter than most of the box: 47 against 48.
    const QString stars(47, QLatin1Char('*'));
    QCOMPARE(box.at(0), stars);
    QCOMPARE(box.at(8), stars);
    QCOMPARE(box.at(1), QStringLiteral("*        Drovane Managed Switch               *"));
    QCOMPARE(box.at(2), QStringLiteral("*        Talnor Systems                        *"));
    QCOMPARE(box.at(6), QLatin1Char('*') + QString(46, QLatin1Char(' ')) + QLatin1Char('*'));
    QCOMPARE(box.at(7), QStringLiteral("*  Unauthorised access is prohibited.          *"));
    // Widths 47 and 48 as the box has them; line 4 holds the web address.
    const int widths[] = { 47, 47, 48, 48, 48, 48, 48, 48, 47 };
    // The failure message gives the line counted from 1, so a wrong width at index 3 is reported
    // as 4.
    for (int i = 0; i < 9; ++i)
        QVERIFY2(box.at(i).size() == widths[i], qPrintable(QString::number(i + 1)));
    // The address line is pinned by its start, its closing star and its width of 48 from the loop
    // above; the text between is left open.
    QVERIFY(box.at(3).startsWith(QStringLiteral("*        www.")));
    QVERIFY(box.at(3).endsWith(QLatin1Char('*')));
}

// The comma belongs to the location, not to the serial: without a location the text starts
// straight at "Drovane S/N". A location of blanks counts as none.
void TestOemInfo::locationText_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with a location") << "Server Room A"
                                     << "Server Room A, Drovane S/N: DRVN-0001";
    QTest::newRow("without") << "" << "Drovane S/N: DRVN-0001";
    QTest::newRow("blanks only") << "   " << "Drovane S/N: DRVN-0001";
}

void TestOemInfo::locationText()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    // Gets the location untrimmed, so the "blanks only" row shows that locationText() itself
    // treats blanks as empty.
    QCOMPARE(OemInfo::locationText(location, QStringLiteral("DRVN-0001")), expected);

    OemInfo::Entries e = sample();
    // The entries get the trimmed text, so in the "blanks only" row the queue is built from an
    // empty location, while the direct call above saw three blanks.
    e.location = location.trimmed();
    QVERIFY(lines(OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p")))
                .contains(QStringLiteral("snmp-server location ") + expected));
}

// "^" opens and closes a banner on the switch, so one inside the text would end the banner early
// and leave the rest to be read as commands. The last column is the name of the offending banner,
// empty when there is none.
void TestOemInfo::bannerDelimiter_data()
{
    QTest::addColumn<QString>("motd");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("named");
    QTest::newRow("none") << "a\nb" << "c" << "";
    // The delimiter counts anywhere in a line, not just when it stands alone as in the next row.
    QTest::newRow("in the MOTD") << "up ^ here" << "c" << "MOTD";
    QTest::newRow("in the login banner") << "a" << "^" << "login";
    // One name comes back even if both texts are bad, so the user is told about the login banner
    // after the MOTD has been corrected.
    QTest::newRow("both: the MOTD first") << "^" << "^" << "MOTD";
}

void TestOemInfo::bannerDelimiter()
{
    QFETCH(QString, motd);
    QFETCH(QString, login);
    QFETCH(QString, named);
    QCOMPARE(OemInfo::bannerWithDelimiter(motd, login), named);
    // The message is built from the returned name, so it is checked only in the rows that have
    // one.
    if (!named.isEmpty())
        QCOMPARE(OemInfo::invalidBannerText(named),
                 QStringLiteral("The %1 banner contains \"^\", which ends a banner on the "
                                "switch.\n\nRemove it and apply again.")
                     .arg(named));
}

// What is refused depends on the entry. A blank is refused in the hostname but accepted in the
// location; a "?" is refused in the domain and location but accepted in the part number and the
// MOTD. Accented letters are refused wherever the rows try them.
void TestOemInfo::misreadEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");   // empty: accepted
    // Builds the expected message from the label the user sees, which can differ from the row's
    // key: key "domain" has the label "domain name", key "serial" the label "serial number".
    const auto text = [](const char *what, const char *problem) {
        return kestrune::testkit::invalidValueText(QLatin1String(what), QLatin1String(problem));
    };
    const char *ascii = kestrune::testkit::outsideAscii();
    // An empty key leaves the sample untouched and so proves that the defaults pass the check
    // themselves.
    QTest::newRow("the sample") << "" << "" << "";
    QTest::newRow("hostname with a blank") << "hostname" << "Drovane 7"
                                           << text("hostname", "a blank");
    QTest::newRow("domain with a \"?\"") << "domain" << "drovane?.local"
                                         << text("domain name", "a \"?\"");
    QTest::newRow("location with an umlaut") << "location" << "Z\u00fcrich"
                                             << text("location", ascii);
    QTest::newRow("location with blanks") << "location" << "Server Room A, Rack 3" << "";
    QTest::newRow("location with a \"?\"") << "location" << "Rack ?" << text("location", "a \"?\"");
    // A tab is an ASCII character, yet it is reported with the same wording as an umlaut.
    QTest::newRow("contact with a tab") << "contact" << "noc\tdesk" << text("contact", ascii);
    QTest::newRow("serial with an accent") << "serial" << "DRVN-\u00e90001"
                                           << text("serial number", ascii);
    QTest::newRow("part number with a \"?\"") << "partNumber" << "DROVANE-?" << "";
    QTest::newRow("part number with an accent") << "partNumber" << "DROVAN\u00c9"
                                                << text("part number", ascii);
    // The newline separates banner lines and is not judged as a character; blanks and "?" within a
    // line pass.
    QTest::newRow("MOTD line with a \"?\" and blanks") << "motd" << "Who are you?\nLine two" << "";
    // The literal reads as "one", a newline, "t", a tab and "wo", so the tab sits in the second
    // line. The check must therefore look beyond the first line of a banner.
    QTest::newRow("MOTD line with a tab") << "motd" << "one\nt\two" << text("MOTD banner", ascii);
    QTest::newRow("login banner with an accent") << "login" << "Acc\u00e8s r\u00e9serv\u00e9"
                                                 << text("login banner", ascii);
}

void TestOemInfo::misreadEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    using E = OemInfo::Entries;
    // Maps a row's key to a pointer to the member it changes. A new row needs its key in this
    // table: value() returns a null member pointer for an unknown key, and writing through that is
    // undefined.
    const QHash<QString, QString E::*> fields = {
        { "hostname", &E::hostname }, { "domain", &E::domain },     { "location", &E::location },
        { "contact", &E::contact },   { "serial", &E::serial },     { "partNumber", &E::partNumber },
        { "motd", &E::motdBanner },   { "login", &E::loginBanner },
    };
    E e = sample();
    // The empty key of "the sample" is not in the table, so the write has to be skipped for it.
    if (!entry.isEmpty())
        e.*fields.value(entry) = value;
    // An empty result means accepted, which is why accepted rows carry an empty refusal.
    QCOMPARE(OemInfo::invalidValueText(e), refusal);
}

void TestOemInfo::portOptions_data()
{
    QTest::addColumn<bool>("gi13");
    QTest::addColumn<bool>("descriptions");
    QTest::newRow("both") << true << true;
    QTest::newRow("Gi1/3 only") << true << false;
    QTest::newRow("descriptions only") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestOemInfo::portOptions()
{
    QFETCH(bool, gi13);
    QFETCH(bool, descriptions);
    OemInfo::Entries e = sample();
    e.convertGi13 = gi13;
    e.setDescriptions = descriptions;
    const QList<QueuedCmd> queue = OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p"));
    const QStringList all = lines(queue);
    // Holds for all four combinations: the options add lines in the middle and never after the
    // save.
    QCOMPARE(all.last(), QStringLiteral("write memory"));

    const int aaa = indexOf(queue, QStringLiteral("aaa new-model"));
    // The sample has both banners, so two lines are "^". The last one closes the login banner, and
    // the optional port lines start right behind it.
    const int loginEnd = int(all.lastIndexOf(QStringLiteral("^")));
    QVERIFY(aaa > loginEnd);
    // Takes the lines strictly between the two marks. With the banner's end at 40 and "aaa
    // new-model" at 47 it would return 47 - 40 - 1 = 6 lines, 41 to 46.
    const QStringList between = all.mid(loginEnd + 1, aaa - loginEnd - 1);
    const QStringList gi13Block = { "interface GigabitEthernet1/3", "switchport",
                                    "switchport mode access", "switchport access vlan 1",
                                    "no shutdown", "exit" };
    // The six-line Gi1/3 block comes before the descriptions. With the option off, mid(0, 0) is
    // empty and is compared with an empty list.
    QCOMPARE(between.mid(0, gi13 ? 6 : 0), gi13 ? gi13Block : QStringList());
    const QStringList descs = between.mid(gi13 ? 6 : 0);
    // 78 lines are 26 blocks of three: interface, description, exit. A port added to or taken from
    // the descriptions changes this number by 3.
    QCOMPARE(descs.size(), descriptions ? 78 : 0);
    if (descriptions) {
        QCOMPARE(descs.mid(0, 3), QStringList({ "interface GigabitEthernet1/8",
                                                "description Drovane P1 [J2]", "exit" }));
        // Offset 30 is the eleventh block, which belongs to P12, so a block's place and its port
        // number differ. Gi1/3 is also the interface of the optional block above; with both
        // options on it is entered twice.
        QCOMPARE(descs.mid(30, 3), QStringList({ "interface GigabitEthernet1/3",
                                                 "description Drovane P12 [J2]", "exit" }));
        // Offset 75 is the 26th and last block, 75 + 3 = 78.
        QCOMPARE(descs.mid(75, 3), QStringList({ "interface TenGigabitEthernet1/2",
                                                 "description Drovane SFP3 10Gig [J4]", "exit" }));
    }
    // Looks at the whole queue, not just the part between the marks, so a stray interface block
    // elsewhere is found too.
    if (!gi13 && !descriptions) {
        for (const QString &line : all)
            QVERIFY2(!line.startsWith(QLatin1String("interface")), qPrintable(line));
    }
    // Port lines carry neither flag, unlike the banner text and the account line.
    for (const QueuedCmd &c : queue) {
        if (c.cmd.startsWith(QLatin1String("interface")) || c.cmd.startsWith(QLatin1String("description")))
            QVERIFY(!c.raw && !c.noWait);
    }
}

void TestOemInfo::optionalLinesLeftOut()
{
    OemInfo::Entries e = sample();
    const QStringList full = lines(OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p")));
    // The order matters on IOS: hostname and domain name precede the RSA key, whose default name
    // is made from both, and the local account exists before the AAA lines make logins depend on
    // it.
    QCOMPARE(full.mid(0, 11),
             QStringList({ "enable", "terminal length 0", "configure terminal",
                           "service unsupported-transceiver",
                           "errdisable recovery cause link-flap", "errdisable recovery interval 30",
                           "hostname Drovane", "ip domain name drovane.local",
                           "username u privilege 15 secret p",
                           "snmp-server contact Talnor Systems - support@talnor.example",
                           "snmp-server location Drovane S/N: DRVN-0001" }));

    // Clearing these three removes their lines completely; no bare "hostname" or "snmp-server
    // contact" is left behind.
    e.hostname.clear();
    e.domain.clear();
    e.contact.clear();
    const QStringList lean = lines(OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p")));
    // Exactly three lines fewer, so nothing else hangs on these entries. The account moves up from
    // index 8 to 6, and the location stays because the serial fills it.
    QCOMPARE(lean.size(), full.size() - 3);
    QCOMPARE(lean.mid(0, 8),
             QStringList({ "enable", "terminal length 0", "configure terminal",
                           "service unsupported-transceiver",
                           "errdisable recovery cause link-flap", "errdisable recovery interval 30",
                           "username u privilege 15 secret p",
                           "snmp-server location Drovane S/N: DRVN-0001" }));
    // Row 16 whole and in order, always at the end.
    QCOMPARE(lean.mid(lean.size() - 17),
             QStringList({ "aaa new-model", "aaa authentication login default local",
                           "aaa authorization exec default local",
                           "crypto key generate rsa modulus 2048", "ip ssh version 2",
                           "ip ssh time-out 60", "ip ssh authentication-retries 3",
                           "line vty 0 15", "transport input ssh", "login local", "exit",
                           "netconf-yang", "netconf-yang feature candidate-datastore", "restconf",
                           "ip http secure-server", "end", "write memory" }));
}

void TestOemInfo::bannerEntriesAndFlags()
{
    OemInfo::Entries e = sample();
    // The empty middle line must survive the split as a command of its own, or the banner would
    // lose its blank line on the switch.
    e.motdBanner = QStringLiteral("first\n\nthird");
    e.loginBanner.clear();
    e.convertGi13 = false;
    e.setDescriptions = false;
    const QList<QueuedCmd> queue = OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p"));
    const int at = indexOf(queue, QStringLiteral("banner motd ^"));
    // Rules out both -1 for a missing banner and 0, since the session and configuration lines have
    // to come first.
    QVERIFY(at > 0);
    struct Expect { const char *cmd; bool raw; bool noWait; };
    // Text lines are raw and not waited for, because the switch returns no prompt until the banner
    // is closed. The closing "^" is raw as well but waited for, as the prompt comes back after it.
    const Expect expected[] = { { "banner motd ^", false, false }, { "first", true, true },
                                { "", true, true }, { "third", true, true },
                                { "^", true, false } };
    for (int i = 0; i < 5; ++i) {
        const QueuedCmd &c = queue.at(at + i);
        QCOMPARE(c.cmd, QLatin1String(expected[i].cmd));
        QCOMPARE(c.raw, expected[i].raw);
        QCOMPARE(c.noWait, expected[i].noWait);
    }
    // No login banner: no "banner login" row at all; the next line follows the MOTD's end.
    QVERIFY(indexOf(queue, QStringLiteral("banner login ^")) < 0);
    // Five banner rows from "at" put the next line at at + 5. This works because both port options
    // were switched off above; otherwise their blocks would stand here.
    QCOMPARE(queue.at(at + 5).cmd, QStringLiteral("aaa new-model"));

    // The mirrored case: no MOTD, but a login banner of one line, giving three rows.
    e.motdBanner.clear();
    e.loginBanner = QStringLiteral("one line");
    const QStringList onlyLogin =
        lines(OemInfo::commandQueue(e, QStringLiteral("u"), QStringLiteral("p")));
    QVERIFY(!onlyLogin.contains(QStringLiteral("banner motd ^")));
    // A missing banner gives -1; mid() then starts at the top of the queue and the comparison
    // below fails.
    const int login = int(onlyLogin.indexOf(QStringLiteral("banner login ^")));
    QCOMPARE(onlyLogin.mid(login, 3), QStringList({ "banner login ^", "one line", "^" }));
}

void TestOemInfo::accountLineRawWithMaskedEcho()
{
    // The password contains a blank, which must reach the command unchanged and without quotes.
    const QList<QueuedCmd> queue = OemInfo::commandQueue(sample(), QStringLiteral("drovane-1"),
                                                         QStringLiteral("Velmora 8605"));
    int found = 0;
    for (const QueuedCmd &c : queue) {
        if (!c.cmd.startsWith(QLatin1String("username ")))
            continue;
        ++found;
        QCOMPARE(c.cmd, QStringLiteral("username drovane-1 privilege 15 secret Velmora 8605"));
        QVERIFY(c.raw);
        QVERIFY(!c.noWait);
        // The echo has 8 stars for a password of 12 characters, so it does not give away the
        // length.
        QCOMPARE(c.shown, QStringLiteral("username drovane-1 privilege 15 secret ********"));
    }
    // Without this count the loop above would also pass for a queue with no account line.
    QCOMPARE(found, 1);
    // Nothing else carries an echo of its own.
    for (const QueuedCmd &c : queue)
        QVERIFY(c.shown.isEmpty() || c.cmd.startsWith(QLatin1String("username ")));
}

KESTRUNE_TEST_MAIN(TestOemInfo)
#include "tst_oeminfo.moc"
