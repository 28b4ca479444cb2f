/*
 * Drives a switch's serial console: it types commands, logins and queued sequences and reacts to
 * the text that comes back. Each received chunk goes through receive(), which masks it for the
 * signals but lets the prompt rules read it unmasked through tail and currentLine. While a
 * sequence runs, handleSequencePrompts() decides what is typed next; otherwise handleAutoLogin()
 * does. Delayed work is never cancelled directly: it carries a copy of stepId, answerEpoch or
 * connectionId and does nothing once that number has moved on, so code that changes state must
 * bump the matching counter.
 */
#include "sessionengine.h"

#include "prompt.h"
#include "serialmanager.h"
#include "switcherrors.h"

#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <utility>

namespace {

// The console's current line as the terminal shows it, trailing blanks dropped.
QString settledLine(const QString &line)
{
    QString shown = ConsolePrompt::visibleLine(line);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}

// The blank that usually follows a prompt word does not matter: "Password: " matches "Password:",
// but "Password: x" does not.
bool endsWithWord(const QString &line, QLatin1String word)
{
    return settledLine(line).endsWith(word, Qt::CaseInsensitive);
}

// "en", "ena", ... "enable", in any case.
bool isEnableLine(const QString &line)
{
    // Only the first word counts, so "enable 15" matches too, while a lone "e" is too short to.
    const QString first = line.trimmed().section(QLatin1Char(' '), 0, 0,
                                                 QString::SectionSkipEmpty).toLower();
    return first.size() >= 2 && QStringLiteral("enable").startsWith(first);
}

// Drops the oldest characters: 600 with a limit of 512 lose their first 88.
void keepRight(QString &text, int limit)
{
    if (text.size() > limit)
        text.remove(0, text.size() - limit);
}

} // namespace

SessionEngine::SessionEngine(SerialManager *link, QTimer *timer, QObject *parent)
    : QObject(parent), link(link), queueTimer(timer)
{
    if (!queueTimer)
        queueTimer = new QTimer(this);
    // A timer passed in by the owner is reconfigured here as well, so it must not be shared with
    // other work.
    queueTimer->setSingleShot(true);
    // Waits of 10 s and more must hold their moment.
    queueTimer->setTimerType(Qt::PreciseTimer);
    connect(queueTimer, &QTimer::timeout, this, &SessionEngine::processCommandQueue);

    // Every chunk that leaves something held back restarts this timer, so it fires only after a
    // quiet gap and not in the middle of a burst.
    flushTimer = new QTimer(this);
    flushTimer->setSingleShot(true);
    flushTimer->setInterval(HoldBackFlushMs);
    connect(flushTimer, &QTimer::timeout, this, &SessionEngine::flushHeldBack);
}

void SessionEngine::setCredentialsProvider(std::function<SessionCredentials()> p)
{
    provider = std::move(p);
}

QString SessionEngine::authFailedTitle()
{
    return QStringLiteral("Authentication Failed");
}

QString SessionEngine::authFailedText()
{
    return QStringLiteral("The enable password was rejected by the switch.\n\n"
                          "Please check the enable/secret password in the Credentials tab.");
}

QString SessionEngine::authAbortStatus()
{
    return QStringLiteral("Command sequence aborted \u2014 authentication failed.");
}

QString SessionEngine::disconnectAbortStatus()
{
    return QStringLiteral("Command sequence aborted \u2014 serial disconnected.");
}

QString SessionEngine::queueAbortedNotice()
{
    return QStringLiteral("\n=== Command queue aborted ===\n");
}

QString SessionEngine::breakNotice()
{
    return QStringLiteral("\n=== Break signal sent ===\n");
}

QString SessionEngine::breakStatus()
{
    return QStringLiteral("Serial break sent");
}

QString SessionEngine::loginStoppedNotice()
{
    return QStringLiteral("\n=== Automatic login stopped after %1 failed attempts: "
                          "check the Credentials tab, then log in by hand ===\n")
        .arg(MaxLoginRounds);
}

QString SessionEngine::maskText()
{
    return SecretMasker::maskText();
}

bool SessionEngine::isOpen() const
{
    return link && link->isConnected();
}

