#include "ROutputText.h"

#include "RUtilText.h"

#include <QSaveFile>

void ROutputText::Append(const QString& added, int html)
{
    if (!html) {
        text += added;
        return;
    }
    // A line break of the markup is a line break of the text; the newline that often follows it is not a second.
    QString lines = added;
    lines.replace(QLatin1String("<br>\n"), QLatin1String("\n"));
    lines.replace(QLatin1String("<br>"), QLatin1String("\n"));
    text += R_HTMLToPlainText(lines);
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
