#include "ROutputText.h"

#include "RUtilText.h"

#include <QSaveFile>

void ROutputText::Append(const QString& added, int html)
{
    if (!html) {
        text += added;
        Echo(added);
        return;
    }
    // A line break of the markup is a line break of the text; the newline that often follows it is not a second.
    QString lines = added;
    lines.replace(QLatin1String("<br>\n"), QLatin1String("\n"));
    lines.replace(QLatin1String("<br>"), QLatin1String("\n"));
    const QString plain = R_HTMLToPlainText(lines);
    text += plain;
    Echo(plain);
}

void ROutputText::Echo(const QString& added)
{
    if (!echo || added.isEmpty())
        return;
    const QByteArray bytes = added.toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), echo) != size_t(bytes.size()) || std::fflush(echo) != 0)
        echo = nullptr;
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