qint64 SessionEngine::write(const QByteArray &bytes)
{
    if (!link)
        return -1;
    // Count writes made by others before adding our own. Taking the link's new count afterwards
    // would otherwise swallow them, and lineMark() would miss a line typed meanwhile.
    syncLineMark();
    const qint64 n = link->write(bytes);
    seenWrites = link->writeCount();
    return n;
}

qint64 SessionEngine::writeLine(const QByteArray &bytes)
{
    if (!link)
        return -1;
    // No sync is needed here: a write by others just before and this line together raise the
    // counter by one, which is enough because marks are only compared for equality.
    const qint64 n = link->write(bytes);
    ++lineCounter;
    seenWrites = link->writeCount();
    return n;
}

void SessionEngine::syncLineMark() const
{
    // A write the engine did not make (raw bytes, an editor's burst) is a line of its own.
    if (link && link->writeCount() != seenWrites) {
        ++lineCounter;
        seenWrites = link->writeCount();
    }
}

quint64 SessionEngine::lineMark() const
{
    syncLineMark();
    return lineCounter;
}

// Characters outside the range are dropped, not replaced, so a line feed inside the text cannot
// split it into two commands: "ab\ncd" goes out as "abcd" and a carriage return. An empty line
// becomes a lone carriage return, which accepts the default a prompt offers.
QByteArray SessionEngine::wireForm(const QString &line)
{
    QByteArray out;
    out.reserve(line.size() + 1);
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (u >= 32 && u <= 126)
            out.append(static_cast<char>(u));
    }
    out.append('\r');
    return out;
}

SessionCredentials SessionEngine::credentials() const
{
    return provider ? provider() : SessionCredentials();
}

int SessionEngine::addSecretSource(SecretSource source)
{
    // Ids start at 1 and are not reused after a removal, so a stale id cannot remove a newer
    // source.
    secretSources.append({ ++lastSecretSourceId, std::move(source) });
    return lastSecretSourceId;
}

void SessionEngine::removeSecretSource(int id)
{
    secretSources.removeIf([id](const QPair<int, SecretSource> &s) { return s.first == id; });
}

