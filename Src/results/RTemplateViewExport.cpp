// The grid's files: the rows as an XML tree, and the import of bookmarks from a CSV file a bookmarks grid wrote.

#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "RCompile.h"
#include "RCompileWindowLink.h"
#include "RMessages.h"
#include "RPanelHost.h"
#include "RProgress.h"
#include "RTemplateView.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Lines of the import are read into a buffer of this size; a longer line is one invalid line.
constexpr int kImportLineBuffer = 8096;

const char kHeaderFiveColumns[] = "Name,Value,Start,Size,Color";
const char kHeaderSixColumns[] = "Name,Value,Start,Size,Type,Color";

// One line of at most kImportLineBuffer - 1 bytes without its LF, CR LF or trailing CR. False at the end of the
// file; overlong is set when the line did not fit (its rest is skipped), binary when it held a zero byte.
bool ReadImportLine(FILE* f, std::string* line, bool* overlong, bool* binary, Rint64* consumed)
{
    line->clear();
    *overlong = false;
    *binary = false;
    *consumed = 0;
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        ++*consumed;
        if (c == 0)
            *binary = true;
        if (int(line->size()) < kImportLineBuffer - 1)
            line->push_back(char(c));
        else
            *overlong = true;
        c = std::fgetc(f);
    }
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

// Whether every quoted field of the line is closed.
bool QuotesClosed(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
        } else if (c == '"' && (i == 0 || line[i - 1] == ',')) {
            quoted = true;
        }
    }
    return !quoted;
}

QStringList SplitFields(const std::string& line)
{
    QStringList fields;
    const int length = int(line.size());
    int position = 0;
    for (;;) {
        fields << R_ExtractCSVString(line.c_str(), &position);
        if (position >= length)
            break;
    }
    if (length > 0 && line.back() == ',')
        fields << QString();
    return fields;
}

// A colour of the Color cell ("0x" and six hex digits); ok is cleared when it does not read.
int ReadColor(const QString& text, bool* ok)
{
    int status = 0;
    const Rint64 value = R_StringToInt(text.trimmed(), 2, &status);
    if (status != 0 || value < 0 || value > 0xFFFFFFFFLL) {
        *ok = false;
        return -1;
    }
    return int(value);
}

} // namespace

QString RTemplateView::GetExportBaseName()
{
    return gEdit ? R_GetBaseNameNoExt(gEdit->GetFilename()) : QStringLiteral("Variables");
}

void RTemplateView::on_ActionExportCSV_triggered(bool)
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportCSVFromTable(GetExportBaseName(), this);
}

void RTemplateView::on_ActionExportXML_triggered(bool)
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportXMLFromTable(GetExportBaseName(), this);
}

