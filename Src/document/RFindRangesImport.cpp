// Reading the result panels' CSV export back into a results list.

#include "FormEdit.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilFile.h"
#include "RUtilInterface.h"

#include <QFile>

namespace {

// Reads one line whole, without its line end. A line longer than the limit is read to its end and dropped:
// overlong is then set and the text is empty. False at the end of the file.
class LineReader
{
public:
    explicit LineReader(QFile* file) : fFile(file) {}

    bool Next(QByteArray* line, bool* overlong, qint64* consumed)
    {
        line->clear();
        *overlong = false;
        *consumed = 0;
        bool any = false;
        for (;;) {
            if (fAt >= fBuffer.size()) {
                fBuffer = fFile->read(kChunk);
                fAt = 0;
                if (fBuffer.isEmpty())
                    break;
            }
            any = true;
            const qsizetype end = fBuffer.indexOf('\n', fAt);
            const qsizetype stop = end < 0 ? fBuffer.size() : end;
            const qsizetype take = stop - fAt;
            *consumed += take + (end < 0 ? 0 : 1);
            if (!*overlong) {
                if (line->size() + take > RFindRanges::kMaxImportLine) {
                    *overlong = true;
                    line->clear();
                } else {
                    line->append(fBuffer.constData() + fAt, take);
                }
            }
            fAt = stop + (end < 0 ? 0 : 1);
            if (end >= 0)
                break;
        }
        if (line->endsWith('\r'))
            line->chop(1);
        return any;
    }

private:
    static constexpr qint64 kChunk = 1 << 16;
    QFile* fFile;
    QByteArray fBuffer;
    qsizetype fAt = 0;
};

// The texts of a caption: what was found, what replaced it and in which file (empty when the caption names none).
struct Caption
{
    QString find;
    QString replace;
    QString file;
};

// From after the marker at 'from' (of its length) to 'to'; to the end of the line when the end lies before.
QString Between(const QString& line, qsizetype from, qsizetype to)
{
    return to < from ? line.mid(from) : line.mid(from, to - from);
}

Caption ParseCaption(const QString& line)
{
    static const QString kWith = QStringLiteral("' with '");
    static const QString kInFile = QStringLiteral("' in file '");
    Caption caption;
    const qsizetype first = line.indexOf(QLatin1Char('\''));
    const qsizetype last = line.lastIndexOf(QLatin1Char('\''));
    if (first < 0 || first >= last)
        return caption;
    const qsizetype with = line.indexOf(kWith);
    const qsizetype inFile = line.indexOf(kInFile);
    const qsizetype text = first + 1;
    if (with >= 0 && inFile >= 0) {
        caption.find = Between(line, text, with);
        caption.replace = Between(line, with + kWith.size(), inFile);
        caption.file = Between(line, inFile + kInFile.size(), last);
    } else if (inFile >= 0) {
        caption.find = Between(line, text, inFile);
        caption.file = Between(line, inFile + kInFile.size(), last);
    } else if (with >= 0) {
        caption.find = Between(line, text, with);
        caption.replace = Between(line, with + kWith.size(), last);
    } else {
        caption.find = Between(line, text, last);
    }
    return caption;
}

// The open file of that name, as the main window's own look-up finds it.
RFile* OpenFileNamed(const QString& name)
{
    for (RFile* file : RFile::GetOpenFiles())
        if (file && file->GetType() == 0 && file->GetName() == name)
            return file;
    return nullptr;
}

} // namespace

