// HTML through HTML Tidy: each option line "name=value" goes through Tidy's own option parser, a line without a
// value switches the option on.
#include "BeautifyEngine.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace {

thread_local BeautifyErrorHandler tHandler = nullptr;

Bool TIDY_CALL Filter(TidyDoc, TidyReportLevel level, uint line, uint column, ctmbstr message)
{
    if (tHandler && level != TidyInfo)
        tHandler(int(line), ("line " + std::to_string(line) + " column " + std::to_string(column) + " - " +
                             (message ? message : ""))
                                .c_str());
    return no;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void ApplyOptions(TidyDoc document, const char* options, BeautifyErrorHandler error)
{
    std::string text = options ? options : "";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == '\\')
            continue;
        const size_t equals = line.find('=');
        std::string name = equals == std::string::npos ? line : line.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (name.rfind("--", 0) == 0)
            name.erase(0, 2);
        if (value.empty())
            value = "yes";
        if (name.empty() || !tidyOptParseValue(document, name.c_str(), value.c_str()))
            Report(error, 1, "Unknown option or invalid value: '" + name.substr(0, 64) + "'");
    }
}

} // namespace

ZYQ_ENGINE_EXPORT char* beautify_html(const char* text, const char* options, BeautifyErrorHandler error,
                                      BeautifyAllocator allocate)
{
    if (!text || !allocate)
        return nullptr;
    const TidyDoc document = tidyCreate();
    tHandler = error;
    tidySetReportFilter(document, &Filter);
    tidySetCharEncoding(document, "utf8");
    ApplyOptions(document, options, error);
    char* out = nullptr;
    int status = tidyParseString(document, text);
    if (status >= 0 && status < 2)
        status = tidyCleanAndRepair(document);
    if (status >= 0 && status < 2) {
        TidyBuffer buffer;
        tidyBufInit(&buffer);
        if (tidySaveBuffer(document, &buffer) >= 0) {
            const std::string result(buffer.bp ? reinterpret_cast<const char*>(buffer.bp) : "", buffer.size);
            out = CopyOut(result, allocate);
        }
        tidyBufFree(&buffer);
    } else {
        Report(error, status, "The document has errors and was not changed.");
    }
    tidyRelease(document);
    tHandler = nullptr;
    return out;
}
