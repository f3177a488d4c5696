#pragma once

#include <QByteArray>

// Hands a message to the platform's mail program: 0 when it took it, else a non-zero code. This platform has no
// mail program, so the answer is always -1 and the command that would call it is hidden.
int R_SendEmail(const QByteArray& address, const QByteArray& name, const QByteArray& subject, const QByteArray& body,
                const QByteArray& attachmentName, const QByteArray& attachmentPath);
