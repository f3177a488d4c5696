#include "FormEdit.h"
#include "FormRepositorySubmit.h"
#include "RConfig.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RMessages.h"

#include <QDate>
#include <cmath>
#include <memory>

const char* const TFormRepositorySubmit::gHeaderNames[kNumHeaderNames] = {
    "File",      "Authors",  "Version",  "Updates Version",  "Purpose",  "Category",
    "File Mask", "ID Bytes", "Override", "Requires Version", "ID Regex", "Edit As"};
const char* const TFormRepositorySubmit::gHistoryNames[4] = {"Version", "Date", "Author", "Changes"};

namespace {

constexpr int kUtf8 = 20;
// Header lines are read whole: a document's ReadLine takes a byte limit, and no line of a file is this long.
constexpr Rint64 kWholeLine = Rint64(1) << 46;
const QString kHistoryKey = QStringLiteral("History");

bool IsLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    return c.isLetterOrNumber();
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() > 127 && c.isDigit());
}

// A text line whose value starts with three dashes and goes on is a banner or separator: it carries nothing.
QString TextValue(const QString& text)
{
    if (text.size() > 3 && text.startsWith(QLatin1String("---")))
        return QString();
    return text;
}

bool ValidKey(const QString& key)
{
    int blanks = 0;
    int letters = 0;
    for (QChar c : key) {
        if (IsBlank(c))
            ++blanks;
        else if (IsLetterOrDigit(c))
            ++letters;
    }
    return !key.isEmpty() && blanks <= 1 && letters >= 2 && letters >= key.size() - 1;
}

// The writers' edits, for as long as they last: a document in hex layout lends a line index for them.
class LineEdits
{
public:
    explicit LineEdits(TFormEdit* document) : fDocument(document) { fDocument->BeginLineEdits(); }
    ~LineEdits() { fDocument->EndLineEdits(); }
    LineEdits(const LineEdits&) = delete;
    LineEdits& operator=(const LineEdits&) = delete;

private:
    TFormEdit* fDocument;
};

int ReadIndexLine(RLinefeeds* linefeeds, Rint64 line, QString& text)
{
    if (!linefeeds || line < 0 || line >= linefeeds->GetNumLines())
        return -1;
    // In the set the index was built for, which for a document is the document's.
    if (linefeeds->ReadLine(line, &text, linefeeds->GetCharSetID(), 0) != 0)
        return -1;
    if (line == 0 && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return 0;
}

int SlotOfKey(const QString& key)
{
    for (int i = 0; i < TFormRepositorySubmit::kNumHeaderNames; ++i)
        if (key == QLatin1String(TFormRepositorySubmit::gHeaderNames[i]))
            return i;
    if (key == QLatin1String("Author"))
        return TFormRepositorySubmit::kSlotAuthors;
    if (key == QLatin1String("Revision"))
        return TFormRepositorySubmit::kSlotVersion;
    return -1;
}

} // namespace

