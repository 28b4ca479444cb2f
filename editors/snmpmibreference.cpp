/*
 * Holds the built-in reference on SNMP MIBs: the names to choose from, a detailed page of OIDs for
 * some of them and a generic page for the rest. The detailed pages are put together by one builder
 * function each through ReferenceText, which lines up names, OIDs and descriptions and adds sample
 * commands. They are built together at the first lookup and kept in a table next to their search
 * keys. snmpMibDetails goes from a name to its text by looking for a key contained in the name.
 * That match is the only link between a name and its page, so their spellings must agree.
 */
#include "snmpmibreference.h"

#include "common/provisioningsettings.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Object rows: the OID starts in this column when the indented name leaves room for it
// (else one blank follows the name), the description in the second.
constexpr int kOidColumn = 34;
// 34 + 33 = 67. This leaves room for an OID of 31 characters and two blanks before the
// description.
constexpr int kDescriptionColumn = kOidColumn + 33;

// Filled by position in braces, so name, number and description have to keep this order. The
// number is given for each object because the lists below skip some, and a place in the list is
// not the object's number.
struct Object
{
    const char *name;
    int n;                      // fills the %1 of the rows' OID pattern
    const char *description;    // nullptr: none
};

// Collects one page in m_text, in the order of the calls. The constructor has already written the
// title and its rule, so a builder goes on with the base OID and returns text() at the end.
class ReferenceText
{
public:
    explicit ReferenceText(const char *title)
    {
        line(QLatin1String(title));
        // The rule is 64 characters wide whatever the length of the title.
        line(QString(64, QLatin1Char('=')));
    }

    void line(const QString &text) { m_text += text + QLatin1Char('\n'); }
    // Takes the string literals of the builders and reads them as Latin-1, one byte for one
    // character. Keep them plain ASCII: a bullet stored as UTF-8 would come out as several wrong
    // characters.
    void line(const char *text) { line(QLatin1String(text)); }
    void blank() { m_text += QLatin1Char('\n'); }

    // Lays out one line in three steps: the name, padded to the OID column, then the OID, then the
    // description if there is one. Both columns are least positions, so a long name or OID moves
    // what follows to the right and is not cut off.
    void row(const char *name, const QString &oid, const char *description, int indent = 2)
    {
        QString text = QString(indent, QLatin1Char(' ')) + QLatin1String(name);
        // At least one blank stays between name and OID. "sysDescr.0" with its indent has 12
        // characters and is padded to 34; a name that reaches 34 with its indent gets a single
        // blank, so its OID starts in column 35.
        text = text.size() < kOidColumn ? text.leftJustified(kOidColumn) : text + QLatin1Char(' ');
        text += oid;
        if (description) {
            // The description starts in column 67 or two blanks after the OID, whichever is
            // further right. The row of cpmCPUInterruptMonIntervalValue is 65 characters long at
            // this point, and 65 + 2 just meets the column. The cast gives std::max two values of
            // the same type.
            const int at = std::max(kDescriptionColumn, int(text.size()) + 2);
            text = text.leftJustified(at) + QLatin1String(description);
        }
        line(text);
    }

    // One row per object, its OID the pattern with %1 replaced by the object's number.
    void rows(const char *pattern, std::initializer_list<Object> objects, int indent = 2)
    {
        // In the pattern a digit must not follow "%1" directly, since arg would read "%10" as
        // place marker ten. The patterns here have a dot or the end of the text after it.
        for (const Object &o : objects)
            row(o.name, QString::fromLatin1(pattern).arg(o.n), o.description, indent);
    }

    void walk(const char *oid) { example("snmpwalk", oid); }
    void get(const char *target) { example("snmpget", target); }

    QString text() const { return m_text; }

private:
    // Common form of the walk and get lines. The community shown is the built-in read-only default
    // and not a configured one, so the finished pages can be kept without regard to the settings.
    void example(const char *tool, const char *target)
    {
        // The three values are put in by one arg call, which replaces the markers in a single
        // pass. A percent sign in one value is therefore not taken as the marker for another.
        line(QStringLiteral("  %1 -v2c -c %2 <switch> %3")
                 .arg(QLatin1String(tool), ProvisioningSettings::kDefaultReadOnlyCommunity,
                      QLatin1String(target)));
    }

    // Ends in a line feed after each call that adds to it, so the next one starts on a fresh line.
    QString m_text;
};

// Two kinds of OID stand on this page. A single value ends in ".0", the instance to ask for:
// sysUpTime with number 3 becomes .1.3.6.1.2.1.1.3.0. The ifTable rows stop at the column, and a
// query for one port has to add that port's ifIndex.
QString rfc1213Text()
{
    ReferenceText t("RFC1213-MIB (MIB-II) - Standard System MIB");
    t.line("Base OID: 1.3.6.1.2.1 (iso.org.dod.internet.mgmt.mib-2)");
    t.blank();
    t.line("SYSTEM GROUP (1.3.6.1.2.1.1)");
    t.rows(".1.3.6.1.2.1.1.%1.0",
           { { "sysDescr.0", 1, "System description (text)" },
             { "sysObjectID.0", 2, "Vendor object identifier" },
             { "sysUpTime.0", 3, "Time since restart (1/100 s)" },
             { "sysContact.0", 4, "Contact person" },
             { "sysName.0", 5, "Host name" },
             { "sysLocation.0", 6, "Physical location" },
             { "sysServices.0", 7, "Services offered (bit mask)" } });
    t.blank();
    t.line("INTERFACES GROUP (1.3.6.1.2.1.2)");
    t.row("ifNumber.0", QStringLiteral(".1.3.6.1.2.1.2.1.0"), "Number of interfaces");
    t.row("ifTable", QStringLiteral(".1.3.6.1.2.1.2.2"), "Interface table");
    // The numbers run from 1 to 8 and then jump to 10, 14, 16 and 20, as only some columns are
    // listed. The indent of 4 sets them below the row of their table; the OIDs still line up,
    // because the padding counts the indent.
    t.rows(".1.3.6.1.2.1.2.2.1.%1",
           { { "ifIndex", 1, "Interface index" },
             { "ifDescr", 2, "Interface name" },
             { "ifType", 3, "Interface type (6=ethernet)" },
             { "ifMtu", 4, "MTU (bytes)" },
             { "ifSpeed", 5, "Speed (bits per second)" },
             { "ifPhysAddress", 6, "MAC address" },
             { "ifAdminStatus", 7, "Admin status (1=up,2=down)" },
             { "ifOperStatus", 8, "Oper status (1=up,2=down)" },
             { "ifInOctets", 10, "Octets in (32-bit counter)" },
             { "ifInErrors", 14, "Inbound errors (packets)" },
             { "ifOutOctets", 16, "Octets out (32-bit counter)" },
             { "ifOutErrors", 20, "Outbound errors (packets)" } },
           4);
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.2.1.1");
    // A name in place of a numeric OID works where the SNMP tool has the defining MIB loaded; the
    // numeric form works without it.
    t.get("sysUpTime.0");
    return t.text();
}

