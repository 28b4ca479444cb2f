// Finding the user guides: the order of the places searched, the "Help" warning text, the
// style block of the viewer, and a real installation tree.

#include "app/helpdocument.h"
#include "programfiles.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using kestrune::testkit::readAll;

namespace {

// Creates the missing parent folders first, so a test can name a file deep in an empty temporary
// tree. Returns false when the file can't be opened or takes fewer bytes than given.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size();
}

// Restores the working directory when a test ends, also when it fails.
struct CwdGuard
{
    // Read when the guard is constructed, so the guard has to be declared before the test changes
    // the directory; declared later it would save the temporary one.
    QString saved = QDir::currentPath();
    ~CwdGuard() { QDir::setCurrent(saved); }
};

// Has to stay the same relative path that ends each entry of placesUnder(); otherwise the files a
// test writes and the candidates it searches no longer meet.
const QString kGuide = QStringLiteral("docs/guide.md");

} // namespace

// The tests share one numbering: a candidate is known by its position in the list from
// helpCandidatePaths(). candidatesInOrder() pins that order on plain strings, and the tests that
// read files then compare doc.candidate with the bare number.
class HelpLookupTest : public QObject
{
    Q_OBJECT

private:
    // A fake installation: executable folder root/a/b/bin, source tree root/src, working
    // directory root/cwd. Candidate k lives at the k-th of these paths.
    QStringList placesUnder(const QString &root) const
    {
        // The same order as helpCandidatePaths(), with the ".." steps already resolved: for k = 1
        // the candidate root/a/b/bin/../../docs/guide.md is the file root/a/docs/guide.md. A
        // change to the search order has to be repeated here.
        return {
            root + QStringLiteral("/a/b/share/tn-drovane-tool/docs/guide.md"),
            root + QStringLiteral("/a/docs/guide.md"),
            root + QStringLiteral("/a/b/docs/guide.md"),
            root + QStringLiteral("/a/b/bin/docs/guide.md"),
            root + QStringLiteral("/src/docs/guide.md"),
            root + QStringLiteral("/cwd/docs/guide.md"),
        };
    }

private slots:
    // Needs no files. The ".." steps are expected unresolved at this stage, and the last candidate
    // stays relative, so it depends on the working directory at the time of reading.
    void candidatesInOrder()
    {
        const QStringList c = helpCandidatePaths(QStringLiteral("/opt/k/bin"),
                                                 QStringLiteral("/home/dev/src"),
                                                 QStringLiteral("docs/help-quick-start.md"));
        const QStringList expected = {
            QStringLiteral("/opt/k/bin/../share/tn-drovane-tool/docs/help-quick-start.md"),
            QStringLiteral("/opt/k/bin/../../docs/help-quick-start.md"),
            QStringLiteral("/opt/k/bin/../docs/help-quick-start.md"),
            QStringLiteral("/opt/k/bin/docs/help-quick-start.md"),
            QStringLiteral("/home/dev/src/docs/help-quick-start.md"),
            QStringLiteral("docs/help-quick-start.md"),
        };
        QCOMPARE(c, expected);
    }

    // "present" lists the candidates that get a guide file, "directories" those where a folder
    // takes the guide's name, and "expected" is the winning position, or -1 when no guide can be
    // read.
    void firstOpenableCandidateWins_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("directories");
        QTest::addColumn<int>("expected");