// Built anew on each call, so a changed password is masked from the next text on. The sources run
// for every received chunk and should therefore be quick. Empty and short values drop out through
// the length test.
QStringList SessionEngine::secrets() const
{
    const SessionCredentials c = credentials();
    QStringList candidates{ c.password, c.enablePassword, sequencePassword };
    for (const auto &source : secretSources)
        candidates += source.second();
    QStringList list;
    for (const QString &s : candidates) {
        if (s.size() >= MinSecretLength && !list.contains(s))
            list.append(s);
    }
    // Longest first: a secret inside a longer one must not leave the longer one's rest.
    std::sort(list.begin(), list.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return list;
}

// ---- sending ---------------------------------------------------------------------------

void SessionEngine::sendCommand(const QString &line)
{
    if (!isOpen()) {
        emit notConnected();
        return;
    }
    // The same trimmed text is sent and kept as enableLine, because noteEnableEcho() later
    // compares the switch's echo with it.
    const QString trimmed = line.trimmed();
    // Whoever types it, the "Password:" that follows wants the enable password.
    if (isEnableLine(trimmed)) {
        enablePasswordPending = true;
        enableLine = trimmed;
        enableEchoSeen = false;
    }
    writeLine(wireForm(trimmed));
    emit echoed(maskSecrets(trimmed) + QLatin1Char('\n'));
}

void SessionEngine::sendRawLine(const QString &line)
{
    if (!isOpen())
        return;
    writeLine(wireForm(line));
}

void SessionEngine::sendSecretLine(const QString &line, const QString &shown)
{
    if (!isOpen())
        return;
    writeLine(wireForm(line));
    emit echoed(shown + QLatin1Char('\n'));
}

void SessionEngine::noteEnableEcho()
{
    // A prompt still on its way from the output before must not end the enable prompt that
    // has not come yet: only prompts after the echo of the typed line count.
    const QStringList lines = tail.split(QLatin1Char('\n'));
    // For a typed "en", a line such as "sw1>en" is the echo. A bare "sw1>" left over from earlier
    // output does not end with "en" and is passed over.
    for (const QString &raw : lines) {
        const QString line = settledLine(raw);
        if (ConsolePrompt::startsWithPrompt(line)
            && line.endsWith(enableLine, Qt::CaseInsensitive)) {
            enableEchoSeen = true;
            return;
        }
    }
}

void SessionEngine::sendEmptyLine()
{
    if (isOpen())
        writeLine(QByteArrayLiteral("\r\n"));
}

bool SessionEngine::lastLineEndsWith(const QString &prompt) const
{
    return settledLine(currentLine).endsWith(prompt, Qt::CaseInsensitive);
}

QString SessionEngine::lastShownLine() const
{
    const QString current = settledLine(currentLine).trimmed();
    return maskSecrets(current.isEmpty() ? lastCompleteLine : current);
}

void SessionEngine::noteLastCompleteLine(QStringView completed)
{
    // From the end: only the last line that is not blank is kept.
    qsizetype end = completed.size();
    // Example: "abc\n" has end 4 and start 4, a blank line, so end becomes 3; the next round finds
    // start 0 and keeps "abc". The test for end > 0 matters because lastIndexOf() takes a start of
    // -1 as the last character. If every line is blank, the earlier value stays.
    while (end >= 0) {
        const qsizetype start = end > 0 ? completed.lastIndexOf(QLatin1Char('\n'), end - 1) + 1 : 0;
        const QString shown = settledLine(completed.mid(start, end - start).toString()).trimmed();
        if (!shown.isEmpty()) {
            lastCompleteLine = shown.left(MaxLineKept);
            return;
        }
        end = start - 1;
    }
}

void SessionEngine::suspendLoginAnswers()
{
    // Only the outermost call cancels, which also stops an answer already scheduled but not yet
    // typed. Resuming does not bring it back.
    if (loginSuspensions++ == 0)
        cancelAutoAnswers();
}

void SessionEngine::resumeLoginAnswers()
{
    if (loginSuspensions > 0)
        --loginSuspensions;
}

// ---- masking ---------------------------------------------------------------------------

QString SessionEngine::maskSecrets(const QString &text) const
{
    QString out = text;
    for (const QString &s : secrets())
        out.replace(s, maskText());
    return out;
}

QString SessionEngine::maskAndPass(const QString &text)
{
    // Both maskers get the same list, so the two streams cannot disagree about what is secret
    // within one chunk.
    const QStringList list = secrets();

    const QString raw = rawMasker.feed(text, list);
    if (!raw.isEmpty())
        emit received(raw);

    QList<AnsiTextRun> runs;
    displayFilter.feedText(text, runs);
    runs = displayMasker.feed(runs, list);
    if (!runs.isEmpty())
        emit displayed(runs);

    // The returned text can be shorter than the chunk, since an end that may begin a secret stays
    // in the masker until more text or the timer releases it.
    if (rawMasker.hasHeldBack() || displayMasker.hasHeldBack())
        flushTimer->start();
    else
        flushTimer->stop();
    return raw;
}

void SessionEngine::flushHeldBack()
{
    flushTimer->stop();
    // Only the start of a secret: what completes it later is masked through the context.
    const QStringList list = secrets();
    const QString raw = rawMasker.flushText(list);
    if (!raw.isEmpty())
        emit received(raw);
    const QList<AnsiTextRun> runs = displayMasker.flush(list);
    if (!runs.isEmpty())
        emit displayed(runs);
    // The released characters belong to the response too; without this the parsers would miss
    // them. If they complete a prompt, responseReady goes out from here.
    appendToBuffer(raw);
}

void SessionEngine::resetDisplayAttributes()
{
    displayFilter.resetAttributes();
}

void SessionEngine::appendToBuffer(const QString &shown)
{
    if (shown.isEmpty())
        return;
    buffer += shown;
    // Only a prompt on the last line says the output before it is complete; a '#' in a
    // description must not cut a table in two.
    if (ConsolePrompt::endsWithPrompt(buffer)) {
        // Emptied before the signal, so a slot that causes more text to be appended starts with a
        // fresh buffer and does not hand the same output over twice.
        const QString text = std::exchange(buffer, QString());
        emit responseReady(text);
    } else if (buffer.size() > ResponseBufferLimit) {
        // Without a prompt the whole text is dropped, not just its oldest part, so parsers do not
        // get output that starts in the middle.
        buffer.clear();
    }
}

// ---- receiving -------------------------------------------------------------------------

void SessionEngine::receive(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString shown = maskAndPass(text);

    tail += text;
    keepRight(tail, TailLimit);
    // With currentLine "sw1" and the chunk "#\nabc", the completed part is "sw1#" and the new
    // current line is "abc". A prompt split across reads is put together the same way.
    const qsizetype nl = text.lastIndexOf(QLatin1Char('\n'));
    if (nl >= 0) {
        noteLastCompleteLine(currentLine + text.left(nl));
        currentLine = text.mid(nl + 1);
    } else {
        currentLine += text;
    }
    keepRight(currentLine, MaxLineKept);

    // The echo must be looked for before the prompt. When one chunk brings both, the reverse order
    // would leave the enable password pending although its prompt is over.
    if (enablePasswordPending && !enableEchoSeen)
        noteEnableEcho();
    notePrompt();

    // Searching tail finds the marker even when two reads split it. Clearing tail keeps the next
    // chunk from finding it again and typing a second space. The space goes through write(), so
    // lineMark() stays and a reply after paging still counts for the same line.
    if (tail.contains(QLatin1String("--More--"))) {
        write(QByteArrayLiteral(" "));
        tail.clear();
    }

    // Runs before the prompt rules, which may end the sequence and with it the chance to record an
    // error from this chunk.
    if (queueActive)
        noteQueueErrors(text);

    // A chunk in which the sequence met one of its questions or an authentication failure is kept
    // from the parsers; it is dialogue, not command output.
    bool toBuffer = true;
    if (!queueActive)
        handleAutoLogin();
    else
        toBuffer = !handleSequencePrompts();

    if (toBuffer)
        appendToBuffer(shown);
    emit textHandled();
}

void SessionEngine::notePrompt()
{
    if (!ConsolePrompt::isPromptLine(ConsolePrompt::visibleLine(currentLine)))
        return;
    // Back at the CLI: the login worked, the enable prompt is over.
    loginRounds = 0;
    loginStopNoticed = false;
    if (enableEchoSeen)
        enablePasswordPending = false;
    // A login that never asked for a password would otherwise leave the count standing, and a
    // later genuine prompt would go unanswered.
    swallowPasswordPrompts = 0;
}

void SessionEngine::handleAutoLogin()
{
    if (!isOpen())
        return;
    const SessionCredentials creds = credentials();
    const QString last = ConsolePrompt::lastLine(tail);
    const bool userPrompt = endsWithWord(last, QLatin1String("Username:"));
    const bool passwordPrompt = !userPrompt && endsWithWord(last, QLatin1String("Password:"));

    if (loginSuspensions == 0 && ((userPrompt && !creds.username.isEmpty()) || passwordPrompt)) {
        // Each prompt is acted on once: were tail kept, the next chunk could match the same words
        // again. A "Username:" with no saved name does not get here and is left to the user.
        tail.clear();
        if (passwordPrompt && swallowPasswordPrompts > 0) {
            // Provoked by the login or enable request, which typed the answer already.
            --swallowPasswordPrompts;
        } else if (loginRounds >= MaxLoginRounds) {
            if (!loginStopNoticed)
                emit notice(loginStoppedNotice());
            loginStopNoticed = true;
        } else if (userPrompt) {
            if (!usernameSendPending) {
                usernameSendPending = true;
                const QByteArray answer = creds.username.toUtf8() + "\r\n";
                const quint64 epoch = answerEpoch;
                QTimer::singleShot(AnswerDelayMs, this, [this, answer, epoch] {
                    if (epoch != answerEpoch)
                        return;
                    usernameSendPending = false;
                    // Still waiting at the prompt: text after the word means it was not one.
                    if (isOpen() && endsWithWord(currentLine, QLatin1String("Username:")))
                        write(answer);
                });
            }
        } else if (!passwordSendPending) {
            // Without an enable password, the login password is tried at the enable prompt as
            // well.
            const bool useEnable = enablePasswordPending && !creds.enablePassword.isEmpty();
            const QString value = useEnable ? creds.enablePassword : creds.password;
            if (!value.isEmpty()) {
                passwordSendPending = true;
                const QByteArray answer = value.toUtf8() + "\r\n";
                const quint64 epoch = answerEpoch;
                QTimer::singleShot(AnswerDelayMs, this, [this, answer, epoch, useEnable] {
                    if (epoch != answerEpoch)
                        return;
                    passwordSendPending = false;
                    if (!isOpen() || !endsWithWord(currentLine, QLatin1String("Password:")))
                        return;
                    write(answer);
                    // Counted only when a password is really typed. Three answers with no CLI
                    // prompt between them bring this to 3, and the next login prompt gets the
                    // notice instead. notePrompt() sets it back to 0.
                    ++loginRounds;
                    if (useEnable)
                        enablePasswordPending = false;
                });
            }
        }
    }

    // Independent of suspended login answers, and done once per connection because only reset()
    // clears the flag. The connection number keeps the delayed write from reaching a later
    // connection.
    if (!terminalLengthSent
        && ConsolePrompt::isPromptLine(ConsolePrompt::visibleLine(currentLine))) {
        terminalLengthSent = true;
        const quint64 conn = connectionId;
        QTimer::singleShot(TerminalLengthDelayMs, this, [this, conn] {
            if (conn == connectionId && isOpen())
                write(QByteArrayLiteral("terminal length 0\r\n"));
        });
    }
}

// Returns true when the chunk was a question or a failure handled here, which keeps it out of the
// response buffer. A prompt that merely advances the queue returns false, so its output still
// reaches the parsers.
bool SessionEngine::handleSequencePrompts()
{
    if (SwitchErrors::containsAuthenticationFailure(tail)) {
        tail.clear();
        // The queue is emptied before the signals, so slots find no running sequence. The
        // completion is dropped without being called.
        clearCommandQueue();
        emit statusMessage(authAbortStatus(), MessageMs);
        emit authenticationFailed();
        return true;
    }

    const QString last = ConsolePrompt::lastLine(tail);
    if (last.contains(QLatin1String("Password:"), Qt::CaseInsensitive)) {
        tail.clear();
        // The password is taken out as it is used, so a repeated prompt does not get it twice.
        // With none left nothing is typed, and the wait already running moves the queue on.
        if (!pendingPassword.isEmpty())
            scheduleSequenceAnswer(std::exchange(pendingPassword, QString()), PasswordWaitMs);
        return true;
    }
    if (last.contains(QLatin1String("[yes/no]"), Qt::CaseInsensitive)) {
        tail.clear();
        scheduleSequenceAnswer(QStringLiteral("yes"), ConfirmWaitMs);
        return true;
    }
    if (last.contains(QLatin1String("How many bits in the modulus"), Qt::CaseInsensitive)) {
        tail.clear();
        scheduleSequenceAnswer(QString(), ConfirmWaitMs);
        return true;
    }

    if (!stepArmed)
        return false;
    const QString line = settledLine(currentLine);
    bool step = false;
    // After "enable" with a password still pending, "sw1>" does not advance the queue because the
    // password question may yet come; "sw1#" does. If neither arrives, the queue timer takes the
    // step.
    if (ConsolePrompt::isPromptLine(line))
        step = line.endsWith(QLatin1Char('#')) || pendingPassword.isEmpty();
    else
        step = tail.contains(QLatin1String("Enter TEXT message"), Qt::CaseInsensitive);
    if (step) {
        // One step per line sent: later prompts wait for the next line.
        stepArmed = false;
        queueTimer->stop();
        tail.clear();
        const quint64 id = stepId;
        QTimer::singleShot(AnswerDelayMs, this, [this, id] { runStepIfCurrent(id); });
    }
    return false;
}

void SessionEngine::scheduleSequenceAnswer(const QString &answer, int waitMs)
{
    // Every way to advance is shut until the answer is out: the timer, the armed prompt and any
    // delayed step with the old id. Otherwise the next command could be typed into the question.
    queueTimer->stop();
    stepArmed = false;
    ++stepId;
    const quint64 conn = connectionId;
    QTimer::singleShot(AnswerDelayMs, this, [this, answer, waitMs, conn] {
        if (conn != connectionId || !isOpen() || !queueActive)
            return;
        // Sent as a line, so lineMark() changes: an error reply after the answer is not blamed on
        // the queued command before it.
        sendRawLine(answer);
        armStep();
        queueTimer->start(waitMs);
    });
}

// ---- command queue ---------------------------------------------------------------------

void SessionEngine::noteQueueErrors(const QString &text)
{
    // An error line may arrive in pieces: "% Inv" is kept and joined with "alid input\n" from the
    // next read. The remainder is updated even when the function then returns early, so the pieces
    // still fit together later.
    const QString work = queuePartialLine + text;
    const qsizetype cut = work.lastIndexOf(QLatin1Char('\n'));
    queuePartialLine = cut < 0 ? work : work.mid(cut + 1);
    keepRight(queuePartialLine, TailLimit);
    if (cut < 0 || firstQueueError.found || !queueLineValid)
        return;
    const QStringList lines = work.left(cut).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!SwitchErrors::isErrorLine(line))
            continue;
        // If someone typed a command after the queued line, the mark has moved, say from 7 to 8,
        // and the reply is not recorded. Either way, the first error line ends the scan of this
        // chunk.
        if (lineMark() == queueLineMark)
            firstQueueError = { true, queueLineShown, maskSecrets(line.trimmed()) };
        return;
    }
}


