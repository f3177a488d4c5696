#pragma once

#include <QList>
#include <QString>
#include <cstdio>

// Reads the small XML dialect the program writes for its project, workspace and repository files, one tag at a
// time straight from a buffered stream, and escapes attribute values for the writers. No tree, no validation, no
// comments, CDATA or character references, and no errors: the caller judges structure by the depth of the stack of
// open element names the reader keeps. Any thread, one stream per thread.
class RXML
{
public:
    RXML() = delete;

    // Tag kinds.
    enum : int
    {
        kNoTag = -1,
        kInstruction = 0,
        kOpening = 1,
        kClosing = 2
    };
    // Bytes kept of a tag name and of one attribute token.
    static constexpr int kMaxNameBytes = 1024;

    // Reads the text up to the next tag and that tag. 0 when something was read (a tag, or text that ran to the
    // end of the stream: kind kNoTag), -1 when the stream is null or at its end. The stack gets every opening
    // tag's name and loses its last name at a matching closing tag; attributes (when given) get the tag's tokens,
    // for well-formed input name, value, name, value. A quoted value is read to its closing quote, so a ">" in it
    // stays in the value.
    static int ReadXMLTag(FILE* file, QList<QString>& stack, QString& name, QString& text, int& kind,
                          QList<QString>* attributes);
    // The value after the first entry equal to name at an even index; empty when there is none.
    static QString FindAttributeValue(const QList<QString>& attributes, const QString& name);
    // Every double quote as "&quot;"; nothing else.
    static QString EncodeXMLString(const QString& text);
    // strip: a leading quote and then a trailing one go. onlyIfQuoted: a text that did not begin with a quote is
    // returned without decoding "&quot;".
    static QString DecodeXMLString(const QString& text, int strip, int onlyIfQuoted);
};

// Follows a file's root element as its tags are read: whether its opening tag (at depth 1) and its closing tag
// have come.
struct RXMLRoot
{
    QLatin1String name;
    bool opened = false;
    bool closed = false;

    // Notes the tag just read when it is the root's own and returns true (nothing more is to be done with it);
    // false for any other tag.
    bool Take(const QString& tag, int kind, qsizetype depth);
};
