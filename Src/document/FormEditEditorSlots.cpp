#include "FormEdit.h"
#include "RClipboard.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDebugHint.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RListUInt64.h"
#include "RMiniMap.h"
#include "RQuickList.h"
#include "RScrollAreaZyq.h"
#include "RUtilText.h"
#include "RVariable.h"
#include "RVariableView.h"
#include "RVariableViewList.h"

#include <QMenu>
#include <algorithm>
#include <vector>

// The editors' requests that need the document's results or the main window: brace pairs, structure outlines on
// the mini map, tool-tip hints, the middle-click paste and the context menus of the frame's other parts.

namespace {

// Deeper levels of a hint are listed; outer ones beyond this many are left out.
constexpr int kHintLevels = 4;
// A structure outline stops collecting member bounds past this many.
constexpr int kMaxMemberBounds = 32768;
// Bytes read either side of the mouse when a hint looks for the identifier in its line.
constexpr Rint64 kDebugHintReach = 4096;

// The template's variables around pos, outermost first (the template's own list, refilled); null while no
// finished template result holds one.
RVariableViewList* VariablePathAt(RCompile* result, Rint64 pos)
{
    if (!result || result->running.load())
        return nullptr;
    RVariableViewList* path = result->CreateFindViews();
    result->FindVariableAtPos(pos, path);
    return path->GetCount() > 0 ? path : nullptr;
}

} // namespace

void TFormEdit::On_CalculateMatchingBraces(qint64 pos, qint64* start1, qint64* size1, qint64* start2, qint64* size2)
{
    CalculateMatchingBraces(pos, start1, size1, start2, size2, nullptr);
}

void TFormEdit::On_HighlightStructChanged(qint64 start, qint64 end)
{
    const QObject* source = sender();
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop})
        if (source == area->Editor)
            area->MiniMap->HighlightStruct(start, end);
}

void TFormEdit::EditorMiddleClick(const QPoint& globalPoint)
{
    auto* editor = qobject_cast<REditZyq*>(sender());
    if (!editor)
        editor = fCurrentEditor;
    const QPoint local = editor->mapFromGlobal(globalPoint);
    Rint64 pos = -1;
    int charIndex = 0;
    int area = 0;
    if (!editor->PointToPos(local.x(), local.y(), pos, charIndex, area) || pos < 0)
        return;
    // A primary selection this program owns is read from its document, which may have changed since.
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (RClipboard* clipboard = link ? link->GetClipboard() : nullptr;
        clipboard && clipboard->CheckLocalDataOnClipboard(RClipboard::kSelectionSlot))
        clipboard->ReadSelectionOwnerData();
    EditorPaste(-1, 1, QString(), pos, 0);
}

void TFormEdit::EditorTemplateHint(Rint64 pos, int, QString& hint)
{
    RVariableViewList* path = VariablePathAt(fTemplate, pos);
    if (!path)
        return;
    const int count = path->GetCount();
    const int depth = path->GetRow(count - 1)->GetLevel();
    int first = 0;
    if (depth > kHintLevels) {
        hint = QStringLiteral("...");
        first = depth - kHintLevels;
        if (first >= count)
            return;
    }
    // Indented by level, counted from one above the first listed row when outer levels were left out.
    const int baseLevel = first > 0 ? path->GetRow(first)->GetLevel() - 1 : 0;
    for (int i = first; i < count; ++i) {
        if (!hint.isEmpty())
            hint += QLatin1Char('\n');
        hint += QString(3 * (path->GetRow(i)->GetLevel() - baseLevel), QLatin1Char(' '));
        hint += fTemplate->GetVariableViewName(path, i, 0, this, 1);
        const QString value = fTemplate->ReadVariableView(path, i, this, fDisplayFormats[1]);
        if (!value.isNull())
            hint += QStringLiteral(" = ") + value;
    }
}

void TFormEdit::EditorDebugHint(Rint64 pos, int, Rint64 selStart, Rint64 selSize, QString& hint)
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        hint = link->GetDebugHint(this, pos, selStart, selSize);
}

QString TFormEdit::GetDebugHint(RDebugHint* hint, RCompile* debugCompile, Rint64 position, Rint64 selStart,
                                Rint64 selSize)
{
    if (!hint || !debugCompile || !HasTextInterface())
        return QString();
    QString expression;
    bool fromSelection = false;
    if (!FindDebugHintExpression(position, selStart, selSize, &expression, &fromSelection))
        return QString();
    return hint->Evaluate(debugCompile, debugCompile->targetDocument, expression, fromSelection);
}

