// The NETCONF tab's content-match path on a large interface reply (indented text in the
// Configuration page, interface parse into the table and panel, YANG tree), measured on a
// real tab offscreen, with its parts alone; and the in-order line comparison of two long
// texts. Prints figures only.
//   bench_netconfviews [--mb N] [--interfaces N] [--lines N] [--repeat N]
//   defaults 5, 1000, 100000, 3

#include "common/linecompare.h"
#include "netconf/netconfinterfaces.h"
#include "netconf/netconfmessages.h"
#include "netconf/netconfsession.h"
#include "netconf/netconftab.h"
#include "netconf/yangtree.h"
#include "testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableWidget>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// Each interface a short description and as many nested settings as fill its share.
QString buildReply(qsizetype bytes, int interfaces)
{
    QString body;
    body.reserve(bytes + 4096);
    // With the defaults each share is 5000000 / 1000 = 5000 characters. The floor of 300 wins when
    // there are many interfaces: 1000000 bytes over 10000 interfaces would give 100 each, so the
    // reply then comes out at over 3 MB. The divisor must not be 0; main raises the option to at
    // least 1.
    const qsizetype perInterface = std::max<qsizetype>(bytes / interfaces, 300);
    for (int i = 0; i < interfaces; ++i) {
        // The name is different for each i, 48 ports to a group: i = 50 gives 2/3, with VLAN 20.
        QString one = QStringLiteral("<GigabitEthernet><name>%1/%2</name><description>uplink to cabinet %3"
                                     "</description><switchport><mode><access/></mode><access><vlan><vlan>"
                                     "%4</vlan></vlan></access></switchport><spanning-tree><portfast/>"
                                     "</spanning-tree><speed>1000</speed>")
                          .arg(1 + i / 48).arg(1 + i % 48).arg(i).arg(10 + i % 20);
        // The 20 characters held back leave room for the closing tag, which takes 18. The size is
        // tested before a block is added, so an interface can pass its share by less than one
        // block.
        for (int k = 0; one.size() < perInterface - 20; ++k)
            one += QStringLiteral("<service-policy><input><name>qos-class-%1</name></input>"
                                  "</service-policy>").arg(k);
        body += one + QStringLiteral("</GigabitEthernet>");
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rpc-reply xmlns=\"urn:ietf:"
                          "params:xml:ns:netconf:base:1.0\" message-id=\"3\"><data><native xmlns=\"http:"
                          "//cisco.com/ns/yang/Cisco-IOS-XE-native\"><interface>")
        + body + QStringLiteral("</interface></native></data></rpc-reply>");
}

// Configuration-like lines; the second text has one line in a hundred changed, and lines
// inserted and removed here and there.
void buildTexts(int lines, QString *first, QString *second)
{
    QStringList a, b;
    a.reserve(lines);
    b.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        // Four lines make one port block: i = 8 to 11 all belong to port 2.
        const int port = i / 4;
        QString line;
        switch (i % 4) {
        case 0: line = QStringLiteral("interface GigabitEthernet1/0/%1").arg(port); break;
        case 1: line = QStringLiteral(" description port %1").arg(port); break;
        case 2: line = QStringLiteral(" switchport access vlan %1").arg(10 + port % 20); break;
        default: line = QStringLiteral("!"); break;
        }
        a << line;
        // No i meets both of the first two tests, as i leaves 7 or 11 when divided by 50. The
        // continue also skips the insertion below: i = 77261 meets both of those tests, so there
        // the line is dropped and no shutdown line is added.
        if (i % 100 == 7)
            b << line + QStringLiteral(" changed");
        else if (i % 250 == 11)
            continue;
        else
            b << line;
        if (i % 333 == 5)
            b << QStringLiteral(" shutdown");
    }
    *first = a.join(QLatin1Char('\n'));
    *second = b.join(QLatin1Char('\n'));
}

double bestMs(int repeat, const std::function<void()> &run)
{
    // -1 marks that no run has been timed yet; at least one run is made, so it is never returned.
    qint64 best = -1;
    for (int r = 0; r < std::max(repeat, 1); ++r) {
        QElapsedTimer t;
        t.start();
        run();
        const qint64 ns = t.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    return best / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    kestrune::testkit::isolateUserFolders();
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kestrune::testkit::setProgramIdentity();
    double mb = 5;
    int interfaces = 1000, lines = 100000, repeat = 3;
    const QStringList args = app.arguments();
    // Options are read in pairs, so a last option without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mb"))
            mb = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--interfaces"))
            interfaces = std::max(args[i + 1].toInt(), 1);
        else if (args[i] == QLatin1String("--lines"))
            lines = std::max(args[i + 1].toInt(), 1);
        else if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(args[i + 1].toInt(), 1);
    }
    QTextStream out(stdout);
    const QString reply = buildReply(qsizetype(mb * 1e6), interfaces);
    out << "reply: " << reply.toUtf8().size() << " bytes, " << interfaces << " interfaces\n";

    const double format = bestMs(repeat, [&] { (void)netconf::formatXml(reply); });
    const double parse = bestMs(repeat, [&] { (void)netconf::parseInterfaceRecords(reply); });
    const double tree = bestMs(repeat, [&] { (void)netconf::parseYangTree(reply); });
    out << QStringLiteral("  formatXml: %1 ms, interface parse: %2 ms, element tree read: %3 ms\n")
               .arg(format, 0, 'f', 1).arg(parse, 0, 'f', 1).arg(tree, 0, 'f', 1);

    NetconfTab tab;
    auto *table = tab.findChild<QTableWidget *>(QStringLiteral("interfaceTable"));
    auto *yang = tab.findChild<QTreeWidget *>(QStringLiteral("yangTree"));
    // Emitting the session's own signal needs no device. Slots connected directly run inside the
    // emit and are timed; work left to the event loop is not, since none runs here.
    const double whole = bestMs(repeat, [&] { emit tab.netconfSession()->messageReceived(reply); });
    // Each repeat feeds the same tab, so this also fails if rows pile up from one run to the next.
    if (!table || table->rowCount() != interfaces || !yang || yang->topLevelItemCount() != 1) {
        out << "content match failed: " << (table ? table->rowCount() : -1) << " rows\n";
        return 1;
    }
    out << QStringLiteral("content match %1 MB: %2 ms\n").arg(mb, 0, 'g', 3).arg(whole, 0, 'f', 1);

    QString first, second;
    buildTexts(lines, &first, &second);
    int differing = 0;
    const double diff = bestMs(repeat, [&] {
        // Reset for each repeat, or three runs would report three times the count.
        differing = 0;
        for (const LineCompare::MarkedLine &l : LineCompare::inOrder(first, second))
            differing += l.side != LineCompare::Side::Both;
    });
    out << QStringLiteral("line diff %1 lines: %2 ms (%3 lines differ)\n")
               .arg(lines).arg(diff, 0, 'f', 1).arg(differing);
    return 0;
}
