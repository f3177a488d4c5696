#pragma once

#include <QByteArray>
#include <QtGlobal>

// The framing of one message on the single-instance channel: a 32-bit big-endian length, read as a signed value,
// followed by that many bytes of text. Bytes are fed as they arrive, in pieces of any size; the reader takes what
// belongs to the message and ignores the rest. A negative length is garbage and refuses the message; a length
// beyond kMaxTextLength is no command-line argument, so its bytes are counted but not kept, and the message
// completes without a text. Memory grows only with the bytes that arrived, never with the announced length.
class RChannelReader
{
public:
    enum class State
    {
        Waiting,  // more bytes are needed
        Complete, // the length and that many bytes are in
        Refused   // the length was negative
    };

    // Longer texts are counted, not kept.
    static constexpr qint32 kMaxTextLength = 1 << 20;

    // Takes bytes of the connection; returns how many of them belonged to the message (the rest come after it).
    // Once Complete or Refused, nothing more is taken.
    qint64 Feed(const char* data, qint64 size);

    State GetState() const { return state; }
    // -1 until the four length bytes are in.
    qint32 GetLength() const { return length; }
    // The message's bytes once Complete, when its length is within kMaxTextLength; else empty.
    const QByteArray& GetText() const { return text; }
    bool TextKept() const { return length >= 0 && length <= kMaxTextLength; }
    // Bytes of the message taken so far, the length bytes included.
    qint64 GetBytesTaken() const { return taken; }

private:
    State state = State::Waiting;
    char head[4] = {};
    qint32 length = -1;
    qint64 taken = 0;
    QByteArray text;
};
