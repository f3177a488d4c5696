#include "RWorkspace.h"

#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"
#include "RXML.h"

#include <QByteArray>
#include <QRect>

namespace {

// Version gates of the binary record.
constexpr int kSelectedAfter = 38;
constexpr int kReadOnlyFrom = 80;
constexpr int kPositionsAfter = 8999;
constexpr int kOldSelectionVersion = 13002;
constexpr int kStacksFrom = 13003;
constexpr int kStartAddressAfter = 13023;
constexpr int kSourcesAfter = 13028;
constexpr int kReservedAfter = 14999;
constexpr int kSyntaxAfter = 15028;
constexpr int kActiveAfter = 15030;
constexpr int kHighlightsAfter = 16020;

constexpr int kFileTries = 500;

const char* Flag(bool on)
{
    return on ? "true" : "false";
}

// The file name stands as element text, which the reader decodes once.
QByteArray EscapeText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped.toUtf8();
}

QByteArray Value(const QString& text)
{
    return RXML::EncodeXMLString(text).toUtf8();
}

int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

Rint64 ToInt64(const QString& text)
{
    bool ok = false;
    const Rint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

double ToDouble(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

RWorkspace::RWorkspace() = default;

RWorkspace::~RWorkspace() = default;

void RWorkspace::Clear()
{
    fFiles.clear();
    fStacks.clear();
    fSelected = -1;
}

RWorkspaceFile* RWorkspace::AddFile(int active, const QString& name, int tabStack, int tabGroup, int readOnly,
                                    Rint64 scrollX, Rint64 scrollY, Rint64 cursorPos, Rint64 selStart, Rint64 selSize,
                                    double columnStart, double columnSize, Rint64 startAddress, const QString& script,
                                    const QString& templateName, const QString& target, const QString& syntax,
                                    const QString& highlights)
{
    auto file = std::make_unique<RWorkspaceFile>();
    file->active = active != 0;
    file->fileName = name;
    file->stack = tabStack;
    file->group = tabGroup;
    file->readOnly = readOnly;
    file->scrollX = scrollX;
    file->scrollY = scrollY;
    file->cursor = cursorPos;
    file->selectionStart = selStart;
    file->selectionSize = selSize;
    file->columnStart = columnStart;
    file->columnSize = columnSize;
    file->startAddress = startAddress;
    file->script = script;
    file->templateName = templateName;
    file->target = target;
    file->syntax = syntax;
    file->highlights = highlights;
    fFiles.push_back(std::move(file));
    return fFiles.back().get();
}

void RWorkspace::AddFile(const RWorkspaceFileEntry& entry)
{
    fFiles.push_back(std::make_unique<RWorkspaceFile>(entry));
}

void RWorkspace::AddTabStack(bool horizontal, const QRect& rect, bool visible)
{
    AddStack(horizontal, rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1,
             visible);
}

// Stored values go in as they stand: no rectangle of them is formed, so that damaged ones cannot overflow.
void RWorkspace::AddStack(bool horizontal, int x, int y, int width, int height, bool visible)
{
    auto stack = std::make_unique<RWorkspaceStack>();
    stack->horizontal = horizontal;
    stack->x = x;
    stack->y = y;
    stack->width = width;
    stack->height = height;
    stack->visible = visible;
    fStacks.push_back(std::move(stack));
}

void RWorkspace::AddTabGroup(int stack, int size)
{
    fStacks.at(size_t(stack))->groupSizes.append(size);
}

int RWorkspace::Write(FILE* file) const
{
    int ok = R_WriteInt(0, file);
    ok &= R_WriteInt(fSelected, file);
    ok &= R_WriteInt(GetNumFiles(), file);
    for (const auto& entry : fFiles) {
        ok &= R_WriteString(entry->fileName, file);
        ok &= R_WriteInt(entry->stack, file);
        ok &= R_WriteInt(entry->group, file);
        ok &= R_WriteInt(entry->readOnly, file);
        ok &= R_WriteInt64(entry->scrollX, file);
        ok &= R_WriteInt64(entry->scrollY, file);
        ok &= R_WriteInt64(entry->cursor, file);
        ok &= R_WriteInt64(entry->selectionStart, file);
        ok &= R_WriteInt64(entry->selectionSize, file);
        ok &= R_WriteDouble(entry->columnStart, file);
        ok &= R_WriteDouble(entry->columnSize, file);
        ok &= R_WriteInt64(entry->startAddress, file);
        ok &= R_WriteString(entry->script, file);
        ok &= R_WriteString(entry->templateName, file);
        ok &= R_WriteString(entry->target, file);
        ok &= R_WriteInt(0, file);
        ok &= R_WriteString(entry->syntax, file);
        ok &= R_WriteString(entry->highlights, file);
        ok &= R_WriteInt(entry->active ? 1 : 0, file);
    }
    ok &= R_WriteInt(GetNumStacks(), file);
    for (const auto& stack : fStacks) {
        ok &= R_WriteInt(stack->horizontal ? 1 : 0, file);
        ok &= R_WriteInt(stack->x, file);
        ok &= R_WriteInt(stack->y, file);
        ok &= R_WriteInt(stack->width, file);
        ok &= R_WriteInt(stack->height, file);
        ok &= R_WriteInt(stack->visible ? 1 : 0, file);
        ok &= R_WriteInt(int(stack->groupSizes.size()), file);
        for (int size : stack->groupSizes)
            ok &= R_WriteInt(size, file);
    }
    return ok ? 0 : -1;
}

int RWorkspace::Read(FILE* file, int version)
{
    Clear();
    int reserved = 0;
    if (!R_ReadInt(&reserved, file))
        return -1;
    if (version > kSelectedAfter && !R_ReadInt(&fSelected, file))
        return -1;

    // Entries are added one by one as they are read, so a count the stream cannot hold ends at the stream's end
    // instead of reserving room for it.
    int count = 0;
    if (!R_ReadInt(&count, file))
        return -1;
    for (int i = 0; i < count; ++i) {
        RWorkspaceFile entry;
        int ok = R_ReadString(&entry.fileName, file);
        if (version >= kStacksFrom) {
            ok &= R_ReadInt(&entry.stack, file);
            ok &= R_ReadInt(&entry.group, file);
            ok &= R_ReadInt(&entry.readOnly, file);
            ok &= R_ReadInt64(&entry.scrollX, file);
            ok &= R_ReadInt64(&entry.scrollY, file);
            ok &= R_ReadInt64(&entry.cursor, file);
            ok &= R_ReadInt64(&entry.selectionStart, file);
            ok &= R_ReadInt64(&entry.selectionSize, file);
            ok &= R_ReadDouble(&entry.columnStart, file);
            ok &= R_ReadDouble(&entry.columnSize, file);
            if (version > kStartAddressAfter)
                ok &= R_ReadInt64(&entry.startAddress, file);
            if (version > kSourcesAfter) {
                ok &= R_ReadString(&entry.script, file);
                ok &= R_ReadString(&entry.templateName, file);
                ok &= R_ReadString(&entry.target, file);
            }
            if (version > kReservedAfter) {
                int dropped = 0;
                ok &= R_ReadInt(&dropped, file);
            }
            if (version > kSyntaxAfter)
                ok &= R_ReadString(&entry.syntax, file);
            if (version > kHighlightsAfter)
                ok &= R_ReadString(&entry.highlights, file);
            if (version > kActiveAfter) {
                int active = 0;
                ok &= R_ReadInt(&active, file);
                entry.active = active != 0;
            }
        } else {
            ok &= R_ReadInt(&entry.group, file);
            if (version >= kReadOnlyFrom)
                ok &= R_ReadInt(&entry.readOnly, file);
            if (version > kPositionsAfter) {
                ok &= R_ReadInt64(&entry.scrollX, file);
                ok &= R_ReadInt64(&entry.scrollY, file);
                ok &= R_ReadInt64(&entry.cursor, file);
            }
            if (version == kOldSelectionVersion) {
                ok &= R_ReadInt64(&entry.selectionStart, file);
                ok &= R_ReadInt64(&entry.selectionSize, file);
                ok &= R_ReadDouble(&entry.columnStart, file);
                ok &= R_ReadDouble(&entry.columnSize, file);
            }
        }
        if (!ok)
            return -1;
        AddFile(entry);
    }

    if (!R_ReadInt(&count, file))
        return -1;
    if (count <= 0)
        return 0;
    if (version >= kStacksFrom) {
        for (int i = 0; i < count; ++i) {
            int horizontal = 0, x = 0, y = 0, width = 0, height = 0, visible = 0, groups = 0;
            int ok = R_ReadInt(&horizontal, file);
            ok &= R_ReadInt(&x, file);
            ok &= R_ReadInt(&y, file);
            ok &= R_ReadInt(&width, file);
            ok &= R_ReadInt(&height, file);
            ok &= R_ReadInt(&visible, file);
            ok &= R_ReadInt(&groups, file);
            if (!ok)
                return -1;
            AddStack(horizontal != 0, x, y, width, height, visible != 0);
            for (int g = 0; g < groups; ++g) {
                int size = 0;
                if (!R_ReadInt(&size, file))
                    return -1;
                AddTabGroup(i, size);
            }
        }
        return 0;
    }

    // The old layout had the main window's groups and one floating group: the last group floated.
    AddTabStack(reserved != 0, QRect(), true);
    AddTabStack(false, QRect(), false);
    for (int g = 0; g < count; ++g) {
        int size = 0;
        if (!R_ReadInt(&size, file))
            return -1;
        AddTabGroup(g == count - 1 ? 1 : 0, size);
    }
    const int floatingGroup = count - 1;
    for (const auto& entry : fFiles) {
        if (entry->group == floatingGroup) {
            entry->stack = 1;
            entry->group = 0;
        }
    }
    return 0;
}

int RWorkspace::WriteXML() const
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<_zyqeditor_workspace version=\"1.0\">\n";
    size_t next = 0;
    for (int j = 0; j < GetNumStacks(); ++j) {
        const RWorkspaceStack& stack = *fStacks[size_t(j)];
        if (j == 0) {
            out += QByteArray(" <window layoutHorizontal=\"") + Flag(stack.horizontal) + "\">\n";
        } else {
            out += QStringLiteral(" <window layoutHorizontal=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" "
                                  "visible=\"%6\">\n")
                       .arg(QLatin1String(Flag(stack.horizontal)))
                       .arg(stack.x)
                       .arg(stack.y)
                       .arg(stack.width)
                       .arg(stack.height)
                       .arg(QLatin1String(Flag(stack.visible)))
                       .toUtf8();
        }
        for (int k = 0; k < stack.groupSizes.size(); ++k) {
            out += "  <tabgroup size=\"" + QByteArray::number(stack.groupSizes.at(k)) + "\">\n";
            // The list is ordered by stack and group; an entry out of that order ends the files.
            while (next < fFiles.size() && fFiles[next]->stack == j && fFiles[next]->group == k) {
                const RWorkspaceFile& file = *fFiles[next];
                out += QByteArray("   <file selected=\"") + Flag(int(next) == fSelected) + "\" active=\"" +
                       Flag(file.active) + "\" readonly=\"" + Flag(file.readOnly != 0) + "\" scrollX=\"" +
                       QByteArray::number(file.scrollX) + "\" scrollY=\"" + QByteArray::number(file.scrollY) +
                       "\" cursorPos=\"" + QByteArray::number(file.cursor) + "\" selStart=\"" +
                       QByteArray::number(file.selectionStart) + "\" selSize=\"" +
                       QByteArray::number(file.selectionSize) + "\" selColumnStart=\"" +
                       QString::number(file.columnStart, 'g', 6).toUtf8() + "\" selColumnSize=\"" +
                       QString::number(file.columnSize, 'g', 6).toUtf8() + "\"";
                if (file.startAddress > 0)
                    out += " startingAddress=\"" + QByteArray::number(file.startAddress) + "\"";
                const std::pair<const char*, const QString*> values[] = {{"script", &file.script},
                                                                         {"template", &file.templateName},
                                                                         {"target", &file.target},
                                                                         {"syntax", &file.syntax},
                                                                         {"highlights", &file.highlights}};
                for (const auto& [key, value] : values) {
                    if (!value->isEmpty())
                        out += QByteArray(" ") + key + "=\"" + Value(*value) + "\"";
                }
                out += ">\n";
                out += "    \"" + EscapeText(file.fileName) + "\"\n";
                out += "   </file>\n";
                ++next;
            }
            out += "  </tabgroup>\n";
        }
        out += " </window>\n";
    }
    out += "</_zyqeditor_workspace>\n";

    const QString temp = fFilename + QStringLiteral(".tmp");
    FILE* file = R_FOpen_Wait(temp, "wb", kFileTries);
    if (!file)
        return -1;
    // The names of the files the user had open, the user's alone like the configuration.
    R_MakeOwnerOnly(file);
    const bool written = std::fwrite(out.constData(), 1, size_t(out.size()), file) == size_t(out.size());
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || !R_RenameFile_Wait(temp, fFilename, 1, kFileTries)) {
        R_DeleteFile(temp);
        return -1;
    }
    return 0;
}

