#include "RUtilPath.h"

#include "RStandardPaths.h"

#include <QDir>

namespace {

const QChar kSlash = QLatin1Char('/');
const QChar kDot = QLatin1Char('.');
const QChar kBackslash = QLatin1Char('\\');

// "./" or "../" (a backslash also ends the segment, for names typed the other way).
bool StartsWithDotSegment(const QString& folder)
{
    qsizetype i = 0;
    if (folder.size() > 1 && folder.at(0) == kDot && folder.at(1) == kDot)
        i = 2;
    else if (!folder.isEmpty() && folder.at(0) == kDot)
        i = 1;
    else
        return false;
    return i < folder.size() && (folder.at(i) == kSlash || folder.at(i) == kBackslash);
}

} // namespace

void R_EnsureSlash(QString& path, bool withSlash)
{
    if (path.isEmpty())
        return;
    if (withSlash) {
        if (!path.endsWith(kSlash))
            path.append(kSlash);
        return;
    }
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == kSlash)
        --end;
    path.truncate(end);
}

int R_FindLastSlash(const QString& path)
{
    return int(path.lastIndexOf(kSlash));
}

int R_FindLastSlashOrDot(const QString& path)
{
    return int(qMax(path.lastIndexOf(kSlash), path.lastIndexOf(kDot)));
}

QString R_GetBaseName(const QString& path, int drive)
{
    if (drive) {
        const qsizetype open = path.indexOf(QLatin1Char('('));
        const qsizetype close = path.indexOf(QLatin1Char(')'));
        if (!path.contains(QLatin1Char(':')) || open < 0 || close < open)
            return path;
        const qsizetype from = qMax<qsizetype>(open - 1, 0);
        QString result = path;
        result.remove(from, close + 1 - from);
        return result;
    }
    return path.mid(R_FindLastSlash(path) + 1);
}

QString R_GetBaseNameNoExt(const QString& path)
{
    const QString base = R_GetBaseName(path, 0);
    const qsizetype dot = base.lastIndexOf(kDot);
    return dot < 0 ? base : base.left(dot);
}

QString R_GetPathName(const QString& path, bool withSlash)
{
    const int slash = R_FindLastSlash(path);
    if (slash < 0)
        return QString();
    if (withSlash)
        return path.left(slash + 1);
    QString folder = path.left(slash);
    R_EnsureSlash(folder, false);
    return folder;
}

QString R_GetFileNameNoExt(const QString& path)
{
    const int last = R_FindLastSlashOrDot(path);
    return last >= 0 && path.at(last) == kDot ? path.left(last) : path;
}

QString R_GetExtension(const QString& path)
{
    const int last = R_FindLastSlashOrDot(path);
    return last >= 0 && path.at(last) == kDot ? path.mid(last) : QString();
}

QString R_SetExtension(const QString& path, const QString& extension)
{
    const QString name = R_GetFileNameNoExt(path);
    if (extension.isEmpty())
        return name;
    if (extension.startsWith(kDot))
        return name + extension;
    return name + kDot + extension;
}

QString R_ConvertSlashes(const QString& path, bool toForward)
{
    if (!toForward)
        return path;
    QString result = path;
    result.replace(kBackslash, kSlash);
    return result;
}

QString R_CleanPath(const QString& path)
{
    return path.contains(QLatin1String("..")) ? QDir::cleanPath(path) : path;
}

QString R_ConvertAmpersands(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&&"));
    return result;
}

QString R_RemoveAmpersand(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('&'));
    return result;
}

QString R_ExpandFileName(const QString& name)
{
    QString folder = R_GetPathName(name, true);
    QString current = RStandardPaths::GetCurrentDir(true);

    if (R_FindLastSlash(name) < 0)
        return current + name;

    if (StartsWithDotSegment(folder)) {
        // Only whole "." and ".." segments are consumed, so "../.config/" keeps its hidden folder.
        while (StartsWithDotSegment(folder)) {
            if (folder.startsWith(QLatin1String(".."))) {
                if (current != QLatin1String("/")) {
                    QString up = current;
                    R_EnsureSlash(up, false);
                    current = R_GetPathName(up, true);
                }
                folder.remove(0, 2);
            } else {
                folder.remove(0, 1);
            }
            qsizetype slashes = 0;
            while (slashes < folder.size() && folder.at(slashes) == kSlash)
                ++slashes;
            folder.remove(0, slashes);
        }
        return current + folder + R_GetBaseName(name, 0);
    }

    if (name.startsWith(QLatin1String("\\\\")) || folder.startsWith(kSlash))
        return name;
    if (!name.contains(QLatin1Char(':')))
        return current + name;
    return name;
}