void SessionEngine::armStep()
{
    // The new id also outdates delayed steps meant for an earlier line.
    stepArmed = true;
    ++stepId;
}

void SessionEngine::runStepIfCurrent(quint64 id)
{
    if (id == stepId)
        processCommandQueue();
}

void SessionEngine::beginSequence(std::function<void()> completion)
{
    enablePasswordPending = false;
    // Old text (an earlier "% Access denied", a prompt) must not count for the new sequence.
    tail.clear();
    stepArmed = false;
    enableStepSent = false;
    queueLineValid = false;
    queuePartialLine.clear();
    // Cleared at the start and not at the end, so queueError() can still be read after the
    // sequence is over.
    firstQueueError = QueueError();
    ++stepId;
    queueCompletion = std::move(completion);
    queueActive = true;
}

void SessionEngine::enqueueCommands(const QList<QPair<QString, bool>> &lines,
                                    std::function<void()> completion)
{
    // The second value of each pair is the raw flag. With an empty list the completion runs before
    // this call returns, as there is nothing to wait for.
    commandQueue.clear();
    for (const auto &line : lines)
        commandQueue.append({ line.first, line.second, false });
    beginSequence(std::move(completion));
    pendingPassword.clear();
    processCommandQueue();
}

void SessionEngine::startSequence(const QList<QueuedCmd> &commands, const QString &password,
                                  std::function<void()> completion)
{
    commandQueue = commands;
    beginSequence(std::move(completion));
    pendingPassword = password;
    // An empty password leaves the previous one in place, so late output that contains it is still
    // masked.
    if (!password.isEmpty())
        sequencePassword = password;
    processCommandQueue();
}

