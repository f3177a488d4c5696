#include "RChannelReader.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

qint64 RChannelReader::Feed(const char* data, qint64 size)
{
    qint64 used = 0;
    while (state == State::Waiting && used < size) {
        if (taken < 4) {
            const qint64 n = std::min<qint64>(4 - taken, size - used);
            std::memcpy(head + taken, data + used, size_t(n));
            taken += n;
            used += n;
            if (taken < 4)
                break;
            length = qFromBigEndian<qint32>(head);
            if (length < 0) {
                state = State::Refused;
                break;
            }
        }
        const qint64 missing = 4 + qint64(length) - taken;
        const qint64 n = std::min(missing, size - used);
        if (TextKept())
            text.append(data + used, qsizetype(n));
        taken += n;
        used += n;
        if (taken == 4 + qint64(length))
            state = State::Complete;
    }
    return used;
}
