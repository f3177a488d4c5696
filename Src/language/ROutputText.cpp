#include "ROutputText.h"

#include "RUtilText.h"

#include <QSaveFile>
#include <QStringView>
#include <algorithm>

void ROutputText::Append(const QString& added, int html)
{
    if (!html) {
        Keep(added);
        Echo(added);
        return;
    }
    // A line break of the markup is a line break of the text; the newline that often follows it is not a second.
    QString lines = added;
    lines.replace(QLatin1String("<br>\n"), QLatin1String("\n"));
    lines.replace(QLatin1String("<br>"), QLatin1String("\n"));
    const QString plain = R_HTMLToPlainText(lines);
    Keep(plain);
    Echo(plain);
}

void ROutputText::StartRun()
{
    runStart = text.size();
    runCut = false;
}

void ROutputText::Keep(const QString& added)
{
    if (runCut)
        return;
    const qsizetype room = kRunLimit - (text.size() - runStart);
    if (added.size() <= room) {
        text += added;
        return;
    }
    // Whole lines where possible, so the last kept line is not cut in the middle.
    const qsizetype lineEnd = added.lastIndexOf(QLatin1Char('\n'), std::max<qsizetype>(room - 1, 0));
    if (room > 0 && lineEnd >= 0)
        text += QStringView(added).left(lineEnd + 1);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += QStringLiteral("Output limit reached: this run wrote more than %1 characters; the rest is not shown.\n")
                .arg(kRunLimit);
    runCut = true;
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
    runStart = 0;
    runCut = false;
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
