// JSON through RapidJSON's pretty writer; the indent string is blanks or one tab.
#include "BeautifyEngine.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

ZYQ_ENGINE_EXPORT char* rapidjson_beautify_json(const char* text, const char* indent, unsigned int /*flags*/,
                                                BeautifyErrorHandler error, BeautifyAllocator allocate)
{
    if (!text || !allocate)
        return nullptr;
    rapidjson::Document document;
    // Full precision, so that every number is written back with the value it was read with.
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text);
    if (document.HasParseError()) {
        Report(error, int(document.GetParseError()),
               std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
                   std::to_string(document.GetErrorOffset()));
        return nullptr;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    const bool tab = indent && indent[0] == '\t';
    const size_t count = indent && indent[0] ? std::strlen(indent) : 4;
    writer.SetIndent(tab ? '\t' : ' ', static_cast<unsigned>(count));
    if (!document.Accept(writer)) {
        Report(error, -1, "The document could not be written.");
        return nullptr;
    }
    return CopyOut(std::string(buffer.GetString(), buffer.GetSize()) + "\n", allocate);
}
