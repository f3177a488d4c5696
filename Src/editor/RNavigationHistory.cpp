#include "RNavigationHistory.h"

#include "REditDocument.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QDateTime>
#include <algorithm>
#include <ctime>

namespace {

constexpr int kHexPreviewBytes = 16;
constexpr int kTextPreviewChars = 80;
constexpr Rint64 kTextReadLimit = 4096;
const QString kEllipsis = QStringLiteral("...");

bool IsTemplateReason(int reason)
{
    return reason == 10 || reason == 11;
}

} // namespace

RNavigationHistory::RNavigationHistory(int maximum) : fMaximum(std::max(1, maximum)) {}

void RNavigationHistory::SetClock(std::function<Rint64()> clock)
{
    fClock = std::move(clock);
}

Rint64 RNavigationHistory::Now() const
{
    if (fClock)
        return fClock();
#ifdef CLOCK_REALTIME_COARSE
    // The coarse clock ticks every few milliseconds, ample for a 499 ms burst, at a fraction of the exact one's
    // cost, which every cursor move to another line pays.
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return Rint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    return QDateTime::currentMSecsSinceEpoch();
}

void RNavigationHistory::Push(REditDocument* editor, Rint64 position, int reason, int templateRow, int templateView,
                              const QString& templateText)
{
    if (!editor)
        return;
    const bool combinable = currentIndex >= 0 && currentIndex < GetNumEntries();
    // A cursor move first pushes the place it leaves, which is nearly always the current entry's: combining it
    // would change nothing.
    if (combinable && reason <= 0) {
        const RNavigationHistoryEntry& current = fEntries.at(currentIndex);
        if (current.editor == editor && current.position == position)
            return;
    }
    RNavigationHistoryEntry entry;
    entry.editor = editor;
    entry.position = position;
    entry.reason = reason;
    entry.templateRow = templateRow;
    entry.templateView = templateView;
    entry.templateText = templateText;
    // The clock costs as much as the rest of a push, and a push combined into the current entry needs it only for
    // a burst of one positive reason.
    const bool timed = !combinable || reason > 0;
    if (timed)
        entry.time = Now();

    if (combinable && ShouldCombine(fEntries[currentIndex], entry)) {
        // The time stays that of the first push, so a burst combines only within 499 ms of its start.
        RNavigationHistoryEntry& current = fEntries[currentIndex];
        current.position = position;
        if (reason > 0) {
            current.reason = reason;
            if (IsTemplateReason(reason)) {
                current.templateRow = templateRow;
                current.templateView = templateView;
                current.templateText = templateText;
            }
        }
        return;
    }

    if (!timed)
        entry.time = Now();
    // Only a new entry keeps the name: most pushes while typing or stepping combine.
    entry.fileName = editor->GetFilename();
    const int kept = std::clamp(currentIndex + 1, 0, GetNumEntries());
    if (kept < GetNumEntries())
        fEntries.erase(fEntries.begin() + kept, fEntries.end());
    fEntries.append(std::move(entry));
    if (GetNumEntries() > fMaximum)
        fEntries.erase(fEntries.begin(), fEntries.begin() + (GetNumEntries() - fMaximum));
    currentIndex = GetNumEntries() - 1;
}

bool RNavigationHistory::ShouldCombine(const RNavigationHistoryEntry& a, const RNavigationHistoryEntry& b) const
{
    if (!a.editor || a.editor != b.editor)
        return false;
    if (IsTemplateReason(a.reason)) {
        if (IsTemplateReason(b.reason) && a.templateRow != b.templateRow)
            return false;
        return a.position == b.position;
    }
    if (a.position == b.position)
        return true;
    if (IsTemplateReason(b.reason))
        return false;
    const Rint64 line = a.editor->PosToLine(a.position);
    if (line != -1 && line == a.editor->PosToLine(b.position))
        return true;
    if (a.reason <= 0 || a.reason != b.reason)
        return false;
    return std::abs(a.time - b.time) <= 499;
}

RNavigationHistoryEntry RNavigationHistory::GoBack()
{
    if (!CanGoBack() || currentIndex > GetNumEntries())
        return {};
    --currentIndex;
    return fEntries[currentIndex];
}

RNavigationHistoryEntry RNavigationHistory::GoForward()
{
    if (!CanGoForward())
        return {};
    ++currentIndex;
    return fEntries[currentIndex];
}

RNavigationHistoryEntry RNavigationHistory::GetCurrent() const
{
    if (currentIndex < 0 || currentIndex >= GetNumEntries())
        return {};
    return fEntries[currentIndex];
}

RNavigationHistoryEntry* RNavigationHistory::GetEntry(int index)
{
    if (index < 0 || index >= GetNumEntries())
        return nullptr;
    return &fEntries[index];
}

void RNavigationHistory::Clear()
{
    fEntries.clear();
    currentIndex = -1;
}

void RNavigationHistory::UnlinkNavigationFile(REditDocument* editor)
{
    if (!editor)
        return;
    for (RNavigationHistoryEntry& entry : fEntries) {
        if (entry.editor != editor)
            continue;
        entry.fileName = editor->GetFilename();
        // Computed while the view still exists; afterwards nothing of it is read.
        entry.cachedText = ToString(&entry, false);
        entry.editor = nullptr;
    }
}

