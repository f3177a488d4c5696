#include "ROutputText.h"

#include "RUtilText.h"

#include <QSaveFile>

void ROutputText::Append(const QString& added, int html)
{
    text += html ? R_HTMLToPlainText(added) : added;
}

void ROutputText::Clear()
{
    text.clear();
}

int ROutputText::Save(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return -1;
    return 0;
}