// ifXTable adds to the ifTable of MIB-II and uses the same ifIndex, so values from the two pages
// can be joined for a port.
QString ifMibText()
{
    ReferenceText t("IF-MIB - Interface Extensions MIB");
    t.line("Base OID: 1.3.6.1.2.1.31 (iso.org.dod.internet.mgmt.mib-2.ifMIB)");
    t.blank();
    t.line("ifXTable (1.3.6.1.2.1.31.1.1) - Extended Interface Table");
    // The last fixed 1 is the table's entry, and the column follows it: the table is
    // 1.3.6.1.2.1.31.1.1, and ifAlias with number 18 becomes .1.3.6.1.2.1.31.1.1.1.18.
    t.rows(".1.3.6.1.2.1.31.1.1.1.%1",
           { { "ifName", 1, "Short interface name (Gi1/0/1)" },
             { "ifInMulticastPkts", 2, "Multicast packets in" },
             { "ifInBroadcastPkts", 3, "Broadcast packets in" },
             { "ifOutMulticastPkts", 4, "Multicast packets out" },
             { "ifOutBroadcastPkts", 5, "Broadcast packets out" },
             { "ifHCInOctets", 6, "Octets in (64-bit counter)" },
             { "ifHCOutOctets", 10, "Octets out (64-bit counter)" },
             { "ifHighSpeed", 15, "Speed (Mbit/s)" },
             { "ifAlias", 18, "Interface description" } });
    t.blank();
    // A 32-bit octet counter starts again after 4,294,967,296 bytes. A full 1 Gbit/s link moves
    // that in about 34 seconds, so a slower poll can miss a wrap.
    t.line("Note: Use HC (High Capacity) counters for 64-bit values on high-speed interfaces.");
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.2.1.31.1.1.1.1");
    // 10001 is an example ifIndex. The walk above lists the interface names, and the last number
    // of each answer is the index to use here.
    t.get("ifHighSpeed.10001");
    return t.text();
}

// The state is not in the same column of each table: it is 7 for voltage, 6 for temperature and 3
// for fans and power supplies. A row copied from one block to another needs its number changed as
// well.
QString envmonText()
{
    ReferenceText t("CISCO-ENVMON-MIB - Environmental Monitoring");
    t.line("Base OID: 1.3.6.1.4.1.9.9.13 (enterprises.cisco.ciscoMgmt.ciscoEnvMonMIB)");
    t.blank();
    t.line("ciscoEnvMonObjects (1.3.6.1.4.1.9.9.13.1)");
    t.blank();
    t.line("VOLTAGE STATUS TABLE");
    t.row("ciscoEnvMonVoltageStatusTable", QStringLiteral(".1.3.6.1.4.1.9.9.13.1.2"), nullptr);
    t.rows(".1.3.6.1.4.1.9.9.13.1.2.1.%1",
           { { "ciscoEnvMonVoltageStatusDescr", 2, "Test point name" },
             { "ciscoEnvMonVoltageStatusValue", 3, "Voltage (millivolts)" },
             { "ciscoEnvMonVoltageState", 7, "State (1-6)" } },
           4);
    t.blank();
    t.line("TEMPERATURE STATUS TABLE");
    // The name has 33 characters, 35 with the indent, so it passes column 34 and the OID starts in
    // column 36, after one blank. nullptr leaves the line without a description.
    t.row("ciscoEnvMonTemperatureStatusTable", QStringLiteral(".1.3.6.1.4.1.9.9.13.1.3"), nullptr);
    t.rows(".1.3.6.1.4.1.9.9.13.1.3.1.%1",
           { { "ciscoEnvMonTempStatusDescr", 2, "Sensor name" },
             { "ciscoEnvMonTempStatusValue", 3, "Temperature (degrees Celsius)" },
             { "ciscoEnvMonTempState", 6, "State (1-6)" } },
           4);
    t.blank();
    t.line("FAN STATUS TABLE");
    t.row("ciscoEnvMonFanStatusTable", QStringLiteral(".1.3.6.1.4.1.9.9.13.1.4"), nullptr);
    t.rows(".1.3.6.1.4.1.9.9.13.1.4.1.%1",
           { { "ciscoEnvMonFanStatusDescr", 2, "Fan name" },
             { "ciscoEnvMonFanState", 3, "State (1-6)" } },
           4);
    t.blank();
    t.line("POWER SUPPLY STATUS TABLE");
    t.row("ciscoEnvMonSupplyStatusTable", QStringLiteral(".1.3.6.1.4.1.9.9.13.1.5"), nullptr);
    t.rows(".1.3.6.1.4.1.9.9.13.1.5.1.%1",
           { { "ciscoEnvMonSupplyStatusDescr", 2, "Power supply name" },
             { "ciscoEnvMonSupplyState", 3, "State (1-6)" } },
           4);
    t.blank();
    // Spells out the "State (1-6)" of the four blocks above, which share these values.
    t.line("State Values: 1=normal, 2=warning, 3=critical, 4=shutdown, 5=notPresent, "
           "6=notFunctioning");
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.4.1.9.9.13.1.3");
    return t.text();
}

