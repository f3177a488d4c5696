#include "FormEdit.h"
#include "RProgress.h"
#include "RSyntax.h"
#include "RSyntaxMap.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"
#include "RUtilPath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int RSyntaxTree::CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                         int* kind)
{
    if (MapsComeWithTheParse(pos, 1))
        return -1;
    const int index = ParseBytes(pos, 1);
    if (index < 0)
        return -1;
    return CalculateMatchingBraces(fRanges[size_t(index)], pos, start1, size1, start2, size2, kind);
}

int RSyntaxTree::CalculateMatchingBraces(RSyntaxRange* range, Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2,
                                         Rint64* size2, int* kind)
{
    // The maps are built before any lock is taken, and the definition's lock comes before the piece's, as on the
    // parse thread.
    RSyntax* syntax = range->fSyntax;
    if (!syntax || syntax->CreateMaps() < 0)
        return -1;
    {
        std::shared_lock syntaxLock(*syntax->fLock);
        RSyntaxMap* map = syntax->fMatchMap.get();
        if (!map || !map->fQuery)
            return -1;
        std::shared_lock lock(*range->fLock);
        if (!range->fTree)
            return -1;
        TSQueryCursor* cursor = ts_query_cursor_new();
        const Rint64 from = std::max<Rint64>((pos > 0 ? pos - 1 : pos) - range->fStart, 0);
        const auto to = uint32_t(std::max<Rint64>(pos + 1 - range->fStart, 0));
        ts_query_cursor_set_byte_range(cursor, uint32_t(from), to);
        bool accepted = false;
        bool done = false;
        for (const TSNode& node : QueryRoots(ts_tree_root_node(range->fTree), uint32_t(from), to, range->WideNodes())) {
            ts_query_cursor_exec(cursor, map->fQuery, node);
            TSQueryMatch match;
            while (!done && ts_query_cursor_next_match(cursor, &match) && match.capture_count > 0) {
                if (match.capture_count != 3 ||
                    map->MapCaptureToStyle(int(match.captures[0].index)) != RSyntaxMap::kCodeMatch)
                    continue;
                const TSNode open = match.captures[1].node;
                const TSNode close = match.captures[2].node;
                const Rint64 openStart = range->fStart + ts_node_start_byte(open);
                const Rint64 openEnd = range->fStart + ts_node_end_byte(open);
                const Rint64 closeStart = range->fStart + ts_node_start_byte(close);
                const Rint64 closeEnd = range->fStart + ts_node_end_byte(close);
                if (pos < openStart || pos > closeEnd)
                    continue;
                // A pair whose brace starts right at the cursor takes over from one that ends there.
                if (!accepted || pos == openStart || pos == closeStart) {
                    *start1 = openStart;
                    *size1 = openEnd - openStart;
                    *start2 = closeStart;
                    *size2 = closeEnd - closeStart;
                }
                accepted = true;
                done = pos != closeEnd;
            }
        }
        ts_query_cursor_delete(cursor);
        if (*size1 > 0) {
            const bool onBrace =
                (*start1 <= pos && pos <= *start1 + *size1) || (*start2 <= pos && pos <= *start2 + *size2);
            if (onBrace) {
                if (kind)
                    *kind = 0;
            } else if (kind) {
                *kind = 1;
            } else {
                *size1 = 0;
            }
        }
    }
    for (RSyntaxRange* child : range->Injections()) {
        Rint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0;
        int childKind = 0;
        if (CalculateMatchingBraces(child, pos, &s1, &n1, &s2, &n2, kind ? &childKind : nullptr) < 0 || n1 <= 0)
            continue;
        if (*size1 <= 0 || (s1 >= *start1 && s2 + n2 <= *start2 + *size2)) {
            *start1 = s1;
            *size1 = n1;
            *start2 = s2;
            *size2 = n2;
            if (kind)
                *kind = childKind;
        }
    }
    return 0;
}

int RSyntaxTree::CalculateExpandSelection(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize)
{
    const int index = ParseBytes(start, size);
    if (index < 0)
        return -1;
    return CalculateExpandSelection(fRanges[size_t(index)], start, size, newStart, newSize);
}

int RSyntaxTree::CalculateExpandSelection(RSyntaxRange* range, Rint64 start, Rint64 size, Rint64* newStart,
                                          Rint64* newSize)
{
    const Rint64 end = start + size;
    int result = 0;
    {
        std::shared_lock lock(*range->fLock);
        if (!range->fTree)
            return -1;
        TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(range->fTree));
        const auto target = uint32_t(std::clamp<Rint64>(start - range->fStart, 0, UINT32_MAX));
        // Down the nodes that hold the selection, the deepest last. Each level's child is found from the byte,
        // which passes over whole runs of siblings at once: a piece of noise leaves tens of thousands of them under
        // one node, and stepping over each kept the main thread for a third of a second (the index of wide nodes
        // does the same for an error node's flat children).
        for (;;) {
            const TSNode node = ts_tree_cursor_current_node(&cursor);
            const Rint64 s = range->fStart + ts_node_start_byte(node);
            const Rint64 e = range->fStart + ts_node_end_byte(node);
            if (s > start)
                break;
            if (end <= e) {
                if ((e > end || s < start) && e - s > 1) {
                    *newStart = s;
                    *newSize = e - s;
                    result = 1;
                }
                if (RWideNodes::GotoFirstChildForByte(range->WideNodes(), &cursor, target) >= 0)
                    continue;
                break;
            }
            if (!ts_tree_cursor_goto_next_sibling(&cursor))
                break;
        }
        ts_tree_cursor_delete(&cursor);
    }
    for (RSyntaxRange* child : range->Injections()) {
        Rint64 s = 0, n = 0;
        if (CalculateExpandSelection(child, start, size, &s, &n) != 1)
            continue;
        if (!result || (s >= *newStart && s + n <= *newStart + *newSize)) {
            *newStart = s;
            *newSize = n;
            result = 1;
        }
    }
    return result;
}