int TFormRepositorySubmit::ParseHeaderLine(const QString& line, QString& key, QString& value, int skipKeyCheck,
                                           int allowSemicolon)
{
    int prefix = 0;
    if (line.size() > 1 && line[0] == QLatin1Char('/')) {
        if (line[1] != QLatin1Char('/'))
            return -1;
        prefix = 2;
    } else if (allowSemicolon && !line.isEmpty() && line[0] == QLatin1Char(';')) {
        prefix = 1;
    } else {
        return -1;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString text = line.mid(prefix).trimmed();
    if (colon < 0) {
        key.clear();
        value = TextValue(text);
        return 0;
    }
    key = line.mid(prefix, colon - prefix).trimmed();
    value = line.mid(colon + 1).trimmed();
    const bool http = key.left(4).toUpper() == QLatin1String("HTTP");
    if ((!skipKeyCheck && !ValidKey(key)) || http) {
        key.clear();
        value = TextValue(text);
    }
    return 0;
}

void TFormRepositorySubmit::ExtractHeaderStrings(QStringList& values, RFile* file, RLinefeeds* linefeeds,
                                                 int allowSemicolon)
{
    values.clear();
    for (int i = 0; i < kNumSlots; ++i)
        values << QString();
    bool pastHeader = false;
    bool inPurpose = false;
    QString line, key, value;
    for (Rint64 n = 0; ReadIndexLine(linefeeds, n, line) == 0; ++n) {
        if (!pastHeader && ParseHeaderLine(line, key, value, 0, allowSemicolon) < 0)
            pastHeader = true;
        if (pastHeader) {
            const QString code = line.trimmed();
            if (code.isEmpty())
                continue;
            static const QString kRequires = QStringLiteral("RequiresVersion");
            if (!code.startsWith(kRequires))
                break;
            values[kSlotRequiresVersion] = ParseRequiresVersion(code.mid(kRequires.size()));
            continue;
        }
        if (!key.isEmpty()) {
            inPurpose = false;
            if (key == kHistoryKey) {
                values[kSlotHistoryState] = kHistoryKey;
                ExtractHeaderHistory(n + 1, values, file, linefeeds);
                continue;
            }
            const int slot = SlotOfKey(key);
            if (slot >= 0)
                values[slot] = value;
            inPurpose = slot == kSlotPurpose;
        } else if (inPurpose) {
            if (value.isEmpty())
                inPurpose = false;
            else
                values[kSlotPurpose] = AppendString(values[kSlotPurpose], value);
        }
    }
}

void TFormRepositorySubmit::ExtractHeaderHistory(Rint64 line, QStringList& values, RFile*, RLinefeeds* linefeeds)
{
    while (values.size() < kNumSlots)
        values << QString();
    QString text, key, value;
    if (ReadIndexLine(linefeeds, line, text) != 0 || ParseHeaderLine(text, key, value, 1, 0) < 0)
        return;
    if (key.isEmpty()) {
        if (!value.isEmpty())
            values[kSlotHistoryState] = QStringLiteral(":");
        return;
    }
    qsizetype blank = 0;
    while (blank < key.size() && !IsBlank(key[blank]))
        ++blank;
    if (blank >= key.size())
        return;
    const QString version = key.left(blank);
    QString rest = key.mid(blank).trimmed();
    QString date;
    if (rest.size() > 4 && IsDigit(rest[0]) && IsDigit(rest[1]) && IsDigit(rest[2]) && IsDigit(rest[3]) &&
        rest[4] == QLatin1Char('-')) {
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (IsBlank(rest[i])) {
                date = rest.left(i);
                rest = rest.mid(i).trimmed();
                break;
            }
        }
    }
    const QString author = rest.trimmed();
    QString changes = value;
    for (Rint64 n = line + 1; ReadIndexLine(linefeeds, n, text) == 0; ++n) {
        if (text.size() <= 2 || !text.startsWith(QLatin1String("//")))
            break;
        qsizetype i = 2;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i - 2 < 4)
            break;
        if (i < text.size() && (IsDigit(text[i]) || text[i] == QLatin1Char('.')))
            break;
        changes = AppendString(changes, text.mid(2).trimmed());
    }
    values[kSlotHistoryVersion] = version;
    values[kSlotHistoryDate] = date;
    values[kSlotHistoryAuthor] = author;
    values[kSlotHistoryChanges] = changes;
}

void TFormRepositorySubmit::ExtractDocumentHeader(QStringList& values, TFormEdit* document, int allowSemicolon)
{
    RFile* file = document ? document->GetFile() : nullptr;
    if (RLinefeeds* own = document ? document->GetLinefeeds() : nullptr) {
        ExtractHeaderStrings(values, file, own, allowSemicolon);
        return;
    }
    // In hex layout the document keeps no line index: the header is read as the text layout would read it, or
    // every required key would count as missing.
    std::unique_ptr<RLinefeeds> temporary;
    if (file) {
        const int charSet = document->GetCharSetID();
        temporary = std::make_unique<RLinefeeds>(file, charSet >= 0 ? charSet : kUtf8, document->GetEndian(), 0);
        temporary->ScanForLinefeeds(0, file->GetSize(), -1);
    }
    ExtractHeaderStrings(values, file, temporary.get(), allowSemicolon);
}

QString TFormRepositorySubmit::ParseRequiresVersion(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || close < open)
        return QString();
    QStringList numbers;
    for (const QString& part : text.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        bool ok = false;
        const double number = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return QString();
        numbers << QString::number(std::trunc(number), 'f', 0);
    }
    return numbers.join(QLatin1Char('.'));
}

QString TFormRepositorySubmit::AppendString(const QString& first, const QString& second)
{
    if (first.size() >= 2 && !IsBlank(first.back()))
        return first + QLatin1Char(' ') + second;
    return first + second;
}