// The page covers two tables with different prefixes, one indexed by VLAN and one by port, so each
// has its own pattern.
QString vtpText()
{
    ReferenceText t("CISCO-VTP-MIB - VLAN Trunking Protocol MIB");
    t.line("Base OID: 1.3.6.1.4.1.9.9.46 (enterprises.cisco.ciscoMgmt.ciscoVtpMIB)");
    t.blank();
    t.line("vtpVlanTable (1.3.6.1.4.1.9.9.46.1.3.1) - VLAN Configuration");
    t.rows(".1.3.6.1.4.1.9.9.46.1.3.1.1.%1",
           { { "vtpVlanState", 2, "VLAN state (1=operational)" },
             { "vtpVlanType", 3, "VLAN type (1=ethernet)" },
             { "vtpVlanName", 4, "VLAN name" },
             { "vtpVlanMtu", 5, "VLAN MTU (bytes)" } });
    t.blank();
    t.line("vlanTrunkPortTable (1.3.6.1.4.1.9.9.46.1.6.1) - Trunk Ports");
    // Column 13 tells how the port is set and column 14 whether it is trunking now, so the two can
    // differ. The columns between 5 and 13 are left out.
    t.rows(".1.3.6.1.4.1.9.9.46.1.6.1.1.%1",
           { { "vlanTrunkPortVlansEnabled", 4, "Allowed VLANs (bit map)" },
             { "vlanTrunkPortNativeVlan", 5, "Native VLAN" },
             { "vlanTrunkPortDynamicState", 13, "DTP mode (1=on,2=off)" },
             { "vlanTrunkPortDynamicStatus", 14, "Trunking (1=yes,2=no)" } });
    t.blank();
    t.line("To get all VLAN names:");
    // This is column 4, vtpVlanName. The instance after it holds the management domain and the
    // VLAN number, so VLAN 10 in domain 1 answers under an OID ending in 4.1.10.
    t.walk("1.3.6.1.4.1.9.9.46.1.3.1.1.4");
    t.blank();
    t.line("To get trunk port native VLANs:");
    t.walk("1.3.6.1.4.1.9.9.46.1.6.1.1.5");
    return t.text();
}

// The first table holds one row per interface, the second one row per secured address, which is
// why they need separate patterns.
QString portSecurityText()
{
    ReferenceText t("CISCO-PORT-SECURITY-MIB - Port Security");
    t.line("Base OID: 1.3.6.1.4.1.9.9.315 (enterprises.cisco.ciscoMgmt.ciscoPortSecurityMIB)");
    t.blank();
    t.line("cpsIfConfigTable (1.3.6.1.4.1.9.9.315.1.2.1) - Port Security Config");
    // Numbers 7 and 9 are not listed, so a new row has to bring its own number and cannot be given
    // the next one in line.
    t.rows(".1.3.6.1.4.1.9.9.315.1.2.1.1.%1",
           { { "cpsIfPortSecurityEnable", 1, "Enabled (1=true,2=false)" },
             { "cpsIfPortSecurityStatus", 2, "Status (1=up,2=down,3=shut)" },
             { "cpsIfMaxSecureMacAddr", 3, "Maximum secure MACs" },
             { "cpsIfCurrentSecureMacAddrCount", 4, "Secure MACs now" },
             { "cpsIfSecureMacAddrAgingTime", 5, "Aging time (minutes)" },
             { "cpsIfSecureMacAddrAgingType", 6, "Aging type (1=absolute)" },
             { "cpsIfViolationAction", 8, "Violation action (1-3)" },
             { "cpsIfSecureLastMacAddress", 10, "Last secure MAC seen" } });
    t.blank();
    // Gives the meaning of the range "(1-3)" in the row of cpsIfViolationAction; the two have to
    // be kept in step.
    t.line("Violation Actions: 1=shutdown, 2=restrict, 3=protect");
    t.blank();
    t.line("cpsSecureMacAddressTable (1.3.6.1.4.1.9.9.315.1.2.2) - Secure MACs");
    t.rows(".1.3.6.1.4.1.9.9.315.1.2.2.1.%1",
           { { "cpsSecureMacAddress", 1, "Secure MAC address" },
             { "cpsSecureMacAddrType", 2, "Type (1=static,2=dynamic)" },
             { "cpsSecureMacAddrRemainingAge", 3, "Remaining age (minutes)" } });
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.4.1.9.9.315.1.2.1");
    return t.text();
}

// Joins two MIBs from separate branches of the OID tree, the IEEE one below 1.0.8802 and the Cisco
// one below 1.3.6.1.4.1.9, so the two patterns share no prefix. snmpMibReferences lists the page
// under one key for each MIB.
QString dot1xText()
{
    ReferenceText t("CISCO-PAE-MIB / IEEE8021-PAE-MIB - 802.1X Authentication");
    t.line("IEEE 802.1X Base OID: 1.0.8802.1.1.1 (ieee8021paeMIB)");
    t.line("Cisco Extensions: 1.3.6.1.4.1.9.9.220 (ciscoPaeMIB)");
    t.blank();
    t.line("dot1xAuthConfigTable (1.0.8802.1.1.1.1.2.1) - Auth Config");
    // Four objects have nullptr and end after the OID. dot1xAuthAdminControlledDirections has 34
    // characters, 36 with the indent, so its OID starts in column 37 and out of line with the
    // shorter names.
    t.rows(".1.0.8802.1.1.1.1.2.1.1.%1",
           { { "dot1xAuthPaeState", 1, "Authenticator state (1-9)" },
             { "dot1xAuthBackendAuthState", 2, "Backend state (1-7)" },
             { "dot1xAuthAdminControlledDirections", 3, nullptr },
             { "dot1xAuthOperControlledDirections", 4, nullptr },
             { "dot1xAuthAuthControlledPortStatus", 5, nullptr },
             { "dot1xAuthAuthControlledPortControl", 6, nullptr },
             { "dot1xAuthQuietPeriod", 7, "Quiet period (seconds)" },
             { "dot1xAuthTxPeriod", 8, "EAP request period (seconds)" },
             { "dot1xAuthSuppTimeout", 9, "Supplicant timeout (seconds)" },
             { "dot1xAuthServerTimeout", 10, "Server timeout (seconds)" },
             { "dot1xAuthMaxReq", 11, "Maximum EAP requests" },
             { "dot1xAuthReAuthPeriod", 12, "Reauth period (seconds)" },
             { "dot1xAuthReAuthEnabled", 13, "Reauth on (1=true,2=false)" } });
    t.blank();
    t.line("Cisco Extensions (1.3.6.1.4.1.9.9.220)");
    t.rows(".1.3.6.1.4.1.9.9.220.1.1.1.%1",
           { { "cpaePortMode", 2, "Host mode (1=single,2=multi)" },
             { "cpaeGuestVlanNumber", 3, "Guest VLAN (0=none)" },
             { "cpaePortAuthState", 5, "Port authorisation state" } });
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.0.8802.1.1.1.1.2.1");
    return t.text();
}