void RNavigationHistory::UpdateNavigation(REditDocument* editor, int type, Rint64 position, Rint64 count)
{
    if (!editor || type == 3)
        return;
    for (int i = GetNumEntries() - 1; i >= 0; --i) {
        RNavigationHistoryEntry& entry = fEntries[i];
        if (entry.editor != editor)
            continue;
        if (type == 2) {
            if (entry.position > position)
                entry.position += count;
        } else if (type == 1) {
            if (entry.position > position + count) {
                entry.position -= count;
            } else if (entry.position > position) {
                fEntries.removeAt(i);
                if (currentIndex >= i)
                    --currentIndex;
            }
        }
    }
    // Removing the first entry while it was current must not leave the list without a current entry: the next
    // push would drop every remaining one.
    if (currentIndex < 0 && !fEntries.isEmpty())
        currentIndex = 0;
}

QString RNavigationHistory::ToString(const RNavigationHistoryEntry* entry, bool withFileName, REditDocument*) const
{
    if (!entry)
        return {};
    QString text;
    REditDocument* editor = entry->editor;
    if (withFileName)
        text = R_GetBaseName(editor ? editor->GetFilename() : entry->fileName);
    if (!editor)
        return text + entry->cachedText;

    if (editor->GetLinefeeds()) {
        const Rint64 line = editor->PosToLine(entry->position);
        if (line != -1)
            text += QStringLiteral("(%1)").arg(line + 1);
        text += QStringLiteral(":  ") + ReadTextLine(editor, entry->position, line);
    } else {
        text += QStringLiteral("(") + R_FormatHex("%llXh", static_cast<long long>(entry->position)) +
                QStringLiteral("):  ");
        if (IsTemplateReason(entry->reason) && !entry->templateText.isEmpty())
            text += entry->templateText;
        else
            text += ReadHexLine(editor, entry->position);
    }
    const QString reason = ReasonToString(entry->reason);
    if (!reason.isEmpty())
        text += QStringLiteral(" [") + reason + QStringLiteral("]");
    return text;
}

QString RNavigationHistory::ReasonToString(int reason)
{
    switch (reason) {
    case 1:
        return QStringLiteral("Find");
    case 2:
        return QStringLiteral("Replace");
    case 3:
        return QStringLiteral("Mouse");
    case 4:
        return QStringLiteral("PageUp");
    case 5:
        return QStringLiteral("PageDown");
    case 6:
        return QStringLiteral("Home");
    case 7:
        return QStringLiteral("End");
    case 8:
        return QStringLiteral("Bookmark");
    case 9:
        return QStringLiteral("Goto");
    case 10:
    case 11:
        return QStringLiteral("Template");
    case 12:
        return QStringLiteral("Brace");
    case 13:
        return QStringLiteral("Definition");
    default:
        return {};
    }
}

QString RNavigationHistory::ReadHexLine(REditDocument* editor, Rint64 position)
{
    if (!editor || !editor->GetFile() || position < 0)
        return {};
    const Rint64 remaining = editor->GetDataSize() - position;
    if (remaining <= 0)
        return {};
    const bool more = remaining > kHexPreviewBytes;
    unsigned char bytes[kHexPreviewBytes];
    const Rint64 got = editor->GetFile()->ReadBytes(position, std::min<Rint64>(remaining, kHexPreviewBytes), bytes, 1);
    if (got <= 0)
        return {};
    QString text = R_ConvertHexBytesToStr(bytes, int(got), 2);
    if (more)
        text += kEllipsis;
    return text;
}

QString RNavigationHistory::ReadTextLine(REditDocument* editor, Rint64 position, Rint64 line)
{
    RLinefeeds* index = editor ? editor->GetLinefeeds() : nullptr;
    if (!index)
        return {};
    const Rint64 lineStart = index->GetLineAddress(line);
    if (lineStart < 0)
        return {};
    int linefeedWidth = 0;
    const Rint64 visible = std::max<Rint64>(0, index->GetLineWidth(line, &linefeedWidth) - linefeedWidth);
    const Rint64 offset = position - lineStart;
    const Rint64 wanted = std::min(offset + kTextPreviewChars, visible);
    const bool cut = offset + kTextPreviewChars < visible;

    QString text;
    // A limit of 0 would read the whole line.
    if (wanted > 0 && editor->ReadLine(line, &text, std::min(wanted, kTextReadLimit)) != 0)
        text.clear();
    text = text.trimmed();
    if (wanted > kTextReadLimit || cut)
        text += kEllipsis;

    const qsizetype length = text.size();
    if (length <= kTextPreviewChars)
        return text;
    const qsizetype c = qsizetype(offset / std::max(1, editor->GetBytesPerChar()));
    if (c >= 0 && c < length) {
        // A window of 48 characters around the position after the first 26, the ellipses making up the rest.
        const qsizetype window = 54 - 2 * kEllipsis.size();
        qsizetype r = c - window / 2;
        if (r <= 25)
            r = 26;
        else if (r + window > length)
            r = std::max<qsizetype>(26, length - window);
        QString excerpt = text.left(26) + kEllipsis + text.mid(r, window);
        if (r + window < length)
            excerpt += kEllipsis;
        if (excerpt.size() <= kTextPreviewChars)
            return excerpt;
    }
    return text.left(kTextPreviewChars) + kEllipsis;
}
