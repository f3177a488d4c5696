#include "RCompile.h"
#include "RCompileRunCatch.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RUtilTyped.h"
#include "RVariable.h"
#include "RVariableFlags.h"

namespace {

// Empties a watch variable's record for a new result; what a reference borrowed is left to its owner.
void ResetWatchVariable(RVariable* variable)
{
    if (!variable->IsReference()) {
        if (variable->children) {
            for (int i = 0; i < variable->children->GetCount(); i++)
                delete static_cast<RVariable*>(variable->children->Get(i));
            delete variable->children;
        }
        delete variable->value;
    }
    variable->children = nullptr;
    variable->value = nullptr;
    variable->start = 0;
    variable->size = 0;
    variable->count = -1;
    variable->parent = nullptr;
    variable->declaration = nullptr;
    variable->flags = 0;
    variable->duplicate = -1;
    variable->SetAttributes({});
    variable->color = RTextColor{gColorNone, gColorNone};
    variable->typeId = 0;
    variable->bitWidth = 0;
    variable->bitOffset = 0;
}

} // namespace

int RCompile::AddWatch(const QString& text)
{
    if (!variables)
        variables = std::make_unique<RQuickList>();
    auto* variable = new RVariable();
    variable->name = text.toUtf8().toStdString();
    variable->size = -1;
    // No name entry: an expression naming a variable must reach the stopped run, not find its own watch.
    variables->RList::Add(variable);
    watches.push_back(RWatch{});
    return 0;
}

void RCompile::DeleteWatch(int index)
{
    if (index < 0 || index >= int(watches.size()))
        return;
    watches.erase(watches.begin() + index);
    if (RVariable* variable = GetVariable(index)) {
        InvalidateFindIndex();
        variables->Delete(index);
        ResetWatchVariable(variable);
        delete variable;
    }
}

void RCompile::ClearWatches()
{
    for (int i = int(watches.size()) - 1; i >= 0; --i)
        DeleteWatch(i);
}

void RCompile::SetWatchValue(int index, const QString& text)
{
    if (RWatch* watch = GetWatch(index))
        watch->value = text;
    RVariable* variable = GetVariable(index);
    if (!variable || !HasWatches())
        return;
    // A local string, so that the results grid shows the text in the value column.
    ResetWatchVariable(variable);
    static const int stringType = FindBaseType("string");
    variable->typeId = static_cast<unsigned short>(stringType < 0 ? 0 : stringType);
    variable->flags = FLAG_LOCAL;
    variable->value = new RVariant(RVariant::kString);
    variable->value->SetStringUTF8(text);
    variable->size = variable->value->length;
}

void RCompile::SetWatchName(int index, const QString& text)
{
    if (RVariable* variable = GetVariable(index))
        variable->name = text.toUtf8().toStdString();
}

void RCompile::SetWatchResult(int index, const RVariant* value)
{
    RVariable* variable = GetVariable(index);
    if (!variable || !value)
        return;
    if (!value->IsReference() || !value->data.var) {
        // GetReturnValOutputString formats returnValue: the decimal text, and for integers the hex in brackets.
        std::unique_ptr<RVariant> saved = std::move(returnValue);
        returnValue = std::make_unique<RVariant>(*value);
        const QString text = GetReturnValOutputString(0);
        returnValue = std::move(saved);
        SetWatchValue(index, text);
        return;
    }
    const RVariable* source = value->data.var;
    ResetWatchVariable(variable);
    variable->start = source->start;
    variable->size = source->size;
    variable->count = source->count;
    variable->parent = source->parent;
    variable->declaration = source->declaration;
    variable->flags = source->flags & ~FLAG_HIDDEN & ~FLAG_TEMPORARY;
    variable->ShareAttributes(*source);
    variable->color = source->color;
    variable->typeId = source->typeId;
    variable->bitWidth = source->bitWidth;
    variable->bitOffset = source->bitOffset;
    if (source->children) {
        // The members stay the stopped run's: the watch borrows them, and so the value with them.
        variable->children = source->children;
        variable->value = source->value;
        variable->flags |= FLAG_REFERENCE;
    } else {
        variable->flags &= ~FLAG_REFERENCE;
        if (source->value)
            variable->value = new RVariant(*source->value);
    }
    if (RWatch* watch = GetWatch(index))
        watch->value.clear();
}

