#pragma once
// Timeline: a fixed list of console steps at offsets from the moment the user confirmed,
// as plain values. TimelineRunner arms and runs them; the workflows build them.

#include <QByteArray>
#include <QList>
#include <QString>

struct TimelineStep
{
    enum class Kind {
        RawBytes,      // written unchanged on the link: no echo, no line end added
        EchoedLine,    // SessionEngine::sendCommand
        UnechoedLine,  // SessionEngine::sendRawLine
        SecretLine,    // SessionEngine::sendSecretLine: sent as given, echoed as `shown`
        PromptAnswer,  // unechoed, typed only while the console's last line is `prompt`
        Questions,     // the console's questions answered as they show; see Timeline::questions
        Status,        // a status-bar text on the way
        Closing,       // the end: a status text, an information box, or both
    };

    // One answer of a Questions step.
    struct Reply
    {
        QString prompt;     // what the console's last line ends with when it asks
        QString line;       // an echoed line; raw `bytes` when empty
        QByteArray bytes;
        QString shown;      // how a report names the answer
        bool last = false;  // answering it ends the step
    };

    int atMs = 0;
    Kind kind = Kind::EchoedLine;
    QByteArray bytes;    // RawBytes
    QString line;        // the lines and the answer
    QString shown;       // SecretLine: its echo
    QString prompt;      // PromptAnswer: what the console shows when it wants the answer
    QString status;      // Status, Closing
    int statusMs = 0;
    QString boxTitle;    // Closing: the information box, when the title is not empty
    QString boxText;
    QList<Reply> replies;   // Questions
    int waitMs = 0;         // Questions: the longest wait for the next question

    bool writes() const { return kind != Kind::Status && kind != Kind::Closing; }
    // What the terminal shows for the step's line; maskText() for an answer never echoed.
    QString echoText() const;
};

struct Timeline
{
    QList<TimelineStep> steps;   // in order of their offsets, no two at one offset

    Timeline &raw(int atMs, const QByteArray &bytes);
    Timeline &echoed(int atMs, const QString &line);
    Timeline &unechoed(int atMs, const QString &line);
    Timeline &secret(int atMs, const QString &line, const QString &shown);
    Timeline &promptAnswer(int atMs, const QString &prompt, const QString &answer);
    // From atMs on, each reply is typed once when the console asks its question; the step
    // ends with the answer of the last reply, and the steps after it keep their distance
    // from atMs counted from that answer instead. No question within waitMs (of atMs, or of
    // the answer before), or an error reply to an answer: the timeline ends there with the
    // error, naming the console's last line when it asked nothing.
    Timeline &questions(int atMs, const QList<TimelineStep::Reply> &replies, int waitMs);
    Timeline &status(int atMs, const QString &text, int timeoutMs);
    Timeline &closing(int atMs, const QString &status, int statusMs, const QString &boxTitle,
                      const QString &boxText);

    bool hasClosing() const;
    // The index of the last step that writes, or -1.
    int lastWriteIndex() const;
};
