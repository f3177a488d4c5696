#include "ERunMemoryExceeded.h"
#include "RBreakpointLink.h"
#include "RCompile.h"
#include "RNode.h"
#include "RRunMemory.h"

namespace {

constexpr int kReturnCode = 1;
constexpr int kBreakCode = 2;
constexpr int kContinueCode = 3;

// One pass of a loop body; true when the loop ends here: a break (used up) or a return passing through.
bool RunLoopPass(RCompile* compile, _node* body)
{
    // A breakpoint inside the loop stops again on every pass.
    if (compile->breakpointControl)
        compile->breakpointControl->ResetLastLine();
    compile->DoStatement(body, 0);
    if (compile->breakCode == kBreakCode) {
        compile->breakCode = 0;
        return true;
    }
    if (compile->breakCode == kContinueCode)
        compile->breakCode = 0;
    return compile->breakCode != 0;
}

// The innermost statement that passed the run's memory limit reports it, with its line.
[[noreturn]] void ReportRunMemory(RCompile* compile, const _node* node)
{
    compile->RuntimeError(node, "Out of memory: this run would hold more than its limit of %lld MiB.",
                          static_cast<long long>(RRunMemory::CurrentLimit() >> 20));
}

} // namespace

void RCompile::RunStatementsHook(RCompile* compile, _node* statements)
{
    compile->DoStatement(statements, 0);
}

void RCompile::CheckInvalidBreakCodesHook(RCompile* compile)
{
    compile->CheckInvalidBreakCodes();
}

// Inline: asked before every statement, and a debug run that nothing stops must cost next to nothing.
inline bool RCompile::BreakpointPossible(const _node* node) const
{
    return breakpointControl && (R_NodeHasBreakpoint(node) || breakpointControl->GetStepMode() != 0);
}

void RCompile::CheckBreakpoint(const _node* node, int errorMode)
{
    if (breakpointControl)
        breakpointControl->CheckBreakpoint(this, node, errorMode);
}

int RCompile::DoStatement(_node* node, int declaration)
{
    // An assignment statement counts once as the statement and once as the expression it is. With no stop to offer
    // and nothing else for progress to do, nothing comes between the two: they are counted at once.
    if (node && node->kind == NODE_ASSIGN && !breakCode && !BreakpointPossible(node) && CountProgressAtOnce(2)) {
        CheckMachineStack(node);
        try {
            if (!DoIntegerAssign(node))
                DoAssignOp(node, false);
        } catch (const ERunMemoryExceeded&) {
            ReportRunMemory(this, node);
        }
        return 0;
    }
    UpdateProgress(node, 0);
    CheckMachineStack(node);
    if (!node)
        return 0;
    if (breakCode)
        return breakCode;
    if (BreakpointPossible(node))
        CheckBreakpoint(node, 0);

    try {
        switch (node->kind) {
        case NODE_STATEMENT:
            for (_node* item = node; item && !breakCode; item = item->right) {
                // The list's own node was offered above; each further element carries its own mark.
                if (item != node && BreakpointPossible(item))
                    CheckBreakpoint(item, 0);
                DoStatement(item->left, declaration);
            }
            return 0;
        case NODE_IF:
            simpleStruct = 0;
            return DoIf(node);
        case NODE_WHILE:
            simpleStruct = 0;
            return DoWhile(node);
        case NODE_DO_WHILE:
            simpleStruct = 0;
            return DoDoWhile(node);
        case NODE_FOR:
            simpleStruct = 0;
            return DoFor(node);
        case NODE_SWITCH:
            simpleStruct = 0;
            return DoSwitch(node);
        case NODE_RETURN:
            simpleStruct = 0;
            return DoReturn(node);
        case NODE_BREAK:
            simpleStruct = 0;
            return DoBreak(node);
        case NODE_CONTINUE:
            simpleStruct = 0;
            return DoContinue(node);
        case NODE_DECLARATION:
            return DoDeclaration(node, declaration);
        case NODE_TYPEDEF:
            return 0;
        default:
            DoDiscardedExpression(node);
            return 0;
        }
    } catch (const ERunMemoryExceeded&) {
        ReportRunMemory(this, node);
    }
}

