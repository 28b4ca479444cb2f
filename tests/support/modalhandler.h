#pragma once
// ModalHandler: answers the window's own modal dialogs (those the prompter does not build)
// from a timer, so a test never waits on a person.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kestrune::testkit {

// Runs fn on the first modal dialog of type T once it shows; counts every modal dialog of
// another type (and rejects it, so a test never hangs on one).
class ModalHandler
{
public:
    ModalHandler()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { poll(); });
    }

    template<typename T>
    void on(std::function<void(T *)> fn)
    {
        handler = [fn](QWidget *w) {
            auto *d = qobject_cast<T *>(w);
            if (!d)
                return false;
            fn(d);
            return true;
        };
        handled = 0;
        strangers = 0;
        timer.start();
    }
    void stop() { timer.stop(); }

    int handled = 0;
    int strangers = 0;

private:
    void poll()
    {
        auto *w = QApplication::activeModalWidget();
        if (!w || w == busy)
            return;
        busy = w;
        if (handler && handler(w)) {
            ++handled;
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            ++strangers;
            d->reject();
        }
        busy = nullptr;
    }

    std::function<bool(QWidget *)> handler;
    QTimer timer;
    QWidget *busy = nullptr;
};

} // namespace kestrune::testkit
