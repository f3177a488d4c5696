#include "RXML.h"

#include "RUtilText.h"

#include <cstring>
#include <string>

namespace {

// Short texts that recur from tag to tag (element names, the indentation between tags) are converted once and
// then shared, which saves two allocations per tag in a file of many records.
class RRecentTexts
{
public:
    QString Get(const char* bytes, int size)
    {
        if (size > kMaxBytes)
            return QString::fromUtf8(bytes, size);
        for (Entry& entry : fEntries) {
            if (entry.size == size && std::memcmp(entry.bytes, bytes, size_t(size)) == 0)
                return entry.text;
        }
        Entry& entry = fEntries[fNext];
        fNext = (fNext + 1) % kEntries;
        entry.size = size;
        std::memcpy(entry.bytes, bytes, size_t(size));
        entry.text = QString::fromUtf8(bytes, size);
        return entry.text;
    }

private:
    static constexpr int kMaxBytes = 24;
    static constexpr int kEntries = 8;
    struct Entry
    {
        char bytes[kMaxBytes];
        int size = -1;
        QString text;
    };
    Entry fEntries[kEntries];
    int fNext = 0;
};

RRecentTexts& RecentTexts()
{
    thread_local RRecentTexts texts;
    return texts;
}

// One byte of a name or token, kept only while there is room; the rest are dropped.
struct RFixedBytes
{
    char bytes[RXML::kMaxNameBytes];
    int size = 0;

    bool Full() const { return size >= RXML::kMaxNameBytes; }
    void Append(char c)
    {
        if (!Full())
            bytes[size++] = c;
    }
    QString Take()
    {
        const QString text = QString::fromUtf8(bytes, size);
        size = 0;
        return text;
    }
    QString TakeRecent()
    {
        const QString text = RecentTexts().Get(bytes, size);
        size = 0;
        return text;
    }
};

// Only runs of blanks and line breaks recur; paths and values are unique.
bool IsBlank(const std::string& run)
{
    for (const char c : run)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return false;
    return true;
}

inline int NextByte(FILE* file)
{
    return getc_unlocked(file);
}

// Most tokens hold neither a quote to strip nor an entity to decode: they skip the decoder's copies.
void AppendToken(RFixedBytes& token, QList<QString>* attributes)
{
    if ((token.size == 0 || token.bytes[0] != '"') && !std::memchr(token.bytes, '&', size_t(token.size)))
        attributes->append(token.Take());
    else
        attributes->append(RXML::DecodeXMLString(token.Take(), 1, 0));
}

} // namespace

int RXML::ReadXMLTag(FILE* file, QList<QString>& stack, QString& name, QString& text, int& kind,
                     QList<QString>* attributes)
{
    name.clear();
    text.clear();
    if (attributes)
        attributes->clear();
    kind = kNoTag;
    if (!file)
        return -1;
    int c = NextByte(file);
    if (c == EOF)
        return -1;

    if (c != '<') {
        // Kept from call to call, so a run costs no allocation once the longest has been seen.
        thread_local std::string run;
        run.clear();
        while (c != EOF && c != '<') {
            run.push_back(char(c));
            c = NextByte(file);
        }
        const int size = int(run.size());
        // A run holds no "<"; without an entity there is nothing to convert.
        if (run.find('&') != std::string::npos)
            text = R_HTMLToPlainText(QString::fromUtf8(run.data(), size));
        else if (IsBlank(run))
            text = RecentTexts().Get(run.data(), size);
        else
            text = QString::fromUtf8(run.data(), size);
        // A rare long text gives its room back.
        if (run.capacity() > (size_t(1) << 16))
            std::string().swap(run);
        if (c == EOF)
            return 0;
    }

    c = NextByte(file);
    if (c == '?') {
        kind = kInstruction;
        c = NextByte(file);
    } else if (c == '/') {
        kind = kClosing;
        c = NextByte(file);
    } else {
        kind = kOpening;
    }

    // Only a space ends the name; a name that fills its buffer ends there and the rest starts the first token.
    RFixedBytes nameBytes;
    while (c != EOF && c != '>' && c != ' ' && !nameBytes.Full()) {
        nameBytes.Append(char(c));
        c = NextByte(file);
    }
    name = nameBytes.TakeRecent();
    const bool endedBySpace = c == ' ';
    const bool atEnd = c == EOF || c == '>';
    if (!atEnd) {
        if (endedBySpace)
            c = NextByte(file);
        RFixedBytes token;
        bool quoted = false;
        for (; c != EOF && (quoted || c != '>'); c = NextByte(file)) {
            if (!attributes)
                continue;
            if (quoted) {
                if (c == '"') {
                    AppendToken(token, attributes);
                    quoted = false;
                } else {
                    token.Append(char(c));
                }
            } else if (c == '=' || c == ' ' || c == '\n' || c == '\r') {
                if (token.size > 0)
                    AppendToken(token, attributes);
            } else if (c == '"') {
                quoted = true;
            } else {
                token.Append(char(c));
            }
        }
        if (attributes && token.size > 0)
            AppendToken(token, attributes);
    }

    if (kind == kOpening) {
        stack.append(name);
    } else if (kind == kClosing) {
        if (!stack.isEmpty() && stack.last() == name)
            stack.removeLast();
    }
    return 0;
}

QString RXML::FindAttributeValue(const QList<QString>& attributes, const QString& name)
{
    for (qsizetype i = 0; i + 1 < attributes.size(); i += 2) {
        if (attributes.at(i) == name)
            return attributes.at(i + 1);
    }
    return QString();
}

QString RXML::EncodeXMLString(const QString& text)
{
    QString encoded = text;
    encoded.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return encoded;
}

QString RXML::DecodeXMLString(const QString& text, int strip, int onlyIfQuoted)
{
    const bool quoted = text.startsWith(QLatin1Char('"'));
    QString decoded = text;
    if (strip && quoted) {
        decoded.remove(0, 1);
        if (decoded.endsWith(QLatin1Char('"')))
            decoded.chop(1);
    }
    if (onlyIfQuoted && !quoted)
        return decoded;
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return decoded;
}

bool RXMLRoot::Take(const QString& tag, int kind, qsizetype depth)
{
    if (tag != name)
        return false;
    if (kind == RXML::kOpening && depth == 1)
        opened = true;
    else if (kind == RXML::kClosing && depth == 0)
        closed = true;
    return true;
}
