/*
 * Gives the dialogs a port list sorted once, link tests that accept a null link, a line splitter,
 * and the wording of a refusal that ConfigValue decides.
 */
#include "dialogkit.h"

#include "console/serialmanager.h"
#include "panel/switchtypes.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace DialogKit {

namespace {

// Sort key of a short name: kind (Gi first, then Te, then anything else), slot, port.
std::tuple<int, int, int, QString> portOrderKey(const QString &name)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z]+)(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch m = shape.match(name);
    // A name of another shape gets rank 3 and so sorts last, by its text.
    if (!m.hasMatch())
        return {3, 0, 0, name};
    const QString kind = m.captured(1);
    const int rank = kind == QLatin1String("Gi") ? 0 : kind == QLatin1String("Te") ? 1 : 2;
    // The numbers compare as integers, so Gi1/3 (0, 1, 3) comes before Gi1/10 (0, 1, 10); as text
    // it would come after.
    return {rank, m.captured(2).toInt(), m.captured(3).toInt(), name};
}

} // namespace

const QStringList &portList()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList ports = [] {
        QStringList names = getDrovanePortMappings().keys();
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return portOrderKey(a) < portOrderKey(b);
        });
        return names;
    }();
    return ports;
}

bool isConnected(const SerialManager *link)
{
    return link && link->isConnected();
}

bool isSequenceRunning(const SerialManager *link)
{
    return link && link->isSequenceRunning();
}

QStringList configLines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString invalidInputTitle()
{
    return QStringLiteral("Invalid Input");
}

QString invalidInputText(const QString &fieldLabel, const QString &value,
                         ConfigValue::Field field)
{
    const QString problem = ConfigValue::problem(value, field);
    if (problem.isEmpty())
        return QString();
    // Outer blanks go first, so that a colon followed by a blank is still found at the end; only
    // one colon is dropped.
    QString label = fieldLabel.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    // A control character is the dialogs' oldest refusal; it keeps its own words.
    if (ConfigValue::hasControlCharacter(value))
        return QStringLiteral("%1 contains a line break or control character.").arg(label);
    return QStringLiteral("%1 contains %2.").arg(label, problem);
}

} // namespace DialogKit
