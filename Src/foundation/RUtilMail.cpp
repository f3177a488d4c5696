#include "RUtilMail.h"

int R_SendEmail(const QByteArray& address, const QByteArray& name, const QByteArray& subject, const QByteArray& body,
                const QByteArray& attachmentName, const QByteArray& attachmentPath)
{
    (void)address;
    (void)name;
    (void)subject;
    (void)body;
    (void)attachmentName;
    (void)attachmentPath;
    return -1;
}
