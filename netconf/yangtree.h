#pragma once
// The element tree the YANG browser shows, read from a reply without widgets, and the texts
// and decisions of the browser: the path of an element, its detail pane and the filter on
// the first path segment.

#include <QList>
#include <QString>
#include <QStringList>

namespace netconf {

struct YangNode
{
    QString name;      // local name
    QString value;     // the last run of non-whitespace text directly inside the element
    QString ns;        // namespace URI
    int parent = -1;   // index into YangTree::nodes, -1 for a top-level element
};

struct YangTree
{
    // Document order: a parent always comes before its children.
    QList<YangNode> nodes;
};
// Reading stops at the end or at the first XML error; the elements read until then stay.
YangTree parseYangTree(const QString &xml);

// "/rpc-reply/data/native/hostname" from the names of the element and its ancestors,
// top first.
QString yangPath(const QStringList &namesFromTop);

// The detail pane's rich text. Name, value, namespace and path are escaped; an empty value
// shows the "container" marker.
QString yangDetailHtml(const QString &name, const QString &value, const QString &ns,
                       const QString &path, int children);

// What the "Filter" button does with a text.
struct YangFilter
{
    enum Action { ShowAll, ByFirstSegment, Unchanged };
    Action action = ShowAll;
    QString segment;

    // Whether a top-level element of this name stays shown (ByFirstSegment).
    bool shows(const QString &topName) const
    {
        return action != ByFirstSegment || topName.contains(segment, Qt::CaseInsensitive);
    }
};
YangFilter yangFilter(const QString &text);

} // namespace netconf