// Another page for two MIBs. The standard part tells whether a port gives power and why not, the
// Cisco part adds the figures in milliwatts: 15400 there means 15.4 W.
QString poeText()
{
    ReferenceText t("POWER-ETHERNET-MIB / CISCO-POWER-ETHERNET-EXT-MIB - PoE");
    t.line("Standard PoE OID: 1.3.6.1.2.1.105 (pethMIB)");
    t.line("Cisco Extensions: 1.3.6.1.4.1.9.9.402 (ciscoPowerEthernetExtMIB)");
    t.blank();
    t.line("pethPsePortTable (1.3.6.1.2.1.105.1.1) - PSE Port Status");
    // The value 2 of the priority is not spelled out in its row; it lies between critical and low.
    // Detection status has too many values for the column, so they follow in a line below.
    t.rows(".1.3.6.1.2.1.105.1.1.1.%1",
           { { "pethPsePortAdminEnable", 1, "PoE enabled (1=true,2=false)" },
             { "pethPsePortPowerPairsControlAbility", 2, nullptr },
             { "pethPsePortPowerPairs", 3, "Pairs used (1=signal,2=spare)" },
             { "pethPsePortDetectionStatus", 4, "Detection status (1-6)" },
             { "pethPsePortPowerPriority", 5, "Priority (1=critical,3=low)" },
             { "pethPsePortMPSAbsentCounter", 6, "Power removals (counter)" },
             { "pethPsePortType", 7, "Port type (text)" } });
    t.blank();
    t.line("Detection Status: 1=disabled, 2=searching, 3=deliveringPower, 4=fault, 5=test, "
           "6=otherFault");
    t.blank();
    t.line("Cisco Extensions (1.3.6.1.4.1.9.9.402)");
    t.rows(".1.3.6.1.4.1.9.9.402.1.2.1.%1",
           { { "cpeExtPsePortPwrAvailable", 2, "Power available (milliwatts)" },
             { "cpeExtPsePortPwrAllocated", 3, "Power allocated (milliwatts)" },
             { "cpeExtPsePortPwrConsumption", 4, "Power drawn now (milliwatts)" },
             { "cpeExtPsePortMaxPwrDrawn", 5, "Peak power drawn (milliwatts)" },
             { "cpeExtPsePortEntPhyIndex", 6, "ENTITY-MIB index of the port" },
             { "cpeExtPsePortPolicingCapable", 8, "Policing possible (1=true)" },
             { "cpeExtPsePortPolicingEnable", 9, "Policing on (1=on,2=off)" } });
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.2.1.105.1.1");
    // Column 4 is cpeExtPsePortPwrConsumption, so this walk returns just the power drawn now on
    // each port, while the one above returns the whole standard table.
    t.walk("1.3.6.1.4.1.9.9.402.1.2.1.4");
    return t.text();
}

// The load over 5 seconds, 1 minute and 5 minutes appears twice. Columns 3 to 5 are the deprecated
// objects and columns 6 to 8 replace them, so the sample commands ask for 6 and 8.
QString processText()
{
    ReferenceText t("CISCO-PROCESS-MIB - CPU and Process Monitoring");
    t.line("Base OID: 1.3.6.1.4.1.9.9.109 (enterprises.cisco.ciscoMgmt.ciscoProcessMIB)");
    t.blank();
    t.line("cpmCPUTotalTable (1.3.6.1.4.1.9.9.109.1.1.1) - CPU Utilization");
    t.rows(".1.3.6.1.4.1.9.9.109.1.1.1.1.%1",
           { { "cpmCPUTotalIndex", 1, "CPU index" },
             { "cpmCPUTotalPhysicalIndex", 2, "ENTITY-MIB index of the CPU" },
             { "cpmCPUTotal5sec", 3, "5 s busy (deprecated)" },
             { "cpmCPUTotal1min", 4, "1 min busy (deprecated)" },
             { "cpmCPUTotal5min", 5, "5 min busy (deprecated)" },
             { "cpmCPUTotal5secRev", 6, "5 s busy (percent)" },
             { "cpmCPUTotal1minRev", 7, "1 min busy (percent)" },
             { "cpmCPUTotal5minRev", 8, "5 min busy (percent)" },
             { "cpmCPUMonInterval", 9, "Short interval (seconds)" },
             { "cpmCPUTotalMonIntervalValue", 10, "Busy in interval (percent)" },
             { "cpmCPUInterruptMonIntervalValue", 11, "Interrupt busy (percent)" } });
    t.blank();
    t.line("OLD OIDs (still work):");
    // These objects are single values outside the page's base OID, so they have a pattern of their
    // own with the number before the final 0: avgBusy5 with 58 becomes .1.3.6.1.4.1.9.2.1.58.0.
    t.rows(".1.3.6.1.4.1.9.2.1.%1.0",
           { { "avgBusy1", 57, "1 min busy (percent)" },
             { "avgBusy5", 58, "5 min busy (percent)" } });
    t.blank();
    t.line("Example SNMP Commands:");
    // The last two numbers are column and instance: 6 is cpmCPUTotal5secRev and the 1 after it is
    // the CPU index. The next line asks for the 5 minute value of the same CPU.
    t.get("1.3.6.1.4.1.9.9.109.1.1.1.1.6.1");
    t.get("1.3.6.1.4.1.9.9.109.1.1.1.1.8.1");
    return t.text();
}

