#pragma once
// TimedSteps: single-shot steps an owner holds for later, such as the timed lines of a
// refresh or of a workflow. cancelAll() drops every step that has not run yet, which is
// what a lost link needs: a line due after the port closed must not be sent or warned about.

#include <QObject>

#include <functional>

class TimedSteps : public QObject
{
    Q_OBJECT
public:
    explicit TimedSteps(QObject *parent = nullptr);

    // Runs step once, ms from now, on a precise timer (the lines keep their moments).
    void schedule(int ms, std::function<void()> step);
    // Drops every scheduled step; steps scheduled afterwards run as usual.
    void cancelAll();

private:
    QObject *m_context = nullptr;   // every pending step's timer context; deleting it cancels
};
