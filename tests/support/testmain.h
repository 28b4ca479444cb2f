#pragma once
// KESTRUNE_TEST_MAIN(TestClass): a Qt Test main that never touches the real user's files.
// Before the application object exists, HOME and the XDG folders point into a fresh
// temporary folder, and the application gets the program's own identity.

#include <QApplication>
#include <QTest>

namespace kestrune::testkit {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
// XDG_RUNTIME_DIR into a new temporary folder that lives until the process ends.
// Returns that folder.
QString isolateUserFolders();

// Application name, version, organisation and its domain as the program sets them.
void setProgramIdentity();

// Folder of the test sources (tests/), for fixtures and scripts.
QString testsDir();

} // namespace kestrune::testkit

#define KESTRUNE_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                    \
    {                                                                   \
        kestrune::testkit::isolateUserFolders();                        \
        QApplication app(argc, argv);                                   \
        kestrune::testkit::setProgramIdentity();                        \
        TestObject tc;                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return QTest::qExec(&tc, argc, argv);                           \
    }