int RTemplateView::ExportXML(const QString& fileName)
{
    const int rows = GetVariableViews() ? GetVariableViews()->GetCount() : 0;
    if (rows == 0) {
        R_ShowWarning(tr("No data was exported."));
        return 0;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        R_ShowError(tr("Could not write to file '") + fileName + QStringLiteral("'."));
        return 0;
    }
    bool ok = true;
    // Lines gather in one buffer written in large pieces: millions of rows make tens of millions of lines. A
    // standard string appends in place; the toolkit's byte array sends each append through its general insert.
    constexpr size_t kFlushBytes = 1 << 20;
    std::string buffer;
    buffer.reserve(kFlushBytes + 4096);
    auto flush = [&] {
        ok = ok && file.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
        buffer.clear();
    };
    auto write = [&](const char* text) { buffer.append(text); };
    auto indentBy = [&](int indent) {
        if (indent > 0)
            buffer.append(size_t(indent), ' ');
    };
    auto line = [&](int indent, const char* text) {
        indentBy(indent);
        buffer.append(text).push_back('\n');
    };
    // A cell's text as UTF-8, escaped when asked. Nearly every cell is ASCII, which is copied over here without a
    // temporary string per cell; any other character sends the whole text through the escape and the encoder.
    auto element = [&](int indent, const char* tag, const QString& text, bool escape) {
        indentBy(indent);
        buffer.append(1, '<').append(tag).push_back('>');
        const size_t at = buffer.size();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                buffer.resize(at);
                const QByteArray utf8 = (escape ? R_EncodeXMLString(text) : text).toUtf8();
                buffer.append(utf8.constData(), size_t(utf8.size()));
                break;
            }
            if (const char* entity = escape ? R_XMLEntityOf(u) : nullptr)
                buffer.append(entity);
            else
                buffer.push_back(char(u));
        }
        buffer.append("</").append(tag).append(">\n");
    };
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    write("<template_results version=\"1.0\">\n");
    RProgress* progress = RProgress::StartProgress(rows);
    if (progress)
        progress->CancelEnabled(true);
    const int base = GetRowLevel(0);
    const bool hasComment = GetColumnCount() > 6;
    int open = 0; // elements still open after the last row written
    QString name, start, size, type, color, value, comment;
    for (int row = 0; row < rows && ok; ++row) {
        const int level = GetRowLevel(row) - base;
        // The row's cells in the order the grid's reads took them, under one hold of the rows instead of one each.
        if (fIsInspector && fRerunInspector)
            RerunInspector();
        auto* list = static_cast<RVariableViewList*>(GetVariableViews());
        const bool readable = list && row < list->GetCount() && TryLockRows();
        auto cell = [&](int column) { return readable ? CellText(list, column, row) : QString(); };
        name = cell(0);
        start = cell(2);
        size = cell(3);
        type = cell(4);
        color = cell(5);
        value = cell(1);
        comment = hasComment ? cell(6) : QString();
        if (readable)
            UnlockRows();
        line(level + 1, "<variable>");
        element(level + 2, "name", name, true);
        element(level + 2, "start", start, false);
        element(level + 2, "size", size, false);
        element(level + 2, "type", type, false);
        if (color != QLatin1String("Fg: Bg:"))
            element(level + 2, "color", color, false);
        if (!value.isEmpty())
            element(level + 2, "value", value, true);
        if (!comment.isEmpty())
            element(level + 2, "comment", comment, true);
        const int next = row + 1 < rows ? GetRowLevel(row + 1) - base : 0;
        if (next <= level)
            for (int closing = level; closing >= next; --closing)
                line(closing + 1, "</variable>");
        open = next;
        if (buffer.size() >= kFlushBytes)
            flush();
        if (progress) {
            progress->UpdateProgress(1);
            // Asking for the cancel button runs the event loop: once every so many rows, not for each of millions.
            const bool ask = (row & 1023) == 1023;
            if (ask ? progress->ProgressCancelled() : progress->cancelState.load(std::memory_order_relaxed) == 1)
                break;
        }
    }
    if (progress)
        progress->EndProgress();
    // A cancelled export still ends as a well-formed file: the elements left open are closed.
    for (int closing = open - 1; closing >= 0; --closing)
        line(closing + 1, "</variable>");
    write("</template_results>\n");
    flush();
    ok = ok && file.flush();
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        R_ShowError(tr("Could not write to file '") + fileName + QStringLiteral("'."));
        return 0;
    }
    return 1;
}

int RTemplateView::ImportBookmarksGetTypeIndex(const QString& typeName)
{
    TFormEdit* document = gEdit;
    if (!document)
        return -1;
    QByteArray name = typeName.isEmpty() ? QByteArray("char") : typeName.toLocal8Bit();
    RCompile* bookmarks = document->CreateBookmarks();
    RCompile* templ = document->GetTemplate();
    auto find = [&](const QByteArray& text) {
        int type = bookmarks ? bookmarks->FindType(text.constData(), 1) : -1;
        if (type == -1 && templ)
            type = templ->FindType(text.constData(), 1);
        return type;
    };
    int type = find(name);
    // The grid writes a few base types in their C spelling ("unsigned int"): the language's short names stand
    // for them.
    if (type == -1 && name.startsWith("unsigned "))
        type = find("u" + name.mid(9));
    else if (type == -1 && name.startsWith("signed "))
        type = find(name.mid(7));
    return type;
}