bool TFormEdit::FindDebugHintExpression(Rint64 position, Rint64 selStart, Rint64 selSize, QString* expression,
                                        bool* fromSelection)
{
    if (!fFile || position < 0)
        return false;
    if (selSize > 0) {
        *fromSelection = true;
        if (position < selStart || position >= selStart + selSize)
            return false;
        std::vector<unsigned char> bytes(size_t(std::min<Rint64>(selSize, RDebugHint::kMaxSelection)) + 1, 0);
        const Rint64 got = fFile->ReadBytes(selStart, Rint64(bytes.size()) - 1, bytes.data(), 1);
        if (got <= 0)
            return false;
        bytes[size_t(got)] = 0;
        auto* text = reinterpret_cast<char*>(bytes.data());
        R_TrimString(text);
        *expression = QString::fromUtf8(text);
        return !expression->isEmpty();
    }
    *fromSelection = false;
    if (position >= fFile->GetSize())
        return false;
    const Rint64 line = PosToLine(position);
    if (line < 0)
        return false;
    int linefeed = 0;
    Rint64 lineStart = LineToPos(line);
    Rint64 lineEnd = lineStart + GetLineWidth(line, &linefeed);
    if (lineStart < 0 || position < lineStart || position >= lineEnd)
        return false;
    // A huge line is read only around the mouse; no expression a hint evaluates is that long.
    lineStart = std::max(lineStart, position - kDebugHintReach);
    lineEnd = std::min(lineEnd, position + kDebugHintReach);
    std::vector<unsigned char> bytes(size_t(lineEnd - lineStart));
    const Rint64 got = fFile->ReadBytes(lineStart, Rint64(bytes.size()), bytes.data(), 1);
    if (got <= position - lineStart)
        return false;
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    int start = 0;
    int end = 0;
    if (!RDebugHint::LocateComplexIdentifier(text, int(got), int(position - lineStart), &start, &end))
        return false;
    *expression = QString::fromLatin1(text + start, end - start);
    return true;
}

void TFormEdit::EditorGetHighlightVariable(Rint64 pos, int highlightVar, Rint64& start, Rint64& end,
                                           int highlightStruct, Rint64& startStruct, Rint64& endStruct,
                                           RListUInt64* ranges)
{
    start = end = startStruct = endStruct = -1;
    RVariableViewList* path = VariablePathAt(fTemplate, pos);
    if (!path)
        return;
    const int count = path->GetCount();
    const RVariableView* inner = path->GetRow(count - 1);
    if (highlightVar && fTemplate->GetVariableViewType(path, count - 1) != -1) {
        start = inner->start;
        end = inner->start + inner->size;
    }
    if (!highlightStruct)
        return;
    int structRow = count - 1;
    while (structRow >= 0 && fTemplate->GetVariableViewType(path, structRow) != -1)
        --structRow;
    if (structRow < 0)
        return;
    const RVariableView* row = path->GetRow(structRow);
    startStruct = row->start;
    endStruct = row->start + row->size;
    if (!ranges)
        return;
    ranges->Clear();
    ranges->Add(Ruint64(startStruct));
    const RVariable* structure = row->variable;
    if (!structure || !structure->children)
        return;
    // Member places are relative to the structure variable; the row may show it elsewhere (an array element).
    const Rint64 shift = row->start - structure->start;
    for (int i = 0; i < structure->children->GetCount() && ranges->GetCount() <= kMaxMemberBounds; ++i) {
        const auto* member = static_cast<const RVariable*>(structure->children->Get(i));
        if (!member)
            continue;
        const Rint64 memberStart = member->start + shift;
        for (const Rint64 bound : {memberStart, memberStart + member->size}) {
            const Rint64 last = Rint64(ranges->Get(ranges->GetCount() - 1));
            if (bound > last && bound <= endStruct)
                ranges->Add(Ruint64(bound));
        }
    }
}

void TFormEdit::On_FileBar_customContextMenuRequested(const QPoint& pt)
{
    auto* bar = qobject_cast<QWidget*>(sender());
    if (!bar || !gConfig)
        return;
    const bool code = IsScript() || IsTemplate();
    int& flags = gConfig->fFileBarAreas[code ? 2 : (HasTextInterface() ? 0 : 1)];
    if (!fFileBarMenu) {
        fFileBarMenu = std::make_unique<QMenu>(this);
        const std::pair<QAction*, int> entries[] = {{ActionFileBarRunScript, 2},
                                                    {ActionFileBarRunTemplate, 4},
                                                    {ActionFileBarSyntax, 8},
                                                    {ActionFileBarRepository, 16},
                                                    {ActionFileBarRunFile, 32}};
        for (const auto& [action, bit] : entries) {
            fFileBarMenu->addAction(action);
            connect(action, &QAction::triggered, this, [this, bit](bool on) { UpdateFileBarAreaFlag(bit, on); });
        }
    }
    ActionFileBarSyntax->setVisible(!code && HasTextInterface());
    ActionFileBarRepository->setVisible(code);
    ActionFileBarRunFile->setVisible(code);
    for (const auto& [action, bit] : {std::pair{ActionFileBarRunScript, 2}, std::pair{ActionFileBarRunTemplate, 4},
                                      std::pair{ActionFileBarSyntax, 8}, std::pair{ActionFileBarRepository, 16},
                                      std::pair{ActionFileBarRunFile, 32}})
        action->setChecked((flags & bit) != 0);
    fFileBarMenu->popup(bar->mapToGlobal(pt));
}

void TFormEdit::UpdateFileBarAreaFlag(int bit, bool on)
{
    if (!gConfig)
        return;
    int& flags = gConfig->fFileBarAreas[IsScript() || IsTemplate() ? 2 : (HasTextInterface() ? 0 : 1)];
    if (on) {
        flags |= bit;
        // Run Template and Syntax share one chooser.
        if (bit == 4)
            flags &= ~8;
        else if (bit == 8)
            flags &= ~4;
    } else {
        flags &= ~bit;
    }
    ApplyFileBar();
}

void TFormEdit::On_Ruler_customContextMenuRequested(const QPoint& pt)
{
    auto* ruler = qobject_cast<QWidget*>(sender());
    if (!ruler)
        return;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->On_EditorContextMenu(ruler->mapToGlobal(pt), 2);
}
