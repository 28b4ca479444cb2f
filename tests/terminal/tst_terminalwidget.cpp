// The console view, read back from its document: text shown and the colour and weight of
// every stretch of it.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "console/terminalwidget.h"
#include "testmain.h"

namespace {

// The document as text with a tag "<#rrggbb>" or "<#rrggbb b>" (bold) wherever the format
// changes; block boundaries appear as line feeds.
QString markup(const QTextDocument *doc)
{
    QString out;
    // Kept across blocks, so a line that goes on in the same format gets no new tag: three grey
    // lines read "<#c0c0c0>a\nb\nc".
    QString lastTag;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            out += u'\n';
        // An empty block has no fragments and adds nothing but its line feed.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat fmt = frag.charFormat();
            const QString tag = u'<' + fmt.foreground().color().name()
                + (fmt.fontWeight() >= QFont::Bold ? QStringLiteral(" b>") : QStringLiteral(">"));
            // Neighbouring fragments can differ in a property the tag does not show; comparing
            // tags joins them, so expected texts depend on colour and weight alone.
            if (tag != lastTag) {
                out += tag;
                lastTag = tag;
            }
            out += frag.text();
        }
    }
    return out;
}

QString feed(const QList<QByteArray> &chunks)
{
    // A new view for each call, so no colour, half sequence or half character is carried over from
    // an earlier row.
    TerminalWidget view;
    for (const QByteArray &chunk : chunks)
        view.appendData(chunk);
    // Received text may still be waiting to be shown; without the flush the document could be read
    // before the last chunks are in it.
    view.flushPending();
    return markup(view.document());
}

// A stretch of "show interfaces status" as a colouring console prints it.
QByteArray sampleStream()
{
    // Colours, erase codes, backspaces, private modes and characters of two, three and four bytes
    // are mixed so that cuts fall inside each kind. The literal is broken between "\x1b" and "7"
    // or "8" because a hex escape takes in every hex digit that follows it.
    return QByteArrayLiteral(
        "\x1b[2K\rSwitch#show interfaces status\r\n"
        "\r\n"
        "Port      Name   Status       Vlan  Duplex Speed Type\r\n"
        "Gi1/1     Up\xc2\xb7link \x1b[1;32mconnected\x1b[0m    1     a-full a-1000 10/100/1000BaseTX\r\n"
        "Gi1/2            \x1b[31mnotconnect\x1b[m   1       auto   auto 10/100/1000BaseTX\r\n"
        "Gi1/3     \xe2\x82\xac-cam  \x1b[33;1mdisabled\x1b[22m     10      auto   auto 10/100/1000BaseTX\r\n"
        "\x1b[7m --More-- \x1b[27m\b\b\b\b\b\b\b\b\b\b          \b\b\b\b\b\b\b\b\b\b"
        "Te1/1            \x1b[91merr-disabled\x1b[39m 1      full    10G SFP-10GBase-SR\r\n"
        "\x1b" "7\x1b[?25lSwitch#\x1b[?25h\x1b" "8\xf0\x9f\x98\x80\r\n");
}

class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    // Qt offers a key press that a child widget ignored to its parent, so what is recorded here is
    // what the view did not take for itself.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

class TestTerminalWidget : public QObject
{
    Q_OBJECT
private slots:
    void rendering_data();
    void rendering();
    void splitAnywhereShowsTheSame();
    void overlongSequenceIsDropped();
    void appendTextIsVerbatimAndLeavesReceivedState();
    void insertsAtEndWhateverTheSelection();
    void clearResetsColour();
    void capDropsOldestLines();
    void longLineStaysOneLine();
    void scrollsToNewestText();
    void onlyCopyIsHandled();
};