void SessionEngine::processCommandQueue()
{
    // Reached from a prompt, a timeout or the start of a sequence; stopping the timer and bumping
    // the id lets only the first of these take the step. A timeout sends the next line even though
    // no prompt was seen. Two queued lines need three passes: two that send, and one after the
    // last reply that calls the completion.
    queueTimer->stop();
    stepArmed = false;
    ++stepId;

    if (queueActive && !commandQueue.isEmpty()) {
        if (!isOpen()) {
            clearCommandQueue();
            emit statusMessage(disconnectAbortStatus(), MessageMs);
            return;
        }
        // The password answers the prompt of "enable" only: a "Password:" seen later (a
        // banner line's echo) must not get it.
        if (std::exchange(enableStepSent, false))
            pendingPassword.clear();
        const QueuedCmd next = commandQueue.takeFirst();
        if (next.raw && !next.shown.isEmpty())
            sendSecretLine(next.cmd, next.shown);
        else if (next.raw)
            sendRawLine(next.cmd);
        else
            sendCommand(next.cmd);
        enableStepSent = isEnableLine(next.cmd);
        queueLineValid = true;
        // Read after the send, so the mark already includes this line and any difference later
        // means another one followed.
        queueLineMark = lineMark();
        queueLineShown = !next.shown.isEmpty()
            ? next.shown
            : maskSecrets(next.raw ? next.cmd : next.cmd.trimmed());
        armStep();
        // No long wait is started here. Should a prompt schedule a step with the same id,
        // whichever runs first bumps the id and the other does nothing.
        if (next.noWait) {
            const quint64 id = stepId;
            QTimer::singleShot(NoWaitStepMs, this, [this, id] { runStepIfCurrent(id); });
        } else {
            queueTimer->start(PromptWaitMs);
        }
        return;
    }

    queueActive = false;
    // Moved out first: the completion may start the next sequence.
    std::function<void()> done = std::move(queueCompletion);
    // A moved-from std::function has no specified content, so it is emptied explicitly; a stale
    // one could run again on the next pass.
    queueCompletion = nullptr;
    if (done)
        done();
}

