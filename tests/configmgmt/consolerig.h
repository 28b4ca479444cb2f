#pragma once
// The configuration dialogs' link on one end of a pty and the scripted switch console at
// "Switch#" on the other; helpers to reach a dialog's named widgets and a file-size limit.

#include "filesizelimit.h"
#include "switchconsole.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDebug>
#include <QTest>

namespace configmgmt_test {

struct ConsoleRig : kestrune::testkit::ConsoleLink
{
    bool open() { return ConsoleLink::open(QStringLiteral("configmgmt")); }

    // What the console received since the last call: sends a comment line as an end mark
    // and returns what came before it, once it has arrived ("<no mark>" if it never does).
    QByteArray takeReceived()
    {
        const QByteArray mark = "!mark " + QByteArray::number(++marks) + "\n";
        link.write(QString::fromLatin1(mark));
        if (!sw.waitForReceived(mark))
            return QByteArrayLiteral("<no mark>");
        const QByteArray all = sw.received();
        const qsizetype at = all.indexOf(mark, taken);
        const QByteArray out = all.mid(taken, at - taken);
        taken = at + mark.size();
        return out;
    }

private:
    int marks = 0;
    qsizetype taken = 0;
};

template <typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning() << "no child" << name;
    return w;
}

inline void click(QObject *parent, const char *name)
{
    child<QAbstractButton>(parent, name)->click();
}

using kestrune::testkit::FileSizeLimit;

} // namespace configmgmt_test