void TestTerminalWidget::rendering_data()
{
    // Each list element becomes one appendData() call; a row with several elements therefore tests
    // a cut at that place.
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QString>("expected");

    using L = QList<QByteArray>;
    // Code 31 read while bold is on selects the bright red #f14c4c; without bold it is #cd3131.
    QTest::newRow("bold red, reset")
        << L{ "\x1b[1;31mError\x1b[0m ok" } << QStringLiteral("<#f14c4c b>Error<#c0c0c0> ok");
    // The shade is chosen when the colour code is read. Bold comes after 31 here, so it changes
    // the weight and leaves the normal red.
    QTest::newRow("colour before bold stays normal")
        << L{ "\x1b[31;1mword" } << QStringLiteral("<#cd3131 b>word");
    QTest::newRow("bold then colour picks the bright half")
        << L{ "\x1b[1m\x1b[33mY" } << QStringLiteral("<#f5f543 b>Y");
    QTest::newRow("empty list resets")
        << L{ "\x1b[1;32mg\x1b[mx" } << QStringLiteral("<#23d18b b>g<#c0c0c0>x");
    // The empty part before the semicolon counts as 0 and ends bold first, so 32 gives the normal
    // green #0dbc79 and not the bright #23d18b.
    QTest::newRow("empty part resets, then green")
        << L{ "\x1b[1;31ma\x1b[;32mb" } << QStringLiteral("<#f14c4c b>a<#0dbc79>b");
    // The bright green was settled when 32 was read under bold; ending bold changes the weight and
    // does not choose the shade again.
    QTest::newRow("22 ends bold, keeps colour")
        << L{ "\x1b[1;32mA\x1b[22mB" } << QStringLiteral("<#23d18b b>A<#23d18b>B");
    QTest::newRow("bright codes and 39")
        << L{ "\x1b[94mb\x1b[39md" } << QStringLiteral("<#3b8eea>b<#c0c0c0>d");
    QTest::newRow("background code shows nothing")
        << L{ "\x1b[44mx" } << QStringLiteral("<#c0c0c0>x");
    // The numbers after 38 and 48 belong to that code. Read on their own, the 1 would switch to
    // bold and the 31, 32 and 33 would set colours.
    QTest::newRow("extended colour arguments are not codes")
        << L{ "\x1b[38;5;1ma\x1b[38;2;31;32;33mb\x1b[48;5;4mc" } << QStringLiteral("<#c0c0c0>abc");
    // The overflowing number acts like a reset, so the red set just before it in the same sequence
    // is gone again.
    QTest::newRow("number out of range counts as 0")
        << L{ "\x1b[31mr\x1b[31;99999999999mx" } << QStringLiteral("<#cd3131>r<#c0c0c0>x");
    QTest::newRow("erase sequences vanish, line feeds stay")
        << L{ "a\x1b[2J\nb\x1b[K\nc" } << QStringLiteral("<#c0c0c0>a\nb\nc");
    // The letter after the final byte is text: the i of interface follows K directly and must not
    // be swallowed.
    QTest::newRow("non-colour sequence ends at its final byte")
        << L{ "\x1b[2Kinterface Gi1/1\x1b[1Cup" } << QStringLiteral("<#c0c0c0>interface Gi1/1up");
    // Three of these end in m like a colour code, but the ? or > in front, or the colons inside,
    // mean they must change neither colour nor weight.
    QTest::newRow("private and sub-parameter sequences vanish")
        << L{ "\x1b[?25la\x1b[?1mb\x1b[38:5:1mc\x1b[>4;1md" } << QStringLiteral("<#c0c0c0>abcd");
    // ESC ( B is one byte longer than the others: the B belongs to the sequence, the b after it is
    // text.
    QTest::newRow("two-character escapes vanish")
        << L{ "\x1b" "7a\x1b" "8\x1b(Bb\x1b=c" } << QStringLiteral("<#c0c0c0>abc");
    // The BEL cannot be part of the sequence, so "[1" comes out as text and the BEL is dropped as
    // a control. Of the two ESC in a row the first is dropped and the second starts a valid colour
    // code.
    QTest::newRow("broken sequence: escape dropped, rest is text")
        << L{ "\x1b[1\x07x\x1b\x1b[32mg" } << QStringLiteral("<#c0c0c0>[1x<#0dbc79>g");
    QTest::newRow("CR LF is one line break")
        << L{ "a\r\nb" } << QStringLiteral("<#c0c0c0>a\nb");
    // The carriage return does not move back to overwrite: abc stays and def follows it.
    QTest::newRow("lone CR joins")
        << L{ "abc\rdef" } << QStringLiteral("<#c0c0c0>abcdef");
    // U+0085 and U+009B arrive as two-byte UTF-8 and are dropped as single characters. The e shows
    // that U+009B does not open a sequence, which would have taken the e as its final byte.
    QTest::newRow("controls dropped, tab kept")
        << L{ "a\bb\x07" "c\td\x7f\xc2\x85\xc2\x9b" "e" } << QStringLiteral("<#c0c0c0>abc\tde");
    // U+00A0 is character 160, the first one kept after the control range that the row above
    // drops.
    QTest::newRow("text from 160 up is kept")
        << L{ "47\xc2\xb0" "C \xc2\xa0\xe2\x82\xac" } << QStringLiteral("<#c0c0c0>47\u00b0C \u00a0\u20ac");
    QTest::newRow("invalid UTF-8 shows a replacement character")
        << L{ "a\xff" "b" } << QStringLiteral("<#c0c0c0>a\ufffdb");

    QTest::newRow("colour code split after ESC")
        << L{ "x\x1b", "[32mg" } << QStringLiteral("<#c0c0c0>x<#0dbc79>g");
    // The 3 and the 1 have to be joined to 31 across the calls; taken apart they would not give
    // red.
    QTest::newRow("colour code split inside parameters")
        << L{ "\x1b[1;3", "1mE" } << QStringLiteral("<#f14c4c b>E");
    QTest::newRow("colour code split before m")
        << L{ "\x1b[32", "m", "g" } << QStringLiteral("<#0dbc79>g");
    QTest::newRow("erase sequence split")
        << L{ "a\x1b[", "2", "Kb" } << QStringLiteral("<#c0c0c0>ab");
    QTest::newRow("two-byte character split")
        << L{ "caf\xc3", "\xa9" } << QStringLiteral("<#c0c0c0>caf\u00e9");
    // One character over three calls: the middle call holds neither its start nor its end, so the
    // decoder must keep its state through it.
    QTest::newRow("three-byte character split twice")
        << L{ "\xe2", "\x82", "\xac" "5" } << QStringLiteral("<#c0c0c0>\u20ac5");
    QTest::newRow("four-byte character split")
        << L{ "\xf0\x9f", "\x98\x80" } << QStringLiteral("<#c0c0c0>\U0001F600");
    // The CR ends the first call and the LF opens the second; together they still give one break,
    // not two.
    QTest::newRow("CR LF split")
        << L{ "a\r", "\nb" } << QStringLiteral("<#c0c0c0>a\nb");
}

