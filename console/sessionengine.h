#pragma once
// SessionEngine: the console session's rules, without any widget. Lines go out through the
// serial link; received text is masked, answered ("--More--", login prompts, the command
// queue's prompts) and collected until the switch shows its prompt again.

#include "console/ansifilter.h"
#include "console/secretmasker.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QTimer;
class SerialManager;

// What the engine may type for the user, read at the moment it is needed.
struct SessionCredentials
{
    QString username;
    QString password;
    QString enablePassword;
};

class SessionEngine : public QObject
{
    Q_OBJECT

public:
    // One line of a prompt-driven command sequence.
    struct QueuedCmd
    {
        QueuedCmd(QString cmd = QString(), bool raw = false, bool noWait = false,
                  QString shown = QString())
            : cmd(std::move(cmd)), raw(raw), noWait(noWait), shown(std::move(shown))
        {
        }

        QString cmd;
        bool raw = false;    // sent untrimmed and without echo
        bool noWait = false; // the next line follows 100 ms later instead of at a prompt
        QString shown;       // raw line with a secret: the program's echo of it, masked
    };

    // Timing of the rules, in milliseconds.
    static constexpr int AnswerDelayMs = 200;
    static constexpr int TerminalLengthDelayMs = 300;
    static constexpr int NoWaitStepMs = 100;
    static constexpr int PromptWaitMs = 10000;
    static constexpr int PasswordWaitMs = 15000;
    static constexpr int ConfirmWaitMs = 30000;
    static constexpr int RequestPauseMs = 500;
    static constexpr int MessageMs = 5000;
    static constexpr int BreakMessageMs = 3000;
    // Held-back text that no further byte completes is shown after this pause.
    static constexpr int HoldBackFlushMs = 150;
    static constexpr int MaxLoginRounds = 3;
    static constexpr int ResponseBufferLimit = 50000;
    static constexpr int TailLimit = 512;
    // Most the engine keeps of the console's unterminated line: enough for any prompt, so an
    // endless line costs each read only what it brings.
    static constexpr int MaxLineKept = 512;
    // Secrets shorter than this are too likely to stand in ordinary text to be masked.
    static constexpr int MinSecretLength = 4;

    // The link is not owned. queueTimer, when given, is the owner's timer for the queue's
    // waits; otherwise the engine makes its own. Either way its timeout runs one step.
    explicit SessionEngine(SerialManager *link, QTimer *queueTimer = nullptr,
                           QObject *parent = nullptr);

    void setCredentialsProvider(std::function<SessionCredentials()> provider);

    // Further secrets to mask besides the login: each source gives its current values when
    // asked. Returns an id for removeSecretSource().
    using SecretSource = std::function<QStringList()>;
    int addSecretSource(SecretSource source);
    void removeSecretSource(int id);

    // Texts the engine reports (the window shows them).
    static QString authFailedTitle();
    static QString authFailedText();
    static QString authAbortStatus();
    static QString disconnectAbortStatus();
    static QString queueAbortedNotice();
    static QString breakNotice();
    static QString breakStatus();
    static QString loginStoppedNotice();
    static QString maskText();

    // Outgoing lines. sendCommand trims, echoes and warns when the port is closed, and an
    // "enable" line makes the next "Password:" prompt get the enable password; sendRawLine
    // sends the line as given, silently. Both keep the code units 32 to 126.
    void sendCommand(const QString &line);
    void sendRawLine(const QString &line);
    // A line that carries a secret: sent as sendRawLine does, and echoed as `shown` (the line
    // with its secret as maskText()), so the program's own echo never holds it.
    void sendSecretLine(const QString &line, const QString &shown);
    // An empty command line: the switch prints its prompt again.
    void sendEmptyLine();

    // The decoded text of one received chunk.
    void receive(const QString &text);

    // Command sequences.
    void enqueueCommands(const QList<QPair<QString, bool>> &lines,
                         std::function<void()> completion);
    void startSequence(const QList<QueuedCmd> &commands, const QString &password,
                       std::function<void()> completion);
    void processCommandQueue();
    void clearCommandQueue();
    bool isQueueActive() const { return queueActive; }
    int queuedCount() const { return commandQueue.size(); }

    // The first reply of the switch that rejected a line of the running or the last
    // sequence ("% Invalid input ..."), with the line's echo, masked. Only a reply that
    // follows the sequence's own line directly counts, not one to a line typed meanwhile.
    struct QueueError
    {
        bool found = false;
        QString line;
        QString reply;
    };
    QueueError queueError() const { return firstQueueError; }

    // Break, and the credentials tab's two requests. The requests block for 500 ms between
    // their two writes, as the console needs; they return false when the port is closed.
    void sendBreak();
    bool sendLogin();
    bool sendEnable();

    // Masks every known secret in a complete text (for the program's own echo).
    QString maskSecrets(const QString &text) const;

    // Shows at once what is held back as the possible start of a secret.
    void flushHeldBack();
    // Colour and weight of what is shown back to light grey and normal (the view was cleared).
    void resetDisplayAttributes();

