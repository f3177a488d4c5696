#pragma once

#include "RSyntaxMapRule.h"
#include "RTypes.h"

#include <QMutex>
#include <cstdint>
#include <memory>
#include <tree_sitter/api.h>
#include <vector>

class RSyntax;

// One section of a syntax definition file compiled against the syntax's grammar: the query, a table that turns
// each capture id into a style index (highlight maps) or a capture code (the others), and the rules read from the
// query's predicates.
//
// Built by RSyntax::CreateMaps under the syntax's lock held for writing; used under it held for reading. CheckRegEx
// compiles and caches expressions in the rules: only highlighting on the main thread calls it. The capture table
// reads the theme's style list, which changes only on the main thread and then marks every syntax for a rebuild
// (RSyntax::ApplyStyles).
class RSyntaxMap
{
public:
    enum Type : int
    {
        kHighlight = 0,
        kMatch = 1,
        kFold = 2,
        kSymbol = 3,
        kInjection = 4
    };
    enum Code : int
    {
        kNoStyle = -1,
        kCodeMatch = 100,
        kCodeMatchBrace = 101,
        kCodeFold = 200,
        kCodeFoldClose = 201,
        kCodeName = 300,
        kCodeDefinitionFunction = 301,
        kCodeReferenceCall = 303,
        kCodeInjectionContent = 400,
        // The node whose text names the injected language (a fenced block's info string).
        kCodeInjectionLanguage = 401
    };
    // The input encodings of the document text a condition is matched against.
    enum Encoding : int
    {
        kUtf8 = 0,
        kUtf16LE = 1,
        kUtf16BE = 2
    };

    RSyntaxMap(int type, RSyntax* syntax);
    ~RSyntaxMap();
    RSyntaxMap(const RSyntaxMap&) = delete;
    RSyntaxMap& operator=(const RSyntaxMap&) = delete;

    // Compiles the query text and reads its predicates. -1 when the query does not compile, with tree-sitter's
    // error offset (from the start of text) and error type.
    int CreateMap(const char* text, int length, int* errorOffset, int* errorType);
    // Appends one rule for the pattern; returns the index of the pattern's first rule.
    uint32_t AddRule(uint32_t pattern, int capture, const char* expression, const char* injectedLanguage,
                     uint32_t firstRule);
    void BuildStyleMap();
    // 1, or 0 without a query.
    int InitStyleMap();
    // The style index or code of the capture; -1 without a table or for an id outside it.
    int MapCaptureToStyle(int capture) const;
    int HaveRule(int pattern) const;
    // Applies the pattern's conditions to a captured node from nodeStart to nodeEnd, given the document's bytes
    // from windowStart to windowEnd: 1 when every condition matches the whole node text clipped to the window.
    int CheckRegEx(int pattern, int capture, const unsigned char* window, Rint64 nodeStart, Rint64 nodeEnd,
                   Rint64 windowStart, Rint64 windowEnd, int encoding);
    // -1 when the map has no rules; else the syntax id the pattern's first rule injects, 0 when none.
    int CheckInjectionID(int pattern, int capture) const;
    void Clear();

    // A capture name as its value in a map of the type (highlight maps: the theme's style, by name and then by ever
    // shorter dotted prefixes).
    static int CaptureValue(int type, const char* name, uint32_t length);

    int fType;
    RSyntax* fSyntax;
    TSQuery* fQuery = nullptr;
    std::vector<int> fCaptureTable;
    bool fHasCaptureTable = false;
    // Index in fRules of each pattern's first rule, 0 for none. 32-bit: a definition may hold more than 65,535 rules.
    std::vector<uint32_t> fPatternRules;
    int fPatternCount = 0;
    // Entry 0 is a placeholder, so that index 0 stands for no rule; empty until the first rule.
    std::vector<std::unique_ptr<RSyntaxMapRule>> fRules;

private:
    QMutex fMutex;
};
