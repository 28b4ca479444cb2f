// Test tool: a main window started from wherever this program is copied to. It opens the
// quick start from the Help menu and prints what the viewer shows, so a test can tell which
// copy of the guide the window found from that folder. Exit 0: shown; 1: not shown.

#include "app/mainwindow.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>

#include <cstdio>

namespace {

QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            if (QAction *found = findAction(action->menu(), text))
                return found;
        } else if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    kestrune::testkit::isolateUserFolders();
    QApplication app(argc, argv);
    kestrune::testkit::setProgramIdentity();

    ScriptedPrompter prompter;
    MainWindow window;
    QAction *quickStart = nullptr;
    for (QAction *top : window.menuBar()->actions())
        if (top->menu() && !quickStart)
            quickStart = findAction(top->menu(), QStringLiteral("Quick &Start Guide"));
    if (!quickStart)
        return 1;
    quickStart->trigger();

    for (QDialog *dialog : window.findChildren<QDialog *>()) {
        if (auto *browser = dialog->findChild<QTextBrowser *>()) {
            std::fputs(browser->toPlainText().toUtf8().constData(), stdout);
            return 0;
        }
    }
    for (const ScriptedPrompter::Call &call : prompter.calls())
        std::fprintf(stderr, "%s: %s\n", qPrintable(call.title), qPrintable(call.text));
    return 1;
}
