#pragma once
// The configuration dialogs' link on one end of a pty and the scripted switch console at
// "Switch#" on the other; helpers to reach a dialog's named widgets and a file-size limit.

#include "switchconsole.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDebug>
#include <QTest>

#include <sys/resource.h>
#include <csignal>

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

// Lowers RLIMIT_FSIZE for its lifetime: writes past the limit fail with EFBIG (the signal
// that would end the process is ignored), as on a full disk; holds for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        low.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    bool isActive() const { return active; }

private:
    rlimit old {};
    bool active = false;
};

} // namespace configmgmt_test