int RWorkspace::ReadXML(int showDialogs)
{
    Clear();
    const auto report = [showDialogs](const QString& text) {
        if (showDialogs)
            R_ShowWarning(text);
        else
            R_ShowStatusWarning(text, -1, 0);
    };
    FILE* file = R_FOpen(fFilename, "rb");
    if (!file) {
        report(QStringLiteral("Could not open workspace file ") + fFilename);
        return -1;
    }

    RXMLRoot root{QLatin1String("_zyqeditor_workspace")};
    int currentStack = -1;
    int currentGroup = -1;
    QList<QString> stack;
    QList<QString> attributes;
    QList<QString> fileAttributes;
    QString name;
    QString text;
    int kind = RXML::kNoTag;
    while (RXML::ReadXMLTag(file, stack, name, text, kind, &attributes) == 0) {
        const qsizetype depth = stack.size();
        if (kind == RXML::kInstruction || kind == RXML::kNoTag)
            continue;
        if (root.Take(name, kind, depth) || !root.opened)
            continue;
        const bool opening = kind == RXML::kOpening;
        if (opening && name == QLatin1String("window")) {
            const auto number = [&attributes](const char* key) {
                return ToInt(RXML::FindAttributeValue(attributes, QLatin1String(key)));
            };
            const int x = number("x");
            const int y = number("y");
            const int width = number("width");
            const int height = number("height");
            AddStack(RXML::FindAttributeValue(attributes, QStringLiteral("layoutHorizontal")) == QLatin1String("true"),
                     x, y, width, height,
                     RXML::FindAttributeValue(attributes, QStringLiteral("visible")) == QLatin1String("true"));
            currentStack = GetNumStacks() - 1;
            currentGroup = -1;
        } else if (opening && name == QLatin1String("tabgroup")) {
            if (currentStack >= 0) {
                AddTabGroup(currentStack, ToInt(RXML::FindAttributeValue(attributes, QStringLiteral("size"))));
                currentGroup = GetNumTabGroups(currentStack) - 1;
            }
        } else if (opening && name == QLatin1String("file")) {
            fileAttributes = attributes;
        } else if (kind == RXML::kClosing && name == QLatin1String("file") && !text.isEmpty()) {
            if (currentStack < 0 || currentGroup < 0)
                continue;
            QString fileName = text.trimmed();
            if (fileName.startsWith(QLatin1Char('"')))
                fileName.remove(0, 1);
            if (fileName.endsWith(QLatin1Char('"')))
                fileName.chop(1);
            const auto value = [&fileAttributes](const char* key) {
                return RXML::FindAttributeValue(fileAttributes, QLatin1String(key));
            };
            const auto flag = [&value](const char* key) { return value(key) == QLatin1String("true"); };
            AddFile(flag("active"), fileName, currentStack, currentGroup, flag("readonly"), ToInt64(value("scrollX")),
                    ToInt64(value("scrollY")), ToInt64(value("cursorPos")), ToInt64(value("selStart")),
                    ToInt64(value("selSize")), ToDouble(value("selColumnStart")), ToDouble(value("selColumnSize")),
                    ToInt64(value("startingAddress")), value("script"), value("template"), value("target"),
                    value("syntax"), value("highlights"));
            if (flag("selected"))
                fSelected = GetNumFiles() - 1;
        }
    }
    std::fclose(file);

    if (root.opened)
        return root.closed ? 0 : 203;
    report(QStringLiteral("File '") + fFilename + QStringLiteral("' does not contain a valid workspace."));
    return -1;
}