// The table has one row per memory pool, and the pool number, listed further down, is the instance
// to add after the column.
QString memoryPoolText()
{
    ReferenceText t("CISCO-MEMORY-POOL-MIB - Memory Utilization");
    t.line("Base OID: 1.3.6.1.4.1.9.9.48 (enterprises.cisco.ciscoMgmt.ciscoMemoryPoolMIB)");
    t.blank();
    t.line("ciscoMemoryPoolTable (1.3.6.1.4.1.9.9.48.1.1) - Memory Pools");
    // The name of the last object has 38 characters, so with its indent and OID the row is 68 long
    // and already past the description column. It has no description; one would start in column
    // 70, out of line with the others.
    t.rows(".1.3.6.1.4.1.9.9.48.1.1.1.%1",
           { { "ciscoMemoryPoolName", 2, "Pool name" },
             { "ciscoMemoryPoolAlternate", 3, "Alternate pool (0=none)" },
             { "ciscoMemoryPoolValid", 4, "Data valid (1=true)" },
             { "ciscoMemoryPoolUsed", 5, "Bytes in use" },
             { "ciscoMemoryPoolFree", 6, "Bytes free" },
             { "ciscoMemoryPoolLargestFree", 7, "Largest free block (bytes)" },
             { "ciscoMemoryPoolLowMemoryNotifThreshold", 8, nullptr } });
    t.blank();
    t.line("Common Memory Pool Indices:");
    t.line("  1 = Processor memory");
    t.line("  2 = I/O memory");
    t.line("  3 = PCI memory");
    t.blank();
    t.line("Calculate Memory Usage %:");
    // The total is not among the columns listed, so it is formed as the sum. With 300 bytes used
    // and 100 free the usage is 300 / 400 * 100 = 75 percent. The two walks below fetch just these
    // columns, 5 and 6.
    t.line("  Usage = (Used / (Used + Free)) * 100");
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.4.1.9.9.48.1.1.1.5");
    t.walk("1.3.6.1.4.1.9.9.48.1.1.1.6");
    return t.text();
}

// One table describes the chassis and its parts. entPhysicalContainedIn holds the entPhysicalIndex
// of the surrounding part, so the rows form a tree; 0 marks a part without a container.
QString entityText()
{
    ReferenceText t("ENTITY-MIB - Physical Entity Information");
    t.line("Base OID: 1.3.6.1.2.1.47 (entityMIB)");
    t.blank();
    t.line("entPhysicalTable (1.3.6.1.2.1.47.1.1.1) - Physical Entities");
    t.rows(".1.3.6.1.2.1.47.1.1.1.1.%1",
           { { "entPhysicalIndex", 1, "Entity index" },
             { "entPhysicalDescr", 2, "Description (text)" },
             { "entPhysicalVendorType", 3, "Vendor type identifier" },
             { "entPhysicalContainedIn", 4, "Index of the container" },
             { "entPhysicalClass", 5, "Entity class (1-11)" },
             { "entPhysicalParentRelPos", 6, "Position in the container" },
             { "entPhysicalName", 7, "Entity name" },
             { "entPhysicalHardwareRev", 8, "Hardware revision" },
             { "entPhysicalFirmwareRev", 9, "Firmware revision" },
             { "entPhysicalSoftwareRev", 10, "Software revision" },
             { "entPhysicalSerialNum", 11, "Serial number" },
             { "entPhysicalMfgName", 12, "Manufacturer" },
             { "entPhysicalModelName", 13, "Model (part number)" } });
    t.blank();
    t.line("Entity Classes: 1=other, 2=unknown, 3=chassis, 4=backplane, 5=container,");
    // The 16 blanks match the length of "Entity Classes: " above, so the values of both lines
    // start in the same column.
    t.line("                6=powerSupply, 7=fan, 8=sensor, 9=module, 10=port, 11=stack");
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.2.1.47.1.1.1.1.7");
    // Column 11 is the serial number and column 7 above it the name. Both answers carry the same
    // entity index, which is how a serial number is matched to its part.
    t.walk("1.3.6.1.2.1.47.1.1.1.1.11");
    return t.text();
}

// The page separates what the neighbours report from what the switch says about itself. Neighbour
// rows stop at the column and need an instance, own values end in ".0".
QString lldpText()
{
    ReferenceText t("LLDP-MIB - Link Layer Discovery Protocol");
    t.line("Base OID: 1.0.8802.1.1.2 (lldpMIB)");
    t.blank();
    t.line("lldpRemTable (1.0.8802.1.1.2.1.4.1) - Remote Devices");
    // The list starts at 4 because columns 1 to 3 of this table are its index parts, which show up
    // in the instance of each answer and cannot be read as values.
    t.rows(".1.0.8802.1.1.2.1.4.1.1.%1",
           { { "lldpRemChassisIdSubtype", 4, "Chassis ID kind (4=MAC)" },
             { "lldpRemChassisId", 5, "Neighbour chassis ID" },
             { "lldpRemPortIdSubtype", 6, "Port ID kind (5=name)" },
             { "lldpRemPortId", 7, "Neighbour port ID" },
             { "lldpRemPortDesc", 8, "Neighbour port description" },
             { "lldpRemSysName", 9, "Neighbour system name" },
             { "lldpRemSysDesc", 10, "Neighbour system description" },
             { "lldpRemSysCapSupported", 11, "Capabilities (bit map)" },
             { "lldpRemSysCapEnabled", 12, "Capabilities on (bit map)" } });
    // This object belongs to the table of management addresses, 1.4.2 and not 1.4.1, so the
    // pattern above does not fit and the row gives its OID in full.
    t.row("lldpRemManAddrIfId", QStringLiteral(".1.0.8802.1.1.2.1.4.2.1.4"),
          "Management address ifIndex");
    t.blank();
    t.line("lldpLocalSystemData (1.0.8802.1.1.2.1.3) - Local Info");
    t.rows(".1.0.8802.1.1.2.1.3.%1.0",
           { { "lldpLocChassisIdSubtype", 1, "Chassis ID kind (4=MAC)" },
             { "lldpLocChassisId", 2, "Own chassis ID" },
             { "lldpLocSysName", 3, "Own system name" },
             { "lldpLocSysDesc", 4, "Own system description" } });
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.0.8802.1.1.2.1.4.1.1.9");
    return t.text();
}