int RCompile::ExecuteWatches(RCompile* parentCompile)
{
    if (watchExecuting)
        return -1;
    if (parentCompile)
        parentCompile->SetCallStackActive(1);
    const RRunContext saved = SaveState();
    watchExecuting = 1;
    scriptMode = 1;
    watchRun = 1;
    parent = parentCompile;
    if (parentCompile) {
        targetDocument = parentCompile->targetDocument;
        targetFile = parentCompile->targetFile;
    }
    breakCode = 0;
    breakNode = nullptr;
    warningCount = 0;
    running = 1;
    CreateFileList(0);
    SaveUndoStatus();
    // Watches never stop, and nothing can cancel them: the stopped run's progress is not theirs.
    breakpointControl = nullptr;
    runProgress = nullptr;

    int status = 0;
    _node* cursor = nullptr;
    for (int i = 0; i < int(watches.size()); i++) {
        if (watches[size_t(i)].status != 0) {
            // It did not parse and has no statement; its text stays the parse error.
            status = -1;
            continue;
        }
        parseError.clear();
        if (!parentCompile) {
            SetWatchValue(i, QStringLiteral("(debug not active)"));
            status = 0;
            continue;
        }
        returnValue.reset();
        status = R_RunCaught([&] { Execute(1, &cursor); }, -2, [] {});
        if (status == 0) {
            if (!returnValue) {
                SetWatchValue(i, QString());
            } else if (returnValue->IsReference() && !returnValue->data.var) {
                status = -1;
            } else {
                SetWatchResult(i, returnValue.get());
                // A file variable's member comes as a temporary standing for it; the watch has copied what it
                // shows.
                if (returnValue->IsReference() && returnValue->data.var->IsTemporary())
                    FreeVariable(returnValue->data.var);
                returnValue.reset();
            }
        }
        if (status != 0)
            SetWatchValue(i, parseError.isEmpty() ? QStringLiteral("(error)")
                                                  : QStringLiteral("(") + parseError + QStringLiteral(")"));
        // A failed statement leaves frames and break state behind; the next watch starts clean.
        breakCode = 0;
        breakNode = nullptr;
    }

    CheckUndoStatus();
    RestoreState(saved);
    watchExecuting = 0;
    if (parentCompile)
        parentCompile->SetCallStackActive(0);
    return status;
}

QString RCompile::GetCallStackText(int index) const
{
    if (index < 0 || index >= GetCallStackSize())
        return QString();
    const RCallFrame& frame = *callStack[size_t(index)];
    const _node* opener = frame.callNode;
    QString text;
    if (frame.thisVariable) {
        text = GetVariableTypeName(frame.thisVariable);
        if (opener && R_NodeName(opener))
            text += QLatin1Char(' ') + QString::fromUtf8(R_NodeName(opener));
    } else if (opener && opener->kind == NODE_CALL && R_NodeName(opener)) {
        text = QString::fromUtf8(R_NodeName(opener));
    }
    if (text.isEmpty())
        return QStringLiteral("(Function name not available)");
    if (!frame.parameters)
        return text;
    text += QStringLiteral("( ");
    bool first = true;
    for (const _node* item = frame.parameters; item; item = item->right) {
        const _node* parameter = item->left;
        if (!parameter || !R_NodeName(parameter))
            continue;
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        const char* name = R_NodeName(parameter);
        const RVariable* variable = frame.locals ? static_cast<const RVariable*>(frame.locals->Find(name)) : nullptr;
        if (variable)
            text += GetVariableTypeName(variable) + QLatin1Char(' ');
        text += QString::fromUtf8(name);
        if (!variable || !variable->value)
            continue;
        const RVariant& value = *variable->value;
        if (value.IsString() || value.IsWString()) {
            // Long strings would crowd out the frame's name; they show their type and name only.
            const QString string = value.ToQString(0, 1, 1);
            if (string.size() < 40)
                text += QStringLiteral("='") + string + QLatin1Char('\'');
        } else if (value.type >= 0 && value.type < RVariant::kArray) {
            char number[kTypeTextSize];
            if (value.WriteToString(number, 1, 0, 0) >= 0 && number[0])
                text += QLatin1Char('=') + QString::fromLatin1(number);
        }
    }
    return text + QStringLiteral(" )");
}

void RCompile::SetCallStackActive(int active)
{
    if (active == callStackActive)
        return;
    callStackActive = active;
    if (active) {
        savedScope = locals;
        if (callStackIndex >= 0 && callStackIndex < GetCallStackSize())
            locals = callStack[size_t(callStackIndex)]->locals.get();
    } else {
        locals = savedScope;
        savedScope = nullptr;
    }
}

void RCompile::SetCallStackIndex(int index)
{
    const int wasActive = callStackActive;
    if (wasActive)
        SetCallStackActive(0);
    callStackIndex = index;
    if (wasActive)
        SetCallStackActive(1);
}
