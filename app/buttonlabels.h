#pragma once
// Button labels that fit: a label too long for its button is elided, and buttons side by
// side never end up reading the same ("show interfaces transceiver..." twice).

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

// elide(i, mode) shortens texts[i] to the room its button has. Each text is elided at its
// end; texts that would then read alike are elided in the middle, then at the start, so
// that different texts keep different labels. The result has one label per text, in order.
QStringList distinctElided(const QStringList &texts,
                           const std::function<QString(int, Qt::TextElideMode)> &elide);