// Neighbour rows have two index parts, the local ifIndex and the neighbour's number on that port,
// so several neighbours behind one port can be told apart.
QString cdpText()
{
    ReferenceText t("CISCO-CDP-MIB - Cisco Discovery Protocol");
    t.line("Base OID: 1.3.6.1.4.1.9.9.23 (enterprises.cisco.ciscoMgmt.ciscoCdpMIB)");
    t.blank();
    t.line("cdpCacheTable (1.3.6.1.4.1.9.9.23.1.2.1) - CDP Neighbors");
    // cdpCacheAddress comes as raw bytes: for address kind 1, 0A 00 00 01 is 10.0.0.1. The numbers
    // jump from 12 to 18, so the last row must keep its own number.
    t.rows(".1.3.6.1.4.1.9.9.23.1.2.1.1.%1",
           { { "cdpCacheIfIndex", 1, "Local ifIndex" },
             { "cdpCacheDeviceIndex", 2, "Neighbour index on the port" },
             { "cdpCacheAddressType", 3, "Address kind (1=ip)" },
             { "cdpCacheAddress", 4, "Neighbour address (hex)" },
             { "cdpCacheVersion", 5, "Neighbour software version" },
             { "cdpCacheDeviceId", 6, "Neighbour device ID" },
             { "cdpCacheDevicePort", 7, "Neighbour port" },
             { "cdpCachePlatform", 8, "Neighbour platform" },
             { "cdpCacheCapabilities", 9, "Capabilities (bit map)" },
             { "cdpCacheVTPMgmtDomain", 10, "VTP domain" },
             { "cdpCacheNativeVLAN", 11, "Neighbour native VLAN" },
             { "cdpCacheDuplex", 12, "Duplex (2=half,3=full)" },
             { "cdpCachePowerConsumption", 18, "Power drawn (milliwatts)" } });
    t.blank();
    t.line("cdpGlobal (1.3.6.1.4.1.9.9.23.1.3) - Global Settings");
    t.rows(".1.3.6.1.4.1.9.9.23.1.3.%1.0",
           { { "cdpGlobalRun", 1, "CDP on (1=true,2=false)" },
             { "cdpGlobalMessageInterval", 2, "Advertisement interval (s)" },
             { "cdpGlobalHoldTime", 3, "Hold time (seconds)" },
             { "cdpGlobalDeviceId", 4, "Own device ID" } });
    t.blank();
    t.line("Example SNMP Commands:");
    // Column 6 gives the device IDs and column 8 in the next line the platforms. Answers with the
    // same instance belong to the same neighbour.
    t.walk("1.3.6.1.4.1.9.9.23.1.2.1.1.6");
    t.walk("1.3.6.1.4.1.9.9.23.1.2.1.1.8");
    return t.text();
}

// Times on this page are values of sysUpTime in hundredths of a second and not clock times: 360000
// means one hour after the start. To get a date they have to be compared with the present
// sysUpTime.
QString configManText()
{
    ReferenceText t("CISCO-CONFIG-MAN-MIB - Configuration Management");
    t.line("Base OID: 1.3.6.1.4.1.9.9.43 (enterprises.cisco.ciscoMgmt.ciscoConfigManMIB)");
    t.blank();
    t.line("ccmHistory (1.3.6.1.4.1.9.9.43.1.1) - Config Change History");
    t.rows(".1.3.6.1.4.1.9.9.43.1.1.%1.0",
           { { "ccmHistoryRunningLastChanged", 1, "Running config changed (ticks)" },
             { "ccmHistoryRunningLastSaved", 2, "Running config saved (ticks)" },
             { "ccmHistoryStartupLastChanged", 3, "Startup config changed (ticks)" } });
    t.blank();
    t.line("ccmHistoryEventTable (1.3.6.1.4.1.9.9.43.1.1.6) - Event History");
    // The event table is number 6 of the history group, after the single values above, so its
    // columns sit one level deeper: 6 for the table, 1 for the entry, then the column. The user
    // name, for example, ends in 6.1.8.
    t.rows(".1.3.6.1.4.1.9.9.43.1.1.6.1.%1",
           { { "ccmHistoryEventIndex", 1, "Event index" },
             { "ccmHistoryEventTime", 2, "When (sysUpTime ticks)" },
             { "ccmHistoryEventCommandSource", 3, "Source (1=CLI,2=SNMP)" },
             { "ccmHistoryEventConfigSource", 4, "Copied from (3=running)" },
             { "ccmHistoryEventConfigDestination", 5, "Copied to (4=startup)" },
             { "ccmHistoryEventTerminalType", 6, "Terminal kind (2=console)" },
             { "ccmHistoryEventTerminalNumber", 7, "Terminal line number" },
             { "ccmHistoryEventTerminalUser", 8, "User name" },
             { "ccmHistoryEventTerminalLocation", 9, "Terminal address" } });
    t.blank();
    t.line("ccmCopy (1.3.6.1.4.1.9.9.43.1.2) - Config Copy Operations");
    t.line("  Used for SNMP-based config backup/restore");
    t.blank();
    t.line("Useful SNMP Trap:");
    t.line("  ccmCLIRunningConfigChanged - Triggered when config changes via CLI");
    t.blank();
    t.line("Example SNMP Commands:");
    // Asks for ccmHistoryRunningLastChanged: number 1 of the group followed by the instance 0.
    t.get("1.3.6.1.4.1.9.9.43.1.1.1.0");
    return t.text();
}