Rint64 TFormRepositorySubmit::FindHeaderLine(const QString& key, TFormEdit* document)
{
    if (!document)
        return -1;
    QString line, found, value;
    for (Rint64 n = 0; document->ReadLine(n, &line, kWholeLine) == 0; ++n) {
        if (ParseHeaderLine(line, found, value, 0, 0) < 0)
            return -1;
        if (found == key)
            return n;
    }
    return -1;
}

Rint64 TFormRepositorySubmit::FindInsertLine(TFormEdit* document, int afterLastKey)
{
    if (!document)
        return -1;
    QString line, key, value;
    Rint64 last = -1;
    bool afterPurpose = false;
    for (Rint64 n = 0; document->ReadLine(n, &line, kWholeLine) == 0; ++n) {
        if (ParseHeaderLine(line, key, value, 0, 0) < 0)
            break;
        if (afterLastKey) {
            if (!key.isEmpty())
                last = n + 1;
            continue;
        }
        if (afterPurpose && ((!key.isEmpty() && key != QLatin1String("Purpose")) || (key.isEmpty() && value.isEmpty())))
            return n;
        if (key == QLatin1String("Purpose"))
            afterPurpose = true;
    }
    return afterLastKey ? last : -1;
}

void TFormRepositorySubmit::on_ButtonAddCategory_clicked()
{
    const QString category = ComboCategory->currentText();
    if (category.isEmpty()) {
        R_ShowError(QStringLiteral("Please select a category."));
        return;
    }
    if (!fDocument || !fDocument->GetFile() || fDocument->GetFile()->CheckReadOnly(1))
        return;
    const bool edited = [&] {
        const LineEdits lines(fDocument);
        const Rint64 found = FindHeaderLine(QStringLiteral("Category"), fDocument);
        if (found >= 0) {
            QString line;
            return fDocument->ReadLine(found, &line, kWholeLine) == 0 &&
                   fDocument->WriteLine(found, AppendString(line, category)) == 0;
        }
        const Rint64 insert = FindInsertLine(fDocument, 0);
        if (insert < 0) {
            R_ShowError(QStringLiteral("Could not find a location in the file to insert the category."));
            return false;
        }
        return fDocument->InsertLine(insert, QStringLiteral("//  Category: ") + category) == 0;
    }();
    if (edited)
        SaveAndRefresh();
}

void TFormRepositorySubmit::on_ButtonAddHistory_clicked()
{
    const QString author = EditAuthor->text();
    if (author.isEmpty()) {
        R_ShowError(QStringLiteral("Please enter the author information (could be just initials)."));
        EditAuthor->setFocus();
        return;
    }
    const QString changes = EditChanges->toPlainText();
    if (changes.isEmpty()) {
        R_ShowError(QStringLiteral("Please enter a short description of the changes in this version."));
        EditChanges->setFocus();
        return;
    }
    if (!fDocument || !fDocument->GetFile() || fDocument->GetFile()->CheckReadOnly(1))
        return;
    const bool edited = [&] {
        const LineEdits lines(fDocument);
        Rint64 history = FindHeaderLine(kHistoryKey, fDocument);
        if (history < 0) {
            history = FindInsertLine(fDocument, 1);
            if (history < 0) {
                R_ShowError(QStringLiteral("Could not find a location in the file to insert the history."));
                return false;
            }
            if (fDocument->InsertLine(history, QStringLiteral("//   History: ")) != 0)
                return false;
        }
        QString version = fHeaderValues.value(kSlotVersion);
        while (version.size() < 5)
            version += QLatin1Char(' ');
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList parts = changes.split(QLatin1Char('\n'));
        Rint64 at = history + 1;
        for (qsizetype i = 0; i < parts.size(); ++i, ++at) {
            const QString line = i == 0
                                     ? QStringLiteral("//   ") + version + QLatin1Char(' ') + date + QLatin1Char(' ') +
                                           author + QStringLiteral(": ") + parts[i]
                                     : QStringLiteral("//") + QString(author.size() + 22, QLatin1Char(' ')) + parts[i];
            if (fDocument->InsertLine(at, line) != 0)
                return false;
        }
        return true;
    }();
    if (!edited)
        return;
    if (gConfig)
        gConfig->fSubmitAuthor = author;
    SaveAndRefresh();
}
