// The ".zpj" file: a declaration, the root, three option lines and the record tree, one space of indentation per
// level. Live folders are stored by directory, filter and flags, never by their listing; only their expanded
// sub-folders are written so that the expanded state survives, and the plain folders a user put inside them.

#include "RMessages.h"
#include "RProject.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RXML.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace {

constexpr int kFileTries = 500;
constexpr int kEndTagMissing = 203;

const char* Flag(bool on)
{
    return on ? "true" : "false";
}

// Element text is decoded by the reader, so the three characters that would change it go as entities; names
// without them stay byte for byte.
void AppendText(QByteArray& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

void AppendValue(QByteArray& out, const QString& text)
{
    out += RXML::EncodeXMLString(text).toUtf8();
}

void Indent(QByteArray& out, int depth)
{
    out.append(qsizetype(depth), ' ');
}

} // namespace

int RProject::WriteRecords(FILE* file) const
{
    // One frame per list being written: where it stands, the depth of its children, whether they lie inside a
    // live folder, and the depth of the end line to print when the list is done (-1 for none).
    struct Frame
    {
        const RList* list;
        int index;
        int depth;
        bool live;
        int endDepth;
    };
    std::vector<Frame> frames{{fRecords.get(), 0, 1, false, -1}};
    QByteArray out;
    out.reserve(1 << 16);
    bool ok = true;
    const auto flush = [&](bool force) {
        if (out.size() < (1 << 16) && !force)
            return;
        if (std::fwrite(out.constData(), 1, size_t(out.size()), file) != size_t(out.size()))
            ok = false;
        out.resize(0); // keeps the buffer, where clear() would free it
    };

    while (!frames.empty() && ok) {
        Frame& frame = frames.back();
        if (!frame.list || frame.index >= frame.list->GetCount()) {
            if (frame.endDepth >= 0) {
                Indent(out, frame.endDepth);
                out += "</folder>\n";
            }
            frames.pop_back();
            flush(false);
            continue;
        }
        const auto* record = static_cast<const RProjectRecord*>(frame.list->Get(frame.index++));
        const int depth = frame.depth;
        const bool live = frame.live;
        if (record->kind == RProjectRecord::kFile && !live) {
            Indent(out, depth);
            out += "<file>";
            AppendText(out, ConvertFilePath(record->name));
            out += "</file>\n";
        } else if (record->kind == RProjectRecord::kFolder) {
            // A plain folder is the user's own, also inside a live folder, and so is all it holds: only a live
            // folder's listing is left out.
            Indent(out, depth);
            out += "<folder name=\"";
            AppendValue(out, record->name);
            out += QByteArray("\" open=\"") + Flag(record->open) + "\">\n";
            frames.push_back({record->children, 0, depth + 1, false, depth});
        } else if (record->kind == RProjectRecord::kLiveFolder ||
                   (record->kind == RProjectRecord::kLiveSubFolder && record->open)) {
            Indent(out, depth);
            out += "<folder name=\"";
            AppendValue(out, record->name);
            out += QByteArray("\" open=\"") + Flag(record->open) + "\" dir=\"";
            AppendValue(out, ConvertFilePath(record->directory));
            out += "\" filter=\"";
            AppendValue(out, record->filter);
            out += QByteArray("\" subdirs=\"") + Flag(record->includeSubFolders) + "\">\n";
            frames.push_back({record->children, 0, depth + 1, true, depth});
        } else if (record->children) {
            frames.push_back({record->children, 0, depth + 1, live, -1});
        }
        flush(false);
    }
    flush(true);
    return ok ? 0 : -1;
}