// The page goes through five tables or groups of the same MIB with separate prefixes. Where just
// one object of a table is shown, row() takes the full OID and no pattern is needed.
QString stpText()
{
    ReferenceText t("CISCO-STP-EXTENSIONS-MIB - Spanning Tree Extensions");
    t.line("Base OID: 1.3.6.1.4.1.9.9.82 (enterprises.cisco.ciscoMgmt.ciscoStpExtMIB)");
    t.blank();
    t.line("stpxSpanningTreeObjects (1.3.6.1.4.1.9.9.82.1.1) - Global STP");
    // Global switches, each a single value, hence the ".0" after the number. stpxSpanningTreeType
    // with 1 is the OID the sample command asks for.
    t.rows(".1.3.6.1.4.1.9.9.82.1.1.%1.0",
           { { "stpxSpanningTreeType", 1, "Mode (PVST+/RPVST+/MST)" },
             { "stpxSpanningTreePathCostMode", 2, "Path cost (1=short,2=long)" },
             { "stpxExtendedSysIDAdminEnabled", 3, "Extended system ID (1=true)" },
             { "stpxNotificationEnable", 4, "Notifications (bit map)" },
             { "stpxBackboneFastEnabled", 5, "BackboneFast (1=true)" },
             { "stpxUplinkFastEnabled", 6, "UplinkFast (1=true)" } });
    t.blank();
    t.line("stpxPVSTVlanTable (1.3.6.1.4.1.9.9.82.1.2.1) - Per-VLAN STP");
    t.row("stpxPVSTVlanEnable", QStringLiteral(".1.3.6.1.4.1.9.9.82.1.2.1.1.1"),
          "STP on the VLAN (1=true)");
    t.blank();
    t.line("stpxRPVSTPortTable (1.3.6.1.4.1.9.9.82.1.5.1) - RPVST+ Port Info");
    t.row("stpxRPVSTPortStatus", QStringLiteral(".1.3.6.1.4.1.9.9.82.1.5.1.1.1"),
          "Port status (bit map)");
    t.blank();
    t.line("stpxMSTInstanceTable (1.3.6.1.4.1.9.9.82.1.6.2) - MST Instances");
    t.rows(".1.3.6.1.4.1.9.9.82.1.6.2.1.%1",
           { { "stpxMSTInstanceIndex", 1, "MST instance" },
             { "stpxMSTInstanceVlansMapped", 2, "VLANs mapped (bit map)" } });
    t.blank();
    t.line("stpxInconsistencyTable (1.3.6.1.4.1.9.9.82.1.3.1) - Loop Guard");
    // The values tell about ports held back as inconsistent; a port and VLAN without such a
    // problem need not have a row here, so an empty answer is not a failed query.
    t.rows(".1.3.6.1.4.1.9.9.82.1.3.1.1.%1",
           { { "stpxInconsistencyIndex", 1, "Inconsistency kind" },
             { "stpxInconsistencyPortState", 2, "Port state (1=inconsistent)" } });
    t.blank();
    t.line("Example SNMP Commands:");
    t.get("1.3.6.1.4.1.9.9.82.1.1.1.0");
    return t.text();
}

// The basic settings are single values, the history is a table with one row per stored message.
// The sample walk asks for column 5, the message text.
QString syslogText()
{
    ReferenceText t("CISCO-SYSLOG-MIB - Syslog Management");
    t.line("Base OID: 1.3.6.1.4.1.9.9.41 (enterprises.cisco.ciscoMgmt.ciscoSyslogMIB)");
    t.blank();
    t.line("clogBasic (1.3.6.1.4.1.9.9.41.1.1) - Basic Settings");
    t.rows(".1.3.6.1.4.1.9.9.41.1.1.%1.0",
           { { "clogNotificationEnabled", 1, "Traps on (1=true,2=false)" },
             { "clogMaxSeverity", 3, "Highest severity sent (1-8)" },
             { "clogMsgIgnores", 4, "Messages ignored (counter)" },
             { "clogMsgDrops", 5, "Messages dropped (counter)" } });
    t.blank();
    t.line("clogHistoryTable (1.3.6.1.4.1.9.9.41.1.2.3) - Message History");
    t.rows(".1.3.6.1.4.1.9.9.41.1.2.3.1.%1",
           { { "clogHistIndex", 1, "History index" },
             { "clogHistFacility", 2, "Facility (text)" },
             { "clogHistSeverity", 3, "Severity (1-8)" },
             { "clogHistMsgName", 4, "Message mnemonic" },
             { "clogHistMsgText", 5, "Message text" },
             { "clogHistTimestamp", 6, "When (sysUpTime ticks)" } });
    t.blank();
    t.line("Severity Values:");
    // Each value is one higher than the usual syslog code, which starts at 0: an error is 3 in a
    // syslog message and 4 here.
    t.line("  1=emergency, 2=alert, 3=critical, 4=error, ");
    t.line("  5=warning, 6=notice, 7=info, 8=debug");
    t.blank();
    t.line("clogServer (1.3.6.1.4.1.9.9.41.1.3) - Syslog Servers");
    t.row("clogServerTable", QStringLiteral(".1.3.6.1.4.1.9.9.41.1.3.1"), "Syslog server table");
    t.blank();
    t.line("Example SNMP Commands:");
    t.walk("1.3.6.1.4.1.9.9.41.1.2.3.1.5");
    return t.text();
}

// Turns a braced list of literals into a QStringList. It serves both the list of names and the
// search keys in the table, and reads the literals as Latin-1.
QStringList keys(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *k : list)
        out << QLatin1String(k);
    return out;
}

} // namespace