void SessionEngine::clearCommandQueue()
{
    // Abandons the sequence without calling its completion. The recorded error and the password
    // kept for masking survive, since output of the last line may still arrive.
    enableStepSent = false;
    queueTimer->stop();
    commandQueue.clear();
    queueActive = false;
    pendingPassword.clear();
    queueCompletion = nullptr;
    stepArmed = false;
    ++stepId;
}

// ---- break and requests ----------------------------------------------------------------

void SessionEngine::sendBreak()
{
    if (!isOpen())
        return;
    // The queue goes first, so no queued line is typed into whatever the break brings up.
    if (queueActive) {
        clearCommandQueue();
        emit notice(queueAbortedNotice());
    }
    link->sendBreak();
    emit notice(breakNotice());
    emit statusMessage(breakStatus(), BreakMessageMs);
}

bool SessionEngine::sendLogin()
{
    if (!isOpen())
        return false;
    const SessionCredentials creds = credentials();
    cancelAutoAnswers();
    writeLine(creds.username.toUtf8() + "\r\n");
    // This blocks the thread, so text arriving meanwhile is handled only after both lines are out.
    // The "Password:" prompt is then seen late, and the count set below keeps handleAutoLogin()
    // from answering it again.
    QThread::msleep(RequestPauseMs);
    if (!creds.password.isEmpty()) {
        writeLine(creds.password.toUtf8() + "\r\n");
        swallowPasswordPrompts = 1;
    }
    return true;
}

