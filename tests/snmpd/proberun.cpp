/*
 * Starts the probe with --count, waits for it within a time limit and collects its output, its
 * exit code and the request count it prints on stderr. A run that does not start or finish keeps
 * exitCode -1 and leaves the reason in err. The other functions cut printed output into lines and
 * strip the values that change by themselves, so that two printouts can be compared.
 */
#include "proberun.h"

#include <QProcess>
#include <QRegularExpression>

namespace kestrune::snmptest {

QString probePath()
{
    return QStringLiteral(KESTRUNE_SNMPPROBE);
}

ProbeResult runProbe(const QStringList &args, int timeoutMs)
{
    ProbeResult r;
    QProcess p;
    p.start(probePath(), QStringList { QStringLiteral("--count") } + args);
    if (!p.waitForStarted(5000)) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.err = QStringLiteral("snmpprobe did not finish");
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // After a crash exitCode() has no meaning, so -1 stands in for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QRegularExpression sent(QStringLiteral("^requests sent: (\\d+)$"),
                                  QRegularExpression::MultilineOption);
    const auto m = sent.match(r.err);
    if (m.hasMatch())
        r.requestsSent = m.captured(1).toInt();
    return r;
}

QStringList lines(const QString &text)
{
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QStringList typeOnlyWhereVolatile(const QStringList &in)
{
    QStringList out;
    for (const QString &line : in) {
        const bool isVolatile = line.startsWith(QLatin1String(".1.3.6.1.2.1.1.3.0 = "))
            || line.startsWith(QLatin1String(".1.3.6.1.2.1.11."));
        // The search starts at " = ", so ".1.3.6.1.2.1.1.3.0 = Timeticks: (5) 0:00:00.05" is cut
        // to ".1.3.6.1.2.1.1.3.0 = Timeticks:". A line without a type, such as a missing object,
        // stays whole.
        const int colon = line.indexOf(QLatin1String(": "), line.indexOf(QLatin1String(" = ")));
        out << (isVolatile && colon > 0 ? line.left(colon + 1) : line);
    }
    return out;
}

} // namespace kestrune::snmptest