// The order here is the order shown to the user. The list is built at the first call and the same
// object is returned afterwards, so the reference stays valid while the program runs.
const QStringList &snmpMibNames()
{
    // These texts are also what snmpMibDetails gets as input. Writing "LLDP MIB" for "LLDP-MIB"
    // would break no build, but the name would then lead to the generic page.
    static const QStringList names = keys({
        "RFC1213-MIB (MIB-II)",
        "IF-MIB (Interfaces)",
        "IP-MIB",
        "TCP-MIB",
        "UDP-MIB",
        "SNMPv2-MIB",
        "ENTITY-MIB",
        "BRIDGE-MIB",
        "Q-BRIDGE-MIB",
        "RMON-MIB",
        "RMON2-MIB",
        "LLDP-MIB",
        "IEEE8021-PAE-MIB (802.1X)",
        "POWER-ETHERNET-MIB (PoE)",
        "CISCO-SMI",
        "CISCO-PRODUCTS-MIB",
        "CISCO-ENTITY-FRU-CONTROL-MIB",
        "CISCO-ENTITY-SENSOR-MIB",
        "CISCO-ENVMON-MIB",
        "CISCO-FLASH-MIB",
        "CISCO-MEMORY-POOL-MIB",
        "CISCO-PROCESS-MIB",
        "CISCO-SYSLOG-MIB",
        "CISCO-CONFIG-MAN-MIB",
        "CISCO-IMAGE-MIB",
        "CISCO-STACK-MIB",
        "CISCO-IF-EXTENSION-MIB",
        "CISCO-INTERFACE-XCVR-MONITOR-MIB",
        "CISCO-ERR-DISABLE-MIB",
        "CISCO-ETHERLIKE-EXT-MIB",
        "CISCO-LAG-MIB",
        "CISCO-PAGP-MIB",
        "CISCO-PORT-STORM-CONTROL-MIB",
        "CISCO-UDLDP-MIB",
        "CISCO-VTP-MIB",
        "CISCO-VLAN-MEMBERSHIP-MIB",
        "CISCO-VLAN-IFTABLE-RELATIONSHIP-MIB",
        "CISCO-PRIVATE-VLAN-MIB",
        "CISCO-STP-EXTENSIONS-MIB",
        "CISCO-MAC-AUTH-BYPASS-MIB",
        "CISCO-MAC-NOTIFICATION-MIB",
        "CISCO-PORT-SECURITY-MIB",
        "CISCO-CLASS-BASED-QOS-MIB",
        "CISCO-QOS-PIB-MIB",
        "CISCO-CAR-MIB",
        "CISCO-AAA-SERVER-MIB",
        "CISCO-PAE-MIB (802.1X)",
        "CISCO-DHCP-SNOOPING-MIB",
        "CISCO-IP-SOURCE-GUARD-MIB",
        "CISCO-DYNAMIC-ARP-INSPECTION-MIB",
        "CISCO-STORM-CONTROL-MIB",
        "CISCO-IP-LOCAL-POOL-MIB",
        "CISCO-IETF-IP-MIB",
        "CISCO-HSRP-MIB",
        "CISCO-POWER-ETHERNET-EXT-MIB",
        "CISCO-CDP-MIB",
        "CISCO-IE-POWER-MIB",
        "CISCO-RESILIENT-ETHERNET-PROTOCOL-MIB",
    });
    return names;
}

// The first call runs all the builders, later calls return the finished table. A new detailed page
// needs a builder, a line here and a name in snmpMibNames that contains one of its keys.
const QList<SnmpMibReference> &snmpMibReferences()
{
    // A page can have more than one key. "CISCO-POWER-ETHERNET-EXT-MIB" does not contain
    // "POWER-ETHERNET-MIB", because "EXT" stands in between, so the PoE page needs its second key
    // to be found under both names.
    static const QList<SnmpMibReference> table = {
        { keys({ "RFC1213-MIB", "MIB-II" }), rfc1213Text() },
        { keys({ "IF-MIB" }), ifMibText() },
        { keys({ "CISCO-ENVMON-MIB" }), envmonText() },
        { keys({ "CISCO-VTP-MIB" }), vtpText() },
        { keys({ "CISCO-PORT-SECURITY-MIB" }), portSecurityText() },
        { keys({ "CISCO-PAE-MIB", "IEEE8021-PAE-MIB" }), dot1xText() },
        { keys({ "POWER-ETHERNET-MIB", "CISCO-POWER-ETHERNET" }), poeText() },
        { keys({ "CISCO-PROCESS-MIB" }), processText() },
        { keys({ "CISCO-MEMORY-POOL-MIB" }), memoryPoolText() },
        { keys({ "ENTITY-MIB" }), entityText() },
        { keys({ "LLDP-MIB" }), lldpText() },
        { keys({ "CISCO-CDP-MIB" }), cdpText() },
        { keys({ "CISCO-CONFIG-MAN-MIB" }), configManText() },
        { keys({ "CISCO-STP-EXTENSIONS-MIB" }), stpText() },
        { keys({ "CISCO-SYSLOG-MIB" }), syslogText() },
    };
    return table;
}

// Walks the table from the top and returns the first entry with a key contained in the name, or
// -1. "RFC1213-MIB (MIB-II)" gives 0. An empty name gives -1, as it contains none of the keys.
int snmpMibReferenceIndex(const QString &name)
{
    const QList<SnmpMibReference> &table = snmpMibReferences();
    for (int i = 0; i < table.size(); ++i) {
        for (const QString &key : table.at(i).keys) {
            // The test asks whether the name contains the key, not the reverse, so an addition
            // such as "(Interfaces)" does no harm. A short key placed early could take over longer
            // names: "IP-MIB" would also match "CISCO-IETF-IP-MIB". Upper and lower case have to
            // agree.
            if (name.contains(key, Qt::CaseSensitive))
                return i;
        }
    }
    return -1;
}

// Used for names without a detailed page, for example "TCP-MIB". The name is shown as it was
// passed, with any addition in brackets.
QString snmpMibGenericText(const QString &name)
{
    // "%1" is the one marker, filled by arg at the end. An address added to this text must not
    // contain a percent sign followed by a digit, as arg could take that for a marker too.
    return QStringLiteral(
               "MIB: %1\n"
               "\n"
               "Detailed OID information for this MIB is available in Cisco's MIB documentation.\n"
               "\n"
               "Common resources:\n"
               "\u2022 Cisco MIB Locator: https://mibs.cloudapps.cisco.com/ITDIT/MIBS/servlet/index\n"
               "\u2022 SNMP Object Navigator: "
               "https://snmp.cloudapps.cisco.com/Support/SNMP/do/BrowseOID.do\n"
               "\u2022 IE3300 Config Guide: https://www.cisco.com/c/en/us/support/switches/"
               "catalyst-ie3300-rugged-series/products-installation-and-configuration-guides-list.html\n"
               "\n"
               "To enable SNMP access to this MIB, ensure:\n"
               "1. SNMP agent is enabled\n"
               "2. Appropriate community strings are configured\n"
               "3. ACLs allow SNMP traffic from management stations")
        .arg(name);
}

// Gives a text for whatever name is passed, so the caller has no failure to handle.
QString snmpMibDetails(const QString &name)
{
    const int at = snmpMibReferenceIndex(name);
    // -1 is tested before the table is accessed, since at() must not be called with a negative
    // index.
    return at < 0 ? snmpMibGenericText(name) : snmpMibReferences().at(at).text;
}
