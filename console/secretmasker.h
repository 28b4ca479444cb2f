#pragma once
// SecretMasker: hides known secrets in a stream of text that arrives in pieces. A secret
// split across pieces is still found: the end of a piece that could be the start of a
// secret is held back until the next piece (or flush()) decides. Works on runs of
// coloured text, so the colours of what is not masked survive.

#include "console/ansifilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class SecretMasker
{
public:
    // What stands in the place of a secret.
    static QString maskText();

    // The next piece of the stream; returns what may be shown now. secrets: the values to
    // hide, longest first (a secret inside a longer one must not leave the longer one's rest).
    QList<AnsiTextRun> feed(const QList<AnsiTextRun> &runs, const QStringList &secrets);
    QString feed(const QString &text, const QStringList &secrets);

    // Gives up waiting: what is held back (at most the start of a secret) is shown as it is;
    // what completes it later is still masked.
    QList<AnsiTextRun> flush(const QStringList &secrets);
    QString flushText(const QStringList &secrets);

    bool hasHeldBack() const { return !m_held.isEmpty(); }
    // Forgets the stream (held-back text included).
    void reset();

private:
    QList<AnsiTextRun> m_held;   // text that may be the start of a secret
    QString m_context;           // the end of what was let through, for secrets split across it
};