int RCompile::DoIf(_node* node)
{
    if (!node)
        return 0;
    const _node* branches = node->right;
    const bool condition = DoCondition(node->left) != 0;
    if (branches)
        DoStatement(condition ? branches->left : branches->right, 0);
    return 1;
}

int RCompile::DoWhile(_node* node)
{
    if (!node)
        return 0;
    while (!breakCode && DoCondition(node->left)) {
        if (RunLoopPass(this, node->right))
            break;
    }
    return 1;
}

int RCompile::DoDoWhile(_node* node)
{
    if (!node)
        return 0;
    for (;;) {
        if (RunLoopPass(this, node->right) || !DoCondition(node->left))
            break;
    }
    return 1;
}

int RCompile::DoFor(_node* node)
{
    if (!node)
        return 0;
    _node* header = node->right;
    _node* initialisation = header ? static_cast<_node*>(header->value) : nullptr;
    _node* condition = header ? static_cast<_node*>(header->aux1) : nullptr;
    _node* step = header ? static_cast<_node*>(header->aux2) : nullptr;

    DoStatement(initialisation, 1);
    while (!breakCode && (!condition || DoCondition(condition))) {
        if (RunLoopPass(this, node->left))
            break;
        DoDiscardedExpression(step);
    }
    return 1;
}

int RCompile::DoSwitch(_node* node)
{
    if (!node)
        return 0;
    const RVariant value = DoExpression(node->left, 0);

    bool matched = false;
    _node* afterDefault = nullptr;
    for (_node* item = node->right; item && !breakCode; item = item->right) {
        _node* element = item->left;
        if (!element)
            continue;
        if (element->kind == NODE_CASE || element->kind == NODE_DEFAULT) {
            if (matched)
                continue;
            if (element->kind == NODE_DEFAULT) {
                if (!afterDefault)
                    afterDefault = item->right;
                continue;
            }
            const RVariant label = DoExpression(element->left, 0);
            const int compared = value.Compare(&label);
            if (compared == -2)
                RuntimeError(element, "%s", "Could not compare value in the case statement.");
            matched = compared == 0;
            continue;
        }
        if (matched)
            DoStatement(element, 0);
    }
    if (!matched && afterDefault) {
        for (_node* item = afterDefault; item && !breakCode; item = item->right) {
            _node* element = item->left;
            if (element && element->kind != NODE_CASE && element->kind != NODE_DEFAULT)
                DoStatement(element, 0);
        }
    }
    if (breakCode == kBreakCode)
        breakCode = 0;
    CheckInvalidBreakCodes();
    return 1;
}

int RCompile::DoBreak(_node* node)
{
    breakCode = kBreakCode;
    breakNode = node;
    return 1;
}

int RCompile::DoContinue(_node* node)
{
    breakCode = kContinueCode;
    breakNode = node;
    return 1;
}

int RCompile::DoReturn(_node* node)
{
    if (node->left)
        ReturnValue(node->left, nullptr, locals ? 0 : 1, 0);
    breakCode = kReturnCode;
    breakNode = node;
    return 1;
}

void RCompile::ReturnValue(_node* expression, const RVariant* value, int write, int reference)
{
    if (value) {
        ReturnValue(static_cast<const _node*>(expression), value, write);
        return;
    }
    RVariant result;
    if (watchRun && reference && IsSimpleVariableExpression(expression))
        result = DoSimpleVariableExpression(expression);
    else
        result = DoExpression(expression, reference);
    ReturnValue(static_cast<const _node*>(expression), &result, write);
}

void RCompile::CheckInvalidBreakCodes()
{
    if (!breakNode || (breakCode != kBreakCode && breakCode != kContinueCode))
        return;
    const int code = breakCode;
    breakCode = 0;
    RuntimeError(breakNode, "%s", code == kBreakCode ? "Misplaced break." : "Misplaced continue.");
}