void TestTerminalWidget::rendering()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QString, expected);
    QCOMPARE(feed(chunks), expected);
}

void TestTerminalWidget::splitAnywhereShowsTheSame()
{
    const QByteArray stream = sampleStream();
    const QString whole = feed({ stream });
    // The unsplit result is checked by itself first, since every split below is compared with it
    // and a common error would go unseen.
    QVERIFY(whole.contains(QStringLiteral("<#23d18b b>connected<#c0c0c0>")));
    // In the stream 33 comes before 1, hence the normal yellow in bold, and 22 then ends bold
    // while the yellow goes on.
    QVERIFY(whole.contains(QStringLiteral("<#e5e510 b>disabled<#e5e510>")));
    QVERIFY(whole.contains(QStringLiteral("\u20ac-cam")));
    QVERIFY(whole.endsWith(QStringLiteral("Switch#\U0001F600\n")));
    QVERIFY(!whole.contains(u'\x1b'));

    // Running from 1 to size - 1 keeps both parts non-empty. The plain comparison is there so that
    // a failure can name the byte of the cut.
    for (int cut = 1; cut < stream.size(); ++cut) {
        const QString split = feed({ stream.left(cut), stream.mid(cut) });
        if (split != whole)
            QFAIL(qPrintable(QStringLiteral("cut at byte %1 shows differently").arg(cut)));
    }
    // One byte per call is the hardest split: a sequence or character has to survive many calls,
    // not just one boundary.
    QList<QByteArray> bytes;
    for (char c : stream)
        bytes << QByteArray(1, c);
    QCOMPARE(feed(bytes), whole);
}

