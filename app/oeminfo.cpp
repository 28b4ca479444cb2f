#include "oeminfo.h"

#include "common/configvalue.h"

namespace OemInfo {

namespace {

constexpr int kBannerWidth = 47;   // the box's lines are this long before their closing "*"

using QueuedCmd = SessionEngine::QueuedCmd;

// Pads the text with blanks to 47 characters and puts the closing "*" in the 48th place. The part
// number line with DROVANE-111001 has 28 characters, so it gets 19 blanks. A text of 47 or more is
// not cut; its "*" just moves further right.
QString boxLine(const QString &text)
{
    QString line = text;
    while (line.size() < kBannerWidth)
        line.append(QLatin1Char(' '));
    return line + QLatin1Char('*');
}

// Queues a banner as an opening line, its text lines and the closing "^", so a text of two lines
// gives four entries. Blank lines inside the text are kept. An empty text queues nothing, and the
// banner on the switch stays as it is.
void appendBanner(QList<QueuedCmd> &queue, const QString &kind, const QString &text)
{
    if (text.isEmpty())
        return;
    queue.append(QueuedCmd(QStringLiteral("banner %1 ^").arg(kind)));
    // Raw and without waiting: the switch shows no prompt until the closing "^".
    for (const QString &line : text.split(QLatin1Char('\n')))
        queue.append({ line, true, true });
    // Unlike the text lines this one waits, as the prompt returns once the banner is closed.
    queue.append({ QStringLiteral("^"), true, false });
}

} // namespace

const QList<PortDescription> &portDescriptions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows follow the panel labels; P3 is absent because that port has no interface.
    static const QList<PortDescription> rows = {
        { QStringLiteral("GigabitEthernet1/8"), QStringLiteral("P1"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/4"), QStringLiteral("P2"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/6"), QStringLiteral("P4"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet2/3"), QStringLiteral("P5"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet2/7"), QStringLiteral("P6"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/7"), QStringLiteral("P7"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/9"), QStringLiteral("P8"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet2/4"), QStringLiteral("P9"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet2/1"), QStringLiteral("P10"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/10"), QStringLiteral("P11"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet1/3"), QStringLiteral("P12"), QStringLiteral("J2") },
        { QStringLiteral("GigabitEthernet2/6"), QStringLiteral("P13"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/12"), QStringLiteral("P14"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/2"), QStringLiteral("P15"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/8"), QStringLiteral("P16"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/5"), QStringLiteral("P17"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/10"), QStringLiteral("P18"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/13"), QStringLiteral("P19"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/9"), QStringLiteral("P20"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/11"), QStringLiteral("P21"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/16"), QStringLiteral("P22"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/15"), QStringLiteral("P23"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet2/14"), QStringLiteral("P24"), QStringLiteral("J3") },
        { QStringLiteral("GigabitEthernet1/5"), QStringLiteral("SFP1 BiDi"), QStringLiteral("J4") },
        { QStringLiteral("TenGigabitEthernet1/1"), QStringLiteral("SFP2 10Gig"),
          QStringLiteral("J4") },
        { QStringLiteral("TenGigabitEthernet1/2"), QStringLiteral("SFP3 10Gig"),
          QStringLiteral("J4") },
    };
    return rows;
}

QString defaultHostname()
{
    return QStringLiteral("Drovane");
}

QString defaultPartNumber()
{
    return QStringLiteral("DROVANE-111001");
}

QString defaultDomain()
{
    return QStringLiteral("drovane.local");
}

QString defaultContact()
{
    return QStringLiteral("Talnor Systems - support@talnor.example");
}

QString defaultLoginBanner()
{
    return QStringLiteral("Authorised personnel only. All access is logged.");
}

QString serialPlaceholder()
{
    return QStringLiteral("<enter serial number>");
}

// A serial of five letters with a blank on each side is seven characters long but counts as five
// and is refused; "ABCDEF" has six and passes.
bool isSerialAccepted(const QString &serial)
{
    return serial.trimmed().size() > MinSerialExclusive;
}

QString motdBanner(const QString &partNumber, const QString &serial)
{
    const QString pn = partNumber.trimmed().isEmpty() ? defaultPartNumber() : partNumber.trimmed();
    const QString sn = serial.trimmed().isEmpty() ? serialPlaceholder() : serial.trimmed();
    const QString stars(kBannerWidth, QLatin1Char('*'));
    const QStringList lines = {
        stars,
        QStringLiteral("*        Drovane Managed Switch               *"),
        QStringLiteral("*        Talnor Systems                        *"),
        boxLine(QStringLiteral("*        www.talnor.example")),
        boxLine(QStringLiteral("*        P/N: ") + pn),
        boxLine(QStringLiteral("*        S/N: ") + sn),
        QLatin1Char('*') + QString(46, QLatin1Char(' ')) + QLatin1Char('*'),
        QStringLiteral("*  Unauthorised access is prohibited.          *"),
        stars,
    };
    // Joined by line feeds, on which appendBanner() later splits the text into single lines again.
    return lines.join(QLatin1Char('\n'));
}

QString locationText(const QString &location, const QString &serial)
{
    const QString where = location.trimmed();
    const QString sn = serial.trimmed();
    if (where.isEmpty())
        return QStringLiteral("Drovane S/N: %1").arg(sn);
    // Both values go in through one arg() call, so a "%2" typed into the location stays plain text
    // and is not replaced by the serial. "Rack 3" and DRVN-0001 give "Rack 3, Drovane S/N:
    // DRVN-0001".
    return QStringLiteral("%1, Drovane S/N: %2").arg(where, sn);
}

// Tests the MOTD first and names one banner at a time: when both hold a "^", the login banner is
// reported only after the MOTD has been corrected.
QString bannerWithDelimiter(const QString &motd, const QString &login)
{
    if (motd.contains(QLatin1Char('^')))
        return QStringLiteral("MOTD");
    if (login.contains(QLatin1Char('^')))
        return QStringLiteral("login");
    return QString();
}

QString invalidBannerTitle()
{
    return QStringLiteral("Invalid Banner");
}

QString invalidBannerText(const QString &bannerName)
{
    return QStringLiteral("The %1 banner contains \"^\", which ends a banner on the switch.\n\n"
                          "Remove it and apply again.")
        .arg(bannerName);
}

QString invalidValueText(const Entries &e)
{
    using ConfigValue::Field;
    const struct
    {
        const char *what;
        const QString &value;
        Field field;
    } values[] = {
        { "hostname", e.hostname, Field::OneWord },
        // Inside the banner only.
        { "part number", e.partNumber, Field::BannerLine },
        // Inside the banner and the location line.
        { "serial number", e.serial, Field::FreeText },
        { "domain name", e.domain, Field::OneWord },
        { "contact", e.contact, Field::FreeText },
        { "location", e.location, Field::FreeText },
        { "MOTD banner", e.motdBanner, Field::BannerLine },
        { "login banner", e.loginBanner, Field::BannerLine },
    };
    for (const auto &v : values) {
        // A banner is typed a line at a time: its line feeds end those lines.
        const QStringList lines = v.field == Field::BannerLine
            ? v.value.split(QLatin1Char('\n'))
            : QStringList{ v.value };
        for (const QString &line : lines) {
            const QString text = ConfigValue::invalidValueText(QLatin1String(v.what), line, v.field);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

QString accountLine(const QString &accountName, const QString &accountPassword)
{
    return QStringLiteral("username %1 privilege 15 secret %2").arg(accountName, accountPassword);
}

QList<QueuedCmd> commandQueue(const Entries &e, const QString &accountName,
                              const QString &accountPassword)
{
    QList<QueuedCmd> queue;
    auto add = [&queue](const QString &line) { queue.append(QueuedCmd(line)); };

    // "terminal length 0" is an EXEC command and so stands before "configure terminal"; it keeps
    // long output from halting at a pager prompt. Configuration mode in turn needs the privileges
    // that "enable" gives.
    add(QStringLiteral("enable"));
    add(QStringLiteral("terminal length 0"));
    add(QStringLiteral("configure terminal"));
    add(QStringLiteral("service unsupported-transceiver"));
    add(QStringLiteral("errdisable recovery cause link-flap"));
    add(QStringLiteral("errdisable recovery interval 30"));
    // Empty entries are left out, so the switch keeps its current value. Hostname and domain come
    // before the RSA key further down, because IOS names the key after them.
    if (!e.hostname.isEmpty())
        add(QStringLiteral("hostname %1").arg(e.hostname));
    if (!e.domain.isEmpty())
        add(QStringLiteral("ip domain name %1").arg(e.domain));

    // The password goes out unechoed; the terminal shows the line with it masked.
    queue.append(QueuedCmd(accountLine(accountName, accountPassword), true, false,
                           accountLine(accountName, SessionEngine::maskText())));

    if (!e.contact.isEmpty())
        add(QStringLiteral("snmp-server contact %1").arg(e.contact));
    // Sent without a test, since locationText() never returns an empty text: the serial's label is
    // there even without a location.
    add(QStringLiteral("snmp-server location %1").arg(locationText(e.location, e.serial)));
    appendBanner(queue, QStringLiteral("motd"), e.motdBanner);
    appendBanner(queue, QStringLiteral("login"), e.loginBanner);

    // The bare "switchport" comes first, because a routed port has to become a layer 2 port before
    // the access settings can apply.
    if (e.convertGi13) {
        for (const char *line : { "interface GigabitEthernet1/3", "switchport",
                                  "switchport mode access", "switchport access vlan 1",
                                  "no shutdown", "exit" })
            add(QLatin1String(line));
    }
    if (e.setDescriptions) {
        // Three commands per row, 78 for the 26 rows. The first row gives "interface
        // GigabitEthernet1/8", "description Drovane P1 [J2]" and "exit".
        for (const PortDescription &row : portDescriptions()) {
            add(QStringLiteral("interface %1").arg(row.interfaceName));
            add(QStringLiteral("description Drovane %1 [%2]").arg(row.label, row.connector));
            add(QStringLiteral("exit"));
        }
    }

    // Local login is switched on only here, after the account line was queued above, so that there
    // is a name to log in with. "end" leaves configuration mode before "write memory", an EXEC
    // command that saves the changes made up to then.
    for (const char *line :
         { "aaa new-model", "aaa authentication login default local",
           "aaa authorization exec default local", "crypto key generate rsa modulus 2048",
           "ip ssh version 2", "ip ssh time-out 60", "ip ssh authentication-retries 3",
           "line vty 0 15", "transport input ssh", "login local", "exit", "netconf-yang",
           "netconf-yang feature candidate-datastore", "restconf", "ip http secure-server", "end",
           "write memory" })
        add(QLatin1String(line));
    return queue;
}

QString progressStatus()
{
    return QStringLiteral("Applying OEM information to switch...");
}

QString completionStatus()
{
    return QStringLiteral("OEM information applied and saved.");
}

QString completionTitle()
{
    return QStringLiteral("OEM Info Applied");
}

QString completionText()
{
    return QStringLiteral("OEM information has been configured and saved to startup config.");
}

QString missingEnableTitle()
{
    return QStringLiteral("Missing Enable Password");
}

QString missingEnableText()
{
    return QStringLiteral("Please set the enable/secret password in the Credentials tab first.\n\n"
                          "The OEM setup requires privileged EXEC mode.");
}

} // namespace OemInfo
