#include "FuzzChannelRead.h"

#include "RChannelReader.h"

#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "channel reader contract broken: %s\n", what);
    std::abort();
}

struct Outcome
{
    RChannelReader::State state;
    qint32 length;
    QByteArray text;
    qint64 taken;
};

// Feeds the bytes in pieces of 1 to step bytes (the whole input at once for step 0), checking each piece.
Outcome Read(const char* bytes, qint64 size, int step)
{
    RChannelReader reader;
    qint64 offset = 0;
    int turn = 0;
    while (offset < size) {
        const qint64 piece = step == 0 ? size - offset : std::min<qint64>(1 + (turn++ * 7) % step, size - offset);
        const RChannelReader::State before = reader.GetState();
        const qint64 used = reader.Feed(bytes + offset, piece);
        if (used < 0 || used > piece)
            Fail("took more than the piece held");
        if (before != RChannelReader::State::Waiting && (used != 0 || reader.GetState() != before))
            Fail("changed after it was done");
        if (reader.GetState() == RChannelReader::State::Waiting && used != piece)
            Fail("left bytes while waiting for more");
        if (reader.GetText().size() > offset + used || reader.GetBytesTaken() != offset + used)
            Fail("holds more than arrived");
        offset += used;
        if (used < piece)
            break;
    }
    return {reader.GetState(), reader.GetLength(), reader.GetText(), reader.GetBytesTaken()};
}

} // namespace

int FuzzChannelRead(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int step = data[0] % 17;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qint64 count = qint64(size - 1);
    const Outcome cut = Read(bytes, count, step);

    qint32 announced = -1;
    if (count >= 4)
        announced = qFromBigEndian<qint32>(bytes);
    const bool whole = count >= 4 && announced >= 0 && count >= 4 + qint64(announced);
    switch (cut.state) {
    case RChannelReader::State::Complete:
        if (!whole || cut.length != announced || cut.taken != 4 + qint64(announced))
            Fail("complete without the whole message");
        if (announced <= RChannelReader::kMaxTextLength && cut.text != QByteArray(bytes + 4, announced))
            Fail("the text is not the message's bytes");
        if (announced > RChannelReader::kMaxTextLength && !cut.text.isEmpty())
            Fail("kept a text beyond the limit");
        break;
    case RChannelReader::State::Refused:
        if (count < 4 || announced >= 0)
            Fail("refused a message with a valid length");
        break;
    case RChannelReader::State::Waiting:
        if (whole || (count >= 4 && announced < 0))
            Fail("still waiting with the whole message in");
        break;
    }

    const Outcome once = Read(bytes, count, 0);
    if (once.state != cut.state || once.length != cut.length || once.text != cut.text || once.taken != cut.taken)
        Fail("the pieces changed the outcome");
    return 0;
}