bool SessionEngine::sendEnable()
{
    if (!isOpen())
        return false;
    const SessionCredentials creds = credentials();
    cancelAutoAnswers();
    // Written directly and not through sendCommand(), so nothing is echoed and the enable password
    // is not marked as pending; it is typed right here.
    writeLine(QByteArrayLiteral("enable\r\n"));
    QThread::msleep(RequestPauseMs);
    if (!creds.enablePassword.isEmpty()) {
        writeLine(creds.enablePassword.toUtf8() + "\r\n");
        swallowPasswordPrompts = 1;
    }
    return true;
}

void SessionEngine::cancelAutoAnswers()
{
    // The request types its own answers; one scheduled before it would be typed twice.
    ++answerEpoch;
    usernameSendPending = false;
    passwordSendPending = false;
}

// Order matters: the flush needs the sequence password still set to mask with, and it may add to
// the buffer, so both are cleared after it. The new connection number drops writes that are still
// delayed.
void SessionEngine::reset()
{
    cancelAutoAnswers();
    clearCommandQueue();
    // What was held back is only the start of a secret at most; it is shown, not lost.
    flushHeldBack();
    rawMasker.reset();
    displayMasker.reset();
    ++connectionId;
    tail.clear();
    currentLine.clear();
    lastCompleteLine.clear();
    buffer.clear();
    usernameSendPending = false;
    passwordSendPending = false;
    terminalLengthSent = false;
    enablePasswordPending = false;
    loginRounds = 0;
    loginStopNoticed = false;
    swallowPasswordPrompts = 0;
    sequencePassword.clear();
}
