// XML through pugixml: the flags are pugixml's own format bits, the indent string its indent.
#include "BeautifyEngine.h"

#include <pugixml.hpp>

namespace {

class StringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

} // namespace

ZYQ_ENGINE_EXPORT char* pugixml_beautify_xml(const char* text, const char* indent, unsigned int flags,
                                             BeautifyErrorHandler error, BeautifyAllocator allocate)
{
    if (!text || !allocate)
        return nullptr;
    pugi::xml_document document;
    const unsigned int parse =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;
    const pugi::xml_parse_result result = document.load_string(text, parse);
    if (!result) {
        Report(error, int(result.status),
               std::string(result.description()) + " at offset " + std::to_string(result.offset));
        return nullptr;
    }
    StringWriter writer;
    document.save(writer, indent ? indent : "    ", flags, pugi::encoding_utf8);
    return CopyOut(writer.text, allocate);
}