        const QStringList names = { QStringLiteral("installed share"),
                                    QStringLiteral("two up"), QStringLiteral("one up"),
                                    QStringLiteral("beside executable"),
                                    QStringLiteral("source tree"),
                                    QStringLiteral("working directory") };
        // One row for each place on its own: k = 3 writes only the guide beside the executable and
        // expects candidate 3, so no place can drop out of the search unnoticed.
        for (int k = 0; k < 6; ++k)
            QTest::newRow(qPrintable(QStringLiteral("only ") + names.at(k)))
                << QList<int>{ k } << QList<int>{} << k;
        QTest::newRow("all present: installed share")
            << QList<int>{ 0, 1, 2, 3, 4, 5 } << QList<int>{} << 0;
        QTest::newRow("source tree before working directory")
            << QList<int>{ 4, 5 } << QList<int>{} << 4;
        QTest::newRow("beside executable before source tree")
            << QList<int>{ 3, 4, 5 } << QList<int>{} << 3;
        // Places 0 and 1 exist but are folders, which can't be opened as a file. The search has to
        // go on to 2, so a mere test for existence would fail this row.
        QTest::newRow("a folder of the guide's name is skipped")
            << QList<int>{ 2 } << QList<int>{ 0, 1 } << 2;
        QTest::newRow("nothing anywhere") << QList<int>{} << QList<int>{} << -1;
    }

    void firstOpenableCandidateWins()
    {
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, directories);
        QFETCH(int, expected);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QStringList places = placesUnder(root.path());
        // Several candidates lead through bin/.., which a POSIX file system resolves only when bin
        // exists. In a row such as "two up" nothing else creates it.
        QDir().mkpath(root.path() + QStringLiteral("/a/b/bin"));
        QDir().mkpath(root.path() + QStringLiteral("/cwd"));
        // Each file carries its own number, so the text read later proves which file it came from,
        // apart from the position reported.
        for (int k : present)
            QVERIFY(writeFile(places.at(k), QByteArray("# Guide ") + QByteArray::number(k)));
        for (int k : directories)
            QVERIFY(QDir().mkpath(places.at(k)));

        // Declared after root and therefore destroyed first: the process leaves the temporary
        // folder before that folder is removed.
        CwdGuard guard;
        QVERIFY(QDir::setCurrent(root.path() + QStringLiteral("/cwd")));
        const HelpDocument doc = readHelpDocument(helpCandidatePaths(
            root.path() + QStringLiteral("/a/b/bin"), root.path() + QStringLiteral("/src"), kGuide));

        // Both results are checked because they could disagree: the position says which candidate
        // was chosen, the text which file was really read. With -1 the text has to be empty.
        QCOMPARE(doc.candidate, expected);
        if (expected >= 0)
            QCOMPARE(doc.text, QStringLiteral("# Guide %1").arg(expected));
        else
            QVERIFY(doc.text.isEmpty());
    }

    void guideIsReadAsUtf8()
    {
        QTemporaryDir root;
        // The dash, the umlaut and the bullet each take more than one byte in UTF-8, so reading
        // the file as Latin-1 would change the text.
        const QByteArray text = QStringLiteral("# Schnittstelle \u2014 \u00fcbersicht \u25CF\n")
                                    .toUtf8();
        QVERIFY(writeFile(root.path() + QStringLiteral("/bin/docs/guide.md"), text));
        const HelpDocument doc = readHelpDocument(
            helpCandidatePaths(root.path() + QStringLiteral("/bin"), QString(), kGuide));
        // Position 3 is the docs folder directly under the executable folder, where the file was
        // written above.
        QCOMPARE(doc.candidate, 3);
        QCOMPARE(doc.text, QString::fromUtf8(text));
    }

    // The message shows resolved paths although the candidates are not:
    // /opt/k/bin/../../docs/help-reference.md is printed as /opt/docs/help-reference.md. The
    // relative candidate is printed as it is.
    void notFoundTextListsEveryCandidateCleaned()
    {
        const QStringList c = helpCandidatePaths(QStringLiteral("/opt/k/bin"),
                                                 QStringLiteral("/home/dev/src"),
                                                 QStringLiteral("docs/help-reference.md"));
        QCOMPARE(helpNotFoundText(QStringLiteral("docs/help-reference.md"), c),
                 QStringLiteral("Could not load help file: docs/help-reference.md\n\n"
                                "Searched:\n"
                                "  /opt/k/share/tn-drovane-tool/docs/help-reference.md\n"
                                "  /opt/docs/help-reference.md\n"
                                "  /opt/k/docs/help-reference.md\n"
                                "  /opt/k/bin/docs/help-reference.md\n"
                                "  /home/dev/src/docs/help-reference.md\n"
                                "  docs/help-reference.md\n"));
    }

    // The expected page is prefix, style block, suffix. With a head the block goes right after its
    // opening tag; without one it goes right before the body tag. The upper-case row shows that
    // the search for the head respects case.
    void styleBlockGoesIntoHeadOrBeforeBody_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expectedPrefix");
        QTest::addColumn<QString>("expectedSuffix");
        QTest::newRow("head") << QStringLiteral("<html><head><title>x</title></head><body>b</body></html>")
                              << QStringLiteral("<html><head>")
                              << QStringLiteral("<title>x</title></head><body>b</body></html>");
        QTest::newRow("no head") << QStringLiteral("<html><body>b</body></html>")
                                 << QStringLiteral("<html>")
                                 << QStringLiteral("<body>b</body></html>");
        QTest::newRow("upper-case HEAD is not a head")
            << QStringLiteral("<HEAD></HEAD><body>b</body>") << QStringLiteral("<HEAD></HEAD>")
            << QStringLiteral("<body>b</body>");
    }

    void styleBlockGoesIntoHeadOrBeforeBody()
    {
        QFETCH(QString, html);
        QFETCH(QString, expectedPrefix);
        QFETCH(QString, expectedSuffix);
        QCOMPARE(styledHelpHtml(html), expectedPrefix + helpStyleSheet() + expectedSuffix);
    }

    void styleBlockCarriesTheHouseLook()
    {
        const QString &css = helpStyleSheet();
        QVERIFY(css.startsWith(QLatin1String("<style>")));
        QVERIFY(css.endsWith(QLatin1String("</style>")));
        for (const char *needle : { "color: #012141", "max-width: 860px", "font-size: 28px",
                                    "border-left: 4px solid #012141", "color: #0366d6",
                                    "background-color: #eaf0f6", "'JetBrains Mono'" })
            QVERIFY2(css.contains(QLatin1String(needle)), needle);
        // Compares addresses, not text: both calls have to return a reference to the same string.
        QCOMPARE(&helpStyleSheet(), &css);
    }

    // A real installation: the guides land where the first candidate looks from PREFIX/bin.
    void installedProgramFindsGuidesThroughFirstCandidate()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        // Puts error output into the same stream, so the failure message below also carries what
        // the install step wrote to stderr.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(KESTRUNE_TEST_CMAKE),
                      { QStringLiteral("--install"), QStringLiteral(KESTRUNE_TEST_BUILD_DIR),
                        QStringLiteral("--prefix"), prefix.path() });
        QVERIFY(install.waitForFinished(60000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());

        const QString bin = prefix.path() + QStringLiteral("/bin");
        QVERIFY(QFileInfo(bin + QStringLiteral("/tn-drovane-tool")).isExecutable());

        for (const QString &guide : { QStringLiteral("docs/help-quick-start.md"),
                                     QStringLiteral("docs/help-reference.md") }) {
            // The source folder given here is meant not to exist, so the guides in the real source
            // tree can't stand in for a missing installed copy.
            const HelpDocument doc = readHelpDocument(
                helpCandidatePaths(bin, QStringLiteral("/nonexistent-source-tree"), guide));
            QCOMPARE(doc.candidate, 0);
            const QByteArray shipped = readAll(QStringLiteral(KESTRUNE_SOURCE_DIR "/") + guide);
            // Without this check, an unreadable source guide and an empty result would compare as
            // equal.
            QVERIFY(!shipped.isEmpty());
            QCOMPARE(doc.text, QString::fromUtf8(shipped));
        }

        // The window itself, started from PREFIX/bin, shows the installed copy: mark that
        // copy so it cannot be mistaken for the one in the source tree.
        const QString installedGuide =
            prefix.path() + QStringLiteral("/share/tn-drovane-tool/docs/help-quick-start.md");
        const QByteArray marker = "Installed copy 7f3a";
        {
            // The inner block closes the file, and so writes out its buffer, before the probe
            // starts and reads it.
            QFile guide(installedGuide);
            QVERIFY(guide.open(QIODevice::Append));
            guide.write("\n\n" + marker + "\n");
        }
        // The probe is copied into the installed bin folder because the search starts from the
        // folder of the running executable.
        const QString probe = bin + QStringLiteral("/kestrune_helpprobe");
        QVERIFY(QFile::copy(QStringLiteral(KESTRUNE_TEST_HELPPROBE), probe));
        // An empty working directory, so the relative last candidate finds nothing there.
        QTemporaryDir elsewhere;
        QProcess window;
        window.setWorkingDirectory(elsewhere.path());
        // Starts from the current environment and adds one variable; the offscreen platform lets
        // the window run without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(env);
        window.start(probe, {});
        QVERIFY(window.waitForFinished(60000));
        const QByteArray shown = window.readAllStandardOutput();
        // The probe returns 1 when no viewer opened and prints the boxes it met to stderr, which
        // become the failure message.
        QVERIFY2(window.exitCode() == 0, window.readAllStandardError().constData());
        QVERIFY(shown.contains("Kestrune Quick Start"));
        // The marker was appended to the installed copy only, so finding it proves which file the
        // window showed.
        QVERIFY(shown.contains(marker));
    }
};

KESTRUNE_TEST_MAIN(HelpLookupTest)
#include "tst_helplookup.moc"