void TestTerminalWidget::overlongSequenceIsDropped()
{
    // ESC [ and 40 digits: the first 32 characters go, the rest is plain text, whole or split.
    const QByteArray junk = "\x1b[" + QByteArray(40, '1') + "mx";
    // The 32 dropped characters are ESC, [ and 30 digits, so 40 - 30 = 10 digits remain, and the m
    // is text because no sequence is open any more.
    const QString expected = QStringLiteral("<#c0c0c0>") + QString(10, u'1') + QStringLiteral("mx");
    QCOMPARE(feed({ junk }), expected);
    QCOMPARE(feed({ junk.left(20), junk.mid(20) }), expected);
    // This cut falls exactly at the limit, where the first call ends with the last character to be
    // dropped.
    QCOMPARE(feed({ junk.left(32), junk.mid(32) }), expected);
}

void TestTerminalWidget::appendTextIsVerbatimAndLeavesReceivedState()
{
    TerminalWidget view;
    // Sets bright red and bold without any text, so the state has to outlast both appendText()
    // calls before "Error" uses it.
    view.appendData("\x1b[1;31m");
    view.appendText(QStringLiteral("show version\n"), QColor(100, 200, 255));
    // The escape sequence is shown as characters here; if it were obeyed, "Error" would turn
    // green.
    view.appendText(QStringLiteral("\x1b[32m\tx\n"), QColor(255, 165, 0));
    view.appendData("Error");
    view.flushPending();
    // The two notes carry no "b" in their tags: they take neither the weight nor the colour of the
    // received state.
    QCOMPARE(markup(view.document()),
             QStringLiteral("<#64c8ff>show version\n<#ffa500>\x1b[32m\tx\n<#f14c4c b>Error"));
    QCOMPARE(view.foregroundColor(), QColor(0xf1, 0x4c, 0x4c));
    QVERIFY(view.bold());
}

void TestTerminalWidget::insertsAtEndWhateverTheSelection()
{
    TerminalWidget view;
    view.appendData("first\r\nsecond");
    view.flushPending();
    QTextCursor sel(view.document());
    sel.setPosition(0);
    sel.setPosition(5, QTextCursor::KeepAnchor);
    // "first" is now selected in the view. Inserting through the view's own cursor would replace
    // that word.
    view.setTextCursor(sel);
    view.appendData(" third");
    // No flush in between: the received " third" must enter the document before the note, or the
    // order would be turned round.
    view.appendText(QStringLiteral(" note"), Qt::red);
    QCOMPARE(view.toPlainText(), QStringLiteral("first\nsecond third note"));
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("first"));
}

void TestTerminalWidget::clearResetsColour()
{
    TerminalWidget view;
    view.appendData("\x1b[1;35mpurple");
    // Called without a flush, so "purple" may still be waiting; it must not turn up later next to
    // "plain", and neither may its colour or weight.
    view.clear();
    QVERIFY(view.toPlainText().isEmpty());
    view.appendData("plain");
    view.flushPending();
    QCOMPARE(markup(view.document()), QStringLiteral("<#c0c0c0>plain"));
}

void TestTerminalWidget::capDropsOldestLines()
{
    const int cap = TerminalWidget::MaxBlockCount;
    const int extra = 7;
    TerminalWidget view;

    QByteArray chunk;
    for (int i = 1; i <= cap + extra; ++i) {
        chunk += "\x1b[32mline " + QByteArray::number(i) + "\x1b[0m\r\n";
        // Lines are sent in chunks of about 60000 bytes to keep the number of calls small; the
        // second condition sends the remainder after the last line.
        if (chunk.size() > 60000 || i == cap + extra) {
            view.appendData(chunk);
            chunk.clear();
        }
    }
    view.flushPending();
    QTextDocument *doc = view.document();
    // Old lines go a batch at a time, so the view holds between cap - batch and cap lines.
    QVERIFY2(doc->blockCount() <= cap, qPrintable(QString::number(doc->blockCount())));
    QVERIFY(doc->blockCount() >= cap - TerminalWidget::TrimBatch);
    // The text ends with a line feed, so the last block is the empty one after it.
    QCOMPARE(doc->lastBlock().text(), QString());
    QCOMPARE(doc->lastBlock().previous().text(), QStringLiteral("line %1").arg(cap + extra));
    // Skips the five characters of "line " to get the number of the oldest line still held.
    const int firstKept = doc->firstBlock().text().mid(5).toInt();
    QVERIFY2(firstKept > extra, qPrintable(doc->firstBlock().text()));
    // What is kept is one unbroken stretch up to the newest line, colours included.
    QCOMPARE(firstKept, cap + extra - (doc->blockCount() - 2));
    QCOMPARE(doc->firstBlock().begin().fragment().charFormat().foreground().color(),
             QColor(0x0d, 0xbc, 0x79));

    // Notes of the window count too, and a long session stays within the cap.
    for (int i = 0; i < cap; ++i)
        view.appendText(QStringLiteral("note %1\n").arg(i), Qt::red);
    view.flushPending();
    QVERIFY(doc->blockCount() <= cap);
    QCOMPARE(doc->lastBlock().previous().text(), QStringLiteral("note %1").arg(cap - 1));
}

