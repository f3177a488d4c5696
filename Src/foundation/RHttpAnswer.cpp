#include "RHttpAnswer.h"

bool R_HttpAnswerShort(const QByteArray& contentLength, const QByteArray& contentEncoding,
                       const QByteArray& transferEncoding, qint64 received)
{
    if (!transferEncoding.trimmed().isEmpty())
        return false;
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    bool ok = false;
    const qint64 announced = contentLength.trimmed().toLongLong(&ok);
    return ok && announced >= 0 && received < announced;
}