int RTemplateView::ImportBookmarksCSV(const QString& fileName)
{
    TFormEdit* document = gEdit;
    if (!document)
        return -1;
    FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "rb");
    if (!f) {
        R_ShowError(tr("Could not read file '") + fileName + QStringLiteral("'."));
        return -1;
    }
    std::string line;
    bool overlong = false;
    bool binary = false;
    Rint64 consumed = 0;
    const bool gotHeader = ReadImportLine(f, &line, &overlong, &binary, &consumed);
    const bool six = gotHeader && !overlong && line == kHeaderSixColumns;
    if (!six && !(gotHeader && !overlong && line == kHeaderFiveColumns)) {
        std::fclose(f);
        R_ShowError(tr("No data found to import in file '") + fileName + QStringLiteral("'."));
        return -1;
    }
    const int fieldCount = six ? 6 : 5;
    if (!FormAddBookmark) {
        QWidget* parent = window();
        FormAddBookmark = new TFormAddBookmark(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    R_ShowStatusMessage(tr("Importing... (press Esc to cancel)"), 0);
    RProgress* progress = RProgress::StartProgress(QFileInfo(fileName).size());
    if (progress)
        progress->CancelEnabled(true);
    FormAddBookmark->BeginBulkAdd(document);

    int added = 0;
    int firstInvalid = 0;
    int dataLine = 0;
    QString lastName;
    Rint64 lastArraySize = -1;
    const int bigEndian = document->GetEndian();
    while (ReadImportLine(f, &line, &overlong, &binary, &consumed)) {
        if (progress) {
            progress->UpdateProgress(consumed + 2);
            if (progress->ProgressCancelled())
                break;
        }
        ++dataLine;
        if (line.empty() && !overlong)
            continue;
        auto invalid = [&] {
            if (firstInvalid == 0)
                firstInvalid = dataLine;
        };
        if (overlong || binary || !QuotesClosed(line)) {
            invalid();
            continue;
        }
        const QStringList fields = SplitFields(line);
        bool valid = true;
        int type = -1;
        Rint64 arraySize = -1;
        int foreground = -1;
        int background = -1;

        QString name = fields.value(0);
        if (name.endsWith(QLatin1Char(']')) && name.contains(QLatin1Char('['))) {
            const int open = int(name.lastIndexOf(QLatin1Char('[')));
            const int close = int(name.lastIndexOf(QLatin1Char(']')));
            int status = 0;
            arraySize = R_StringToInt(name.mid(open + 1, close - open - 1), 1, &status);
            if (status != 0)
                arraySize = -1;
            name.truncate(open);
        }
        if (!six) {
            // The type stands in front of the name; the longest known type wins from the right.
            QString typeText = name;
            QString plainName;
            int blank = int(name.lastIndexOf(QLatin1Char(' ')));
            while (blank >= 0) {
                typeText = name.left(blank);
                plainName = name.mid(blank + 1);
                if ((type = ImportBookmarksGetTypeIndex(typeText)) != -1)
                    break;
                blank = blank > 0 ? int(name.lastIndexOf(QLatin1Char(' '), blank - 1)) : -1;
            }
            if (type == -1) {
                typeText = name;
                plainName.clear();
                type = ImportBookmarksGetTypeIndex(typeText);
            }
            name = plainName;
        }
        int status = 0;
        const Rint64 start = R_ExtractCSVNumber(fields.value(2), &status);
        if (status != 0)
            valid = false;
        R_ExtractCSVNumber(fields.value(3), &status);
        if (status != 0)
            valid = false;
        if (six)
            type = ImportBookmarksGetTypeIndex(fields.value(4));
        const QString color = fields.value(six ? 5 : 4);
        if (color.startsWith(QLatin1String("Fg:"))) {
            bool ok = true;
            int bgAt = 4;
            if (color.mid(3, 1) == QLatin1String("0")) {
                foreground = ReadColor(color.mid(3, 8), &ok);
                bgAt = 12;
            }
            if (color.mid(bgAt, 4) == QLatin1String("Bg:0"))
                background = ReadColor(color.mid(bgAt + 3, 8), &ok);
            valid = valid && ok;
        }
        if (!valid)
            invalid();
        if (fields.size() != fieldCount)
            continue;
        // Opened elements of an exported array follow their array under the same name.
        if (added > 0 && name == lastName && arraySize != -1 && arraySize < lastArraySize) {
            if (type == -1)
                invalid();
            continue;
        }
        if (valid && type != -1) {
            if (FormAddBookmark->AddBookmark(document, start, name, type, arraySize, bigEndian, foreground, background,
                                             0) == 0) {
                ++added;
                lastName = name;
                lastArraySize = arraySize;
            }
        } else if (valid) {
            invalid();
        }
    }
    std::fclose(f);
    if (progress)
        progress->EndProgress();
    if (FormAddBookmark)
        FormAddBookmark->EndBulkAdd();
    if (firstInvalid == 0)
        R_ShowStatusMessage(tr("Imported ") + QString::number(added) + tr(" bookmarks."), 0);
    else
        R_ShowStatusWarning(tr("Invalid data located on line ") + QString::number(firstInvalid + 1) +
                            tr(" of import file."));
    return 0;
}