int RFindRanges::Import(const QString& fileName, RFile* documentFile, int findInFiles)
{
    Clear();
    const QString shownName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        R_ShowError(QStringLiteral("Could not read file '") + shownName + QStringLiteral("'."));
        return -1;
    }
    const qint64 total = file.size();
    LineReader reader(&file);
    QByteArray line;
    bool overlong = false;
    qint64 consumed = 0;
    reader.Next(&line, &overlong, &consumed);
    const bool singleHeader = !overlong && line == "Address,Size,Value";
    const bool filesHeader = !overlong && line == "File,Address,Size,Value";
    if (singleHeader && findInFiles) {
        R_ShowError(QStringLiteral("Could not import data from '") + shownName +
                    QStringLiteral("'. The file does not contain output from a Find in Files operation."));
        return -1;
    }
    if (filesHeader && !findInFiles) {
        R_ShowError(QStringLiteral("Could not import data from '") + shownName +
                    QStringLiteral("'. The file contains output from a Find in Files operation."));
        return -1;
    }
    if (!singleHeader && !filesHeader) {
        R_ShowError(QStringLiteral("No data found to import in file '") + shownName + QStringLiteral("'."));
        return -1;
    }

    R_ShowStatusMessage(QStringLiteral("Importing... (press Esc to cancel)"));
    RProgress* progress = RProgress::FindProgress() ? RProgress::StartProgress(total) : nullptr;
    const RTextColor color = gTheme ? gTheme->GetFindColor() : RTextColor(-1, -1);
    const int expectedCells = findInFiles ? 4 : 3;
    Rint64 lineNumber = 1;
    Rint64 firstInvalid = 0;
    bool haveRecord = false;
    QString captionFile;
    RFile* target = documentFile;
    QString cells[5];

    while (reader.Next(&line, &overlong, &consumed)) {
        ++lineNumber;
        if (progress) {
            progress->UpdateProgress(consumed + 2);
            if (progress->cancelState.load() == 1)
                break;
        }
        if (overlong) {
            if (firstInvalid == 0)
                firstInvalid = lineNumber;
            continue;
        }
        if (line.isEmpty())
            continue;
        if (line.startsWith("Found") || line.startsWith("Replaced")) {
            const QString text = QString::fromUtf8(line);
            fReplaceResults = line.startsWith('R') ? 1 : 0;
            const Caption caption = ParseCaption(text);
            if (!caption.file.isEmpty())
                captionFile = caption.file;
            QString recordFile;
            Rint64 size = 0;
            if (documentFile) {
                recordFile = documentFile->GetName();
                size = documentFile->GetSize();
            } else {
                recordFile = captionFile;
                size = recordFile.isEmpty() ? 0 : R_GetFileSize(recordFile);
            }
            const int index = haveRecord ? GetCurrentRecord() + 1 : 0;
            AddFindRecord(index, recordFile, caption.find, size < 0 ? 0 : size, 1, caption.replace, 0, 0, 0, 0);
            SetCurrentRecord(index);
            haveRecord = true;
            target = documentFile;
            if (!captionFile.isEmpty())
                target = OpenFileNamed(captionFile);
            continue;
        }

        // A data line: its cells in order, at most one more than expected (enough to tell it has too many).
        int count = 0;
        int position = 0;
        const int length = int(line.size());
        const char* data = line.constData();
        while (count <= expectedCells) {
            cells[count++] = R_ExtractCSVString(data, &position);
            if (position >= length) {
                // A trailing comma leaves one empty cell after it.
                if (count <= expectedCells && position > 0 && data[position - 1] == ',')
                    cells[count++].clear();
                break;
            }
        }
        bool invalid = false;
        Rint64 address = -1;
        Rint64 size = 0;
        Rint64 hitLine = 0;
        QString value;
        if (count == expectedCells) {
            const int first = findInFiles ? 1 : 0;
            int status = 0;
            address = R_ExtractCSVNumber(cells[first], &status, &hitLine);
            if (status != 0)
                invalid = true;
            else if (address >= 0 && target)
                address = target->VirtualToLocalAddress(address);
            size = R_ExtractCSVNumber(cells[first + 1], &status);
            if (status != 0)
                invalid = true;
            value = EncodeFindString(cells[first + 2], kSegmentPlain);
            if (findInFiles && hitLine > 0)
                value = EncodeFindString(QString::number(hitLine), kSegmentLineNumber) + value;
        }
        if (invalid && firstInvalid == 0)
            firstInvalid = lineNumber;
        if (count != expectedCells || invalid || !haveRecord)
            continue;
        if (address < 0 && hitLine > 0 && !findInFiles && gEdit)
            address = gEdit->LineToPos(hitLine - 1);
        AddRange(address, size, color, &value);
    }

    if (progress)
        progress->PopProgress();
    file.close();
    if (firstInvalid == 0)
        R_ShowStatusMessage(QStringLiteral("Imported ") + QString::number(GetTotalFindResults()) +
                            QStringLiteral(" records."));
    else
        R_ShowStatusWarning(QStringLiteral("Invalid data located on line ") + QString::number(firstInvalid) +
                            QStringLiteral(" of import file."));
    BuildFindViews();
    return 1;
}