int RSyntaxTree::PrintTree(const QString& fileName, Rint64 start, Rint64 size)
{
    if (fRanges.empty())
        return -1;
    FILE* file = std::fopen(fileName.toLocal8Bit().constData(), "w");
    if (!file)
        return -1;
    if (size == 0)
        size = std::max<Rint64>(FileSize() - start, 0);
    RProgress* progress = RProgress::StartProgress(size);
    PrintTree(file, fRanges[0], start, size, progress);
    if (progress)
        progress->EndProgress();
    std::fclose(file);
    return 0;
}

int RSyntaxTree::PrintTree(FILE* file, RSyntaxRange* range, Rint64 start, Rint64 size, RProgress* progress)
{
    {
        std::shared_lock lock(*range->fLock);
        if (range->fInjectedSyntaxId != 0) {
            const RSyntax* syntax = range->fSyntax;
            const QString name = syntax ? R_RemoveAmpersand(syntax->fName) : QString();
            std::fprintf(file, "\n\nInjection %s:", name.toLatin1().constData());
            if (range->fTree) {
                const size_t count = range->fIncluded.size();
                for (size_t i = 0; i < count && i < 10; ++i)
                    std::fprintf(file, "(%u,%u) ", range->fIncluded[i].start_byte, range->fIncluded[i].end_byte);
                if (count > 10)
                    std::fputs("...", file);
            }
            std::fputs("\n", file);
        }
        if (range->fTree) {
            TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(range->fTree));
            int depth = 0;
            bool first = true;
            // Named nodes written and still open, by depth.
            std::vector<bool> open;
            auto close = [&](int level) {
                if (level < int(open.size()) && open[size_t(level)]) {
                    std::fputs(")", file);
                    open[size_t(level)] = false;
                }
            };
            for (;;) {
                const TSNode node = ts_tree_cursor_current_node(&cursor);
                const Rint64 s = range->fStart + ts_node_start_byte(node);
                const Rint64 e = range->fStart + ts_node_end_byte(node);
                const bool inside = Intersects(start, size, s, std::max<Rint64>(e - s, 1)) || size == 0;
                if (size_t(depth) >= open.size())
                    open.resize(size_t(depth) + 1, false);
                if (inside) {
                    if (!first)
                        std::fputs("\n", file);
                    first = false;
                    for (int i = 0; i < depth; ++i)
                        std::fputs("  ", file);
                    if (const char* field = ts_tree_cursor_current_field_name(&cursor))
                        std::fprintf(file, "%s: ", field);
                    const char* type = ts_node_type(node);
                    if (ts_node_is_named(node)) {
                        std::fprintf(file, "(%s", type);
                        open[size_t(depth)] = true;
                    } else if (std::strcmp(type, "\n") == 0) {
                        std::fputs("\"\\n\"", file);
                    } else if (std::strcmp(type, "\"") == 0) {
                        std::fputs("\"\\\"\"", file);
                    } else {
                        std::fprintf(file, "\"%s\"", type);
                    }
                    std::fprintf(file, " [%u %u]", ts_node_start_byte(node), ts_node_end_byte(node));
                    if (progress) {
                        progress->UpdateProgress(-1);
                        if (progress->ProgressCancelled())
                            break;
                    }
                    if (ts_tree_cursor_goto_first_child(&cursor)) {
                        ++depth;
                        continue;
                    }
                }
                close(depth);
                bool moved = false;
                while (!(moved = ts_tree_cursor_goto_next_sibling(&cursor))) {
                    if (!ts_tree_cursor_goto_parent(&cursor))
                        break;
                    --depth;
                    close(depth);
                }
                if (!moved)
                    break;
            }
            for (int level = depth; level >= 0; --level)
                close(level);
            ts_tree_cursor_delete(&cursor);
        }
    }
    if (progress && progress->ProgressCancelled())
        return -1;
    for (RSyntaxRange* child : range->Injections())
        if (PrintTree(file, child, start, size, progress) != 0)
            return -1;
    return 0;
}

void R_InstallSyntaxTrees()
{
    R_InstallDocumentSyntaxFactory([](TFormEdit* document, int syntaxID) -> RDocumentSyntax* {
        RSyntax* syntax = syntaxID > 0 ? RSyntax::GetSyntaxFromID(syntaxID) : nullptr;
        if (!syntax || syntax->fDLLFile.isEmpty())
            return nullptr;
        auto* tree = new RSyntaxTree();
        tree->SetSyntax(syntax);
        tree->SetDocument(document);
        tree->SetFile(document ? document->GetFile() : nullptr);
        return tree;
    });
}