int RProject::Write()
{
    const QString temp = fFilename + QStringLiteral(".tmp");
    FILE* file = R_FOpen_Wait(temp, "wb", kFileTries);
    if (!file)
        return -1;
    QByteArray head;
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    head += "<_zyqeditor_project version=\"1.0\">\n";
    head += QByteArray(" <include_workspace>") + Flag(fIncludeWorkspace) + "</include_workspace>\n";
    head += QByteArray(" <relative_paths>") + Flag(!fAbsolutePaths) + "</relative_paths>\n";
    head += QByteArray(" <auto_save>") + Flag(fAutoSave) + "</auto_save>\n";
    bool ok = std::fwrite(head.constData(), 1, size_t(head.size()), file) == size_t(head.size());
    ok = ok && WriteRecords(file) == 0;
    static const char kTail[] = "</_zyqeditor_project>\n";
    ok = ok && std::fwrite(kTail, 1, sizeof kTail - 1, file) == sizeof kTail - 1;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || !R_RenameFile_Wait(temp, fFilename, 1, kFileTries))
        return -1;
    RecordModifiedTime();
    return 0;
}

int RProject::Read()
{
    FILE* file = R_FOpen(fFilename, "rb");
    if (!file) {
        R_ShowWarning(QStringLiteral("Could not open project file ") + fFilename);
        return -1;
    }
    RXMLRoot root{QLatin1String("_zyqeditor_project")};
    RProjectRecord* current = nullptr;
    std::vector<RProjectRecord*> folders;
    QList<QString> stack;
    QList<QString> attributes;
    QString name;
    QString text;
    int kind = RXML::kNoTag;
    const QLatin1String folderTag("folder");
    const QLatin1String trueText("true");
    // Every stored path resolves against the same folder.
    const QString folder = R_GetPathName(fFilename, true);

    while (RXML::ReadXMLTag(file, stack, name, text, kind, &attributes) == 0) {
        const qsizetype depth = stack.size();
        if (kind == RXML::kInstruction)
            continue;
        if (root.Take(name, kind, depth) || !root.opened)
            continue;
        if (kind == RXML::kOpening && name == folderTag) {
            const QString directory = RXML::FindAttributeValue(attributes, QStringLiteral("dir"));
            int recordKind = RProjectRecord::kFolder;
            if (!directory.isEmpty())
                recordKind =
                    current && current->IsLive() ? RProjectRecord::kLiveSubFolder : RProjectRecord::kLiveFolder;
            RProjectRecord* record =
                AddFile(RXML::FindAttributeValue(attributes, QStringLiteral("name")), current, recordKind,
                        RXML::FindAttributeValue(attributes, QStringLiteral("open")) == trueText, 0, -1);
            if (record->IsLive()) {
                record->filter = RXML::FindAttributeValue(attributes, QStringLiteral("filter"));
                record->directory = ResolvePath(directory, folder);
                record->includeSubFolders =
                    RXML::FindAttributeValue(attributes, QStringLiteral("subdirs")) == trueText ? 1 : 0;
            }
            folders.push_back(record);
            current = record;
        } else if (kind == RXML::kClosing && name == folderTag) {
            if (!folders.empty())
                folders.pop_back();
            current = folders.empty() ? nullptr : folders.back();
        } else if (kind == RXML::kClosing && !text.isEmpty()) {
            if (name == QLatin1String("file")) {
                AddFile(ResolvePath(text, folder), current, RProjectRecord::kFile, 0, 0, -1);
            } else if (depth == 1) {
                if (name == QLatin1String("include_workspace"))
                    fIncludeWorkspace = text == trueText ? 1 : 0;
                else if (name == QLatin1String("auto_save"))
                    fAutoSave = text == trueText ? 1 : 0;
                else if (name == QLatin1String("relative_paths"))
                    fAbsolutePaths = text == trueText ? 0 : 1;
            }
        }
    }
    std::fclose(file);
    if (!root.opened) {
        R_ShowWarning(QStringLiteral("File '") + fFilename + QStringLiteral("' does not contain a valid project."));
        return -1;
    }
    RecordModifiedTime();
    return root.closed ? 0 : kEndTagMissing;
}
