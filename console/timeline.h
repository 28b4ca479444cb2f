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
        Status,        // a status-bar text on the way
        Closing,       // the end: a status text, an information box, or both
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
    Timeline &status(int atMs, const QString &text, int timeoutMs);
    Timeline &closing(int atMs, const QString &status, int statusMs, const QString &boxTitle,
                      const QString &boxText);

    bool hasClosing() const;
    // The index of the last step that writes, or -1.
    int lastWriteIndex() const;
};