// An endless line is held in blocks of bounded length, so adding to it stays cheap; it is
// still one line in the text, in a copy of it and in the colours it came with.
void TestTerminalWidget::longLineStaysOneLine()
{
    TerminalWidget view;
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QByteArray line;
    // Every fortieth piece is a red word, so coloured stretches are spread over the whole line and
    // lie in several blocks.
    for (int i = 0; line.size() < 3 * TerminalWidget::MaxBlockLength + 100; ++i)
        line += (i % 40 == 39) ? "\x1b[31mred\x1b[0m " : "seg" + QByteArray::number(i) + ' ';
    line += "\xf0\x9f\x98\x80"; // a character of two code units at the end
    QString expected = QString::fromUtf8(line).replace(QLatin1String("\x1b[31m"), QString())
                           .replace(QLatin1String("\x1b[0m"), QString());

    // Pieces of 256 bytes pay no heed to codes or characters, so cuts in the input and cuts
    // between blocks fall independently.
    for (qsizetype i = 0; i < line.size(); i += 256)
        view.appendData(line.mid(i, 256));
    view.appendData("\r\nnext line\r\nlast");
    view.appendText(QStringLiteral(" note\n"), Qt::red);
    expected += QStringLiteral("\nnext line\nlast note\n");

    QCOMPARE(view.toPlainText(), expected);
    const QTextDocument *doc = view.document();
    // "next line", "last note" and the empty last block make three, so more than four means that
    // the long line itself takes at least two.
    QVERIFY(doc->blockCount() > 4);
    // length() counts the block separator too, hence the 1 taken off.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        QVERIFY(b.length() - 1 <= TerminalWidget::MaxBlockLength);
    // The colour survives the cut: every "red" is red, every "seg" grey.
    const QString tags = markup(doc);
    QCOMPARE(tags.count(QStringLiteral("<#cd3131>red")), expected.count(QStringLiteral("red")));

    view.selectAll();
    // Emptied first, so that text from an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void TestTerminalWidget::scrollsToNewestText()
{
    TerminalWidget view;
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "Gi1/" + QByteArray::number(i) + " connected\r\n";
    // Shown within a frame, by itself, and scrolled to.
    view.appendData(lines);
    QScrollBar *bar = view.verticalScrollBar();
    // No flushPending() here: the macro runs the event loop until the view has put the text in on
    // its own.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Scrolls up to the oldest line, as a reader would; new text must bring the view back to the
    // end.
    bar->setValue(0);
    view.appendData(lines);
    QTRY_COMPARE(bar->value(), bar->maximum());
}

void TestTerminalWidget::onlyCopyIsHandled()
{
    KeyRecorder parent;
    // The parent deletes the view, so it is created with new and never deleted here.
    auto *view = new TerminalWidget(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    view->appendData("Switch#show clock\r\n");
    view->flushPending();
    view->selectAll();
    QApplication::clipboard()->clear();

    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Switch#show clock\n"));
    // The Control key itself travels on like any key; the C of the shortcut does not.
    QVERIFY(!parent.keys.contains(Qt::Key_C));

    // Forgets what the shortcut left behind, such as the Control key, so that the list below holds
    // exactly the three keys that follow.
    parent.keys.clear();
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(parent.keys, (QList<int>{ Qt::Key_A, Qt::Key_Return, Qt::Key_Backspace }));
    // Return and Backspace went to the parent and must not have edited the text, even with all of
    // it selected.
    QCOMPARE(view->toPlainText(), QStringLiteral("Switch#show clock\n"));
}

KESTRUNE_TEST_MAIN(TestTerminalWidget)
#include "tst_terminalwidget.moc"
