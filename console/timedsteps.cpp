/*
 * Runs delayed steps on single-shot timers tied to one context object, whose deletion drops those
 * still waiting.
 */
#include "timedsteps.h"

#include <QTimer>

TimedSteps::TimedSteps(QObject *parent) : QObject(parent), m_context(new QObject(this)) {}

void TimedSteps::schedule(int ms, std::function<void()> step)
{
    QTimer::singleShot(ms, Qt::PreciseTimer, m_context, std::move(step));
}

void TimedSteps::cancelAll()
{
    delete m_context;
    m_context = new QObject(this);
}
