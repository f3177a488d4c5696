#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class RCompile;
class RDocumentLink;

// The value shown when the mouse rests over a source while a debugged run is stopped. Evaluate runs on the main
// thread while the run waits in its break; the hint never changes the run: only five side-effect-free functions may
// be called, and an expression that assigns or increments gives no hint. The last expression and its text are
// kept, so resting twice over the same one evaluates it once.
//
// The document finds the expression (the selection, or LocateComplexIdentifier around the mouse in its line) and
// asks Evaluate; the watches panel calls ClearCache whenever the stopped run changes.
class RDebugHint
{
public:
    static constexpr int kMaxSelection = 512;
    static constexpr int kMaxFunctionName = 128;

    RDebugHint();
    ~RDebugHint();
    RDebugHint(const RDebugHint&) = delete;
    RDebugHint& operator=(const RDebugHint&) = delete;

    // "type name = value", "type name" when the value has no text, or empty for no hint. document is the stopped
    // run's, for reading its file variables.
    QString Evaluate(RCompile* debugCompile, RDocumentLink* document, const QString& expression, bool fromSelection);
    void ClearCache();

    // Text rules on the bytes of a line or selection; identifier characters are ASCII letters, digits and '_'.
    static bool LocateIdentifier(const char* text, int length, int position, int* start, int* end);
    // The identifier at position with the member path before it: over b in a[i].b.c gives a[i].b.
    static bool LocateComplexIdentifier(const char* text, int length, int position, int* start, int* end);
    static void SkipWhitespace(const char* text, int* position);
    static bool IsSimpleHint(const QByteArray& text);
    static bool CanExecuteDebugHint(const QByteArray& text, bool fromSelection);
    // An assignment (=, +=, <<= ...) or ++/-- outside quotes: evaluating it would change the stopped run.
    static bool HasSideEffectOperator(const QByteArray& text);

private:
    QString EvaluateSimple(RCompile* debugCompile, RDocumentLink* document, const QByteArray& name);
    QString EvaluateExpression(RCompile* debugCompile, RDocumentLink* document, const QString& expression);

    std::unique_ptr<RCompile> fHintCompile;
    RCompile* fLastCompile = nullptr;
    QString fLastExpression;
    QString fLastText;
    bool fHaveLast = false;
};
