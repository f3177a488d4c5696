#pragma once

#include <QByteArray>
#include <QtGlobal>

// Whether an answer that ended without an error holds fewer bytes than its Content-Length announced: the connection
// was closed early, which the network library does not always report. A chunked or encoded answer's bytes are not
// what the header counts: then false.
bool R_HttpAnswerShort(const QByteArray& contentLength, const QByteArray& contentEncoding,
                       const QByteArray& transferEncoding, qint64 received);