    // True when the console's last, unterminated line ends with prompt (any letter case,
    // trailing blanks aside): the switch waits for that answer now.
    bool lastLineEndsWith(const QString &prompt) const;
    // The console's last line that is not blank, as the terminal shows it, trimmed and
    // masked: the unterminated one when it holds anything.
    QString lastShownLine() const;

    // While suspended (calls nest), the automatic login answers no prompt: a sequence that
    // answers a prompt itself must not have a second answer typed after it.
    void suspendLoginAnswers();
    void resumeLoginAnswers();

    // Changes whenever a line reaches the console that is not one of the engine's own
    // answers (login, paging, "terminal length 0"): lines sent here, and any other write on
    // the link. Tells whose line a reply of the switch answers.
    quint64 lineMark() const;

    // Forgets everything of the connection; for a disconnect.
    void reset();

    // The text since the last hand-over to the parsers.
    QString responseBuffer() const { return buffer; }
    // How much of the console's current line the engine holds.
    int keptLineLength() const { return int(currentLine.size()); }

signals:
    // Received text as it came, masked (the capture takes it earlier, unmasked).
    void received(const QString &text);
    // Received text as the terminal shows it and the recording keeps it: escape sequences
    // and control characters taken out, then masked, in runs of one colour and weight.
    void displayed(const QList<AnsiTextRun> &runs);
    // The program's echo of a sent command line (masked), with its line feed.
    void echoed(const QString &text);
    // A note of the engine for the terminal.
    void notice(const QString &text);
    void statusMessage(const QString &text, int timeoutMs);
    // sendCommand found the port closed.
    void notConnected();
    // A running sequence met an authentication failure and was dropped.
    void authenticationFailed();
    // The switch is back at its prompt: the text since the last hand-over.
    void responseReady(const QString &text);
    // A received chunk has been handled; lastLineEndsWith() sees it.
    void textHandled();

private:
    bool isOpen() const;
    // The engine's own answers; writeLine for lines (see lineMark()).
    qint64 write(const QByteArray &bytes);
    qint64 writeLine(const QByteArray &bytes);
    void syncLineMark() const;
    static QByteArray wireForm(const QString &line);
    SessionCredentials credentials() const;
    QStringList secrets() const;

    // Masks both streams, with hold-back across reads.
    // Returns the raw stream's part, for the response buffer.
    QString maskAndPass(const QString &text);
    void appendToBuffer(const QString &shown);

    void handleAutoLogin();
    bool handleSequencePrompts();
    void notePrompt();
    void noteEnableEcho();
    void noteLastCompleteLine(QStringView completed);
    void cancelAutoAnswers();
    void scheduleSequenceAnswer(const QString &answer, int waitMs);
    void armStep();
    void runStepIfCurrent(quint64 id);
    void beginSequence(std::function<void()> completion);
    void noteQueueErrors(const QString &text);

    SerialManager *link = nullptr;
    QTimer *queueTimer = nullptr;
    QTimer *flushTimer = nullptr;
    std::function<SessionCredentials()> provider;
    QList<QPair<int, SecretSource>> secretSources;
    int lastSecretSourceId = 0;
    int loginSuspensions = 0;
    mutable quint64 lineCounter = 0;
    mutable quint64 seenWrites = 0;   // the link's write count after the engine's last write

    // Per connection.
    quint64 connectionId = 0;   // bumped by reset; delayed writes of an older one are dropped
    quint64 answerEpoch = 0;    // bumped when scheduled login answers must not be typed
    QString tail;               // recent text the prompt rules read; cleared once acted on
    QString currentLine;        // the console's unterminated line, never cleared by a rule
    QString lastCompleteLine;   // the last ended line that was not blank, as shown
    QString buffer;             // response buffer
    // One masker per stream, each on the text as its readers see it: escape sequences or
    // control characters inside a secret must not hide it from the mask.
    SecretMasker rawMasker;     // the capture and the parsers
    SecretMasker displayMasker; // the terminal and the recording
    AnsiFilter displayFilter;
    bool usernameSendPending = false;
    bool passwordSendPending = false;
    bool terminalLengthSent = false;
    bool enablePasswordPending = false;
    QString enableLine;         // the typed "enable" line, to know its echo
    bool enableEchoSeen = false;
    int loginRounds = 0;
    bool loginStopNoticed = false;
    int swallowPasswordPrompts = 0;

    // Command sequence.
    QList<QueuedCmd> commandQueue;
    bool queueActive = false;
    QString pendingPassword;
    QString sequencePassword;   // kept for masking while the sequence runs
    std::function<void()> queueCompletion;
    bool stepArmed = false;
    quint64 stepId = 0;
    bool enableStepSent = false;  // the line just sent was "enable": its prompt comes now or never
    bool queueLineValid = false;  // a line of the sequence went out; its reply is being read
    quint64 queueLineMark = 0;    // lineMark() right after it
    QString queueLineShown;
    QString queuePartialLine;     // received text after the last line feed, for error lines
    QueueError firstQueueError;
};
