#include "EExitException.h"
#include "ERuntimeError.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilTyped.h"
#include "RVariable.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kTextLimit = 1022; // longest character array edited as one text

bool IsWholeArrayRow(const RVariableView* row)
{
    return row->element < 0 && row->variable->ShownCount() > 0;
}

bool IsStructure(const RVariable* variable)
{
    return (variable->flags & (FLAG_STRUCT | FLAG_UNION)) != 0;
}

bool IsGuid(const RVariable* variable)
{
    static const int guidId = RCompile::FindBaseType("GUID");
    return variable->typeId == guidId;
}

bool VariableIsBigEndian(const RVariable* variable)
{
    return (variable->flags & FLAG_BIG_ENDIAN) != 0;
}

// The set a document's bytes are decoded in: Unicode documents hold 8-bit template text as ANSI.
int DocumentCharSet(const RDocumentLink* document)
{
    if (!document)
        return 1;
    const int set = document->GetCharSetID();
    return set == kCharSetUTF16 ? 1 : set;
}

RFile* FileOf(const RDocumentLink* document, RFile* fallback)
{
    return document ? document->GetFile() : fallback;
}

bool Printable(Rint64 code)
{
    return code >= 0x20 && code < 0x7F;
}

QString QuotedCharacter(char16_t unit)
{
    return QStringLiteral(" '") + QChar(unit) + QLatin1Char('\'');
}

QString WriteValue(const RVariant& value, int format)
{
    char text[kTypeTextSize];
    value.WriteToString(text, format, 1, 0);
    return QString::fromLatin1(text);
}

const char* KindWord(int kind)
{
    switch (kind) {
    case 0:
        return "Read";
    case 1:
        return "Write";
    case 2:
        return "Name";
    case 3:
        return "Comment";
    default:
        return "A";
    }
}

// Gives the row's variable the members that the call created through its reference, or puts the shared ones back.
void ReturnReferenceChildren(RVariable* reference, RVariable* variable)
{
    RQuickList* made = reference->children;
    reference->children = nullptr;
    if (!made || made == variable->children)
        return;
    if (!variable->children) {
        variable->children = made;
        for (int i = 0; i < made->GetCount(); i++)
            static_cast<RVariable*>(made->Get(i))->parent = variable;
        variable->flags |= reference->flags & FLAG_LOADED;
        return;
    }
    for (int i = 0; i < made->GetCount(); i++)
        RCompile::FreeVariable(static_cast<RVariable*>(made->Get(i)));
    delete made;
}

} // namespace

QString RCompile::EnsureNullTerminated(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

QString RCompile::ReadVariableView(RVariableViewList* list, int index, RDocumentLink* document, int format)
{
    if (!list || index < 0 || index >= list->GetCount())
        return QString();
    return ReadVariableView(list->GetRow(index), document, format);
}

QString RCompile::ReadVariableView(RVariableView* row, RDocumentLink* document, int format)
{
    if (!row || !row->variable)
        return QString();
    RVariable* variable = row->variable;
    const int charSet = DocumentCharSet(document);
    const int ownFormat = ExtractFormatFromFlags(variable->flags);
    const int shownFormat = format == 0 ? ownFormat : format;
    const int code = GetVariableValueType(variable);
    int baseType = 0;
    Ruint64 typeFlags = 0;
    const RTypedef* type = FindTypedef(variable->typeId, variable->flags, &baseType, &typeFlags);

    if (variable->IsLocal() && !(IsStructure(variable) && variable->Attributes().readFunction > 0)) {
        if (IsStructure(variable) || !variable->value)
            return QString();
        const RVariant* value = variable->value;
        if (value->IsArray())
            variable->count = value->length;
        if (IsWholeArrayRow(row)) {
            if (IsGuid(variable)) {
                if (value->length <= 15 || !value->data.p)
                    return QString();
                return R_GUIDToString(static_cast<const unsigned char*>(value->data.p));
            }
            if (IsWideStringVariable(variable) && value->IsWString()) {
                if (variable->count > 1023)
                    return QString();
                const auto* units = static_cast<const char16_t*>(value->data.p);
                int n = 0;
                while (units && n < value->length && units[n])
                    n++;
                return QString(reinterpret_cast<const QChar*>(units), n);
            }
            if (code == 0 && value->IsString() && variable->count <= 1023) {
                const char* bytes = static_cast<const char*>(value->data.p);
                const int limit = std::min(value->length, 1024);
                int n = 0;
                while (bytes && n < limit && bytes[n])
                    n++;
                return value->type == RVariant::kUString ? QString::fromUtf8(bytes, n)
                                                         : R_CStringToQString(bytes, charSet, n);
            }
            return QString();
        }
        RVariant element;
        const RVariant* shown = value;
        if (row->element >= 0 && value->IsArray()) {
            if (row->element >= value->length || element.GetItem(value, int(row->element)) < 0)
                return QString();
            shown = &element;
        }
        if (variable->flags & FLAG_ENUM) {
            const QString text = EnumToString(variable, type, shown, format, -1);
            if (!text.isEmpty())
                return text;
        }
        QString text = WriteValue(*shown, shownFormat);
        if (IsWideCharacterVariable(variable)) {
            if (Printable(shown->data.us))
                text += QuotedCharacter(shown->data.us);
        } else if (shown->type == 0 && Printable(shown->data.c)) {
            text += QuotedCharacter(char16_t(shown->data.uc));
        }
        return text;
    }

    if (variable->Attributes().readFunction > 0 && CanExecuteVariableViewFunction(row, 0)) {
        QString text;
        if (ExecuteReadWriteFunction(variable->Attributes().readFunction, row, &text, 0, document, format) < 0)
            return QStringLiteral("(error)");
        return text;
    }
    if (IsStructure(variable))
        return QString();
    RFile* file = FileOf(document, targetFile);
    if (!file || row->size <= 0 || row->start < 0 || row->start > file->GetSize() - row->size)
        return QString();

    const bool big = VariableIsBigEndian(variable);
    if (IsWholeArrayRow(row)) {
        if (IsGuid(variable)) {
            if (variable->count <= 15 || row->size < 16)
                return QString();
            unsigned char bytes[16];
            if (file->ReadBytes(row->start, 16, bytes, 1) != 16)
                return QString();
            return R_GUIDToString(bytes);
        }
        if (IsWideStringVariable(variable)) {
            if (variable->count > kTextLimit)
                return QString();
            std::vector<unsigned char> bytes(size_t(row->size));
            const Rint64 got = file->ReadBytes(row->start, row->size, bytes.data(), 1);
            return EnsureNullTerminated(R_ConvertUNICODEToQString(bytes.data(), int(got & ~Rint64(1)), big));
        }
        if (code == 0 && variable->count <= kTextLimit) {
            std::vector<unsigned char> bytes(size_t(std::min<Rint64>(row->size, variable->count)));
            const Rint64 got = file->ReadBytes(row->start, Rint64(bytes.size()), bytes.data(), 1);
            return R_CStringToQString(reinterpret_cast<const char*>(bytes.data()), charSet, int(got));
        }
        return QString();
    }

    unsigned char bytes[16] = {};
    const int length = int(std::min<Rint64>(row->size, Rint64(sizeof bytes)));
    if (file->ReadBytes(row->start, length, bytes, 1) != length)
        return QString();
    const bool bitfield = variable->bitWidth > 0;
    RVariant value(code < 18 ? code : 0);
    if (bitfield)
        value.ReadBitfieldFromArray(bytes, length, big, variable->bitWidth, variable->bitOffset);
    else if (code < 17)
        value.ReadFromBytes(bytes, big);
    if (variable->flags & FLAG_ENUM) {
        const QString text = EnumToString(variable, type, &value, format == 0 ? ownFormat : format, -1);
        if (!text.isEmpty())
            return text;
    }
    if (bitfield)
        return WriteValue(value, shownFormat);
    // An instruction shows as the disassembler reads it.
    if (code == kTypeOpcode)
        return DisasmInstructionText(row->start, row->size, variable, file);
    if (code > 16)
        return QString();
    const int swap = big ? 1 : 0;
    QString text = R_TypeToString(code, bytes, length, nullptr, swap, shownFormat, 1, 0);
    if (IsWideCharacterVariable(variable)) {
        const char16_t unit = big ? char16_t((bytes[0] << 8) | bytes[1]) : char16_t(bytes[0] | (bytes[1] << 8));
        if (length >= 2 && Printable(unit))
            text += QuotedCharacter(unit);
    } else if (code == 0 && Printable(bytes[0])) {
        text += QuotedCharacter(char16_t(bytes[0]));
    }
    return text;
}

int RCompile::WriteVariableView(RVariableViewList* list, int index, RDocumentLink* document, const QString& text)
{
    if (!list || index < 0 || index >= list->GetCount())
        return -90;
    RVariableView* row = list->GetRow(index);
    RVariable* variable = row->variable;
    RFile* file = FileOf(document, targetFile);
    if (!file || row->start < 0 || row->size < 0 || row->start > file->GetSize() - row->size)
        return -1;
    if (variable->Attributes().writeFunction > 0) {
        if (text == QLatin1String("(error)"))
            return -1;
        if (CanExecuteVariableViewFunction(row, 1)) {
            QString input = text;
            return ExecuteReadWriteFunction(variable->Attributes().writeFunction, row, &input, 1, document, 0);
        }
    }
    if (IsStructure(variable) || variable->IsLocal() || row->size == 0)
        return -1;

    const bool big = VariableIsBigEndian(variable);
    const int code = GetVariableValueType(variable);
    std::vector<unsigned char> bytes;
    if (IsWholeArrayRow(row)) {
        if (IsGuid(variable) && variable->count > 15) {
            unsigned char guid[16];
            const int result = R_StringToGUID(text, guid);
            if (result < 0)
                return result;
            bytes.assign(guid, guid + 16);
        } else if (IsWideStringVariable(variable) && variable->count <= kTextLimit) {
            bytes.assign(size_t(row->size), 0);
            R_ConvertQStringToUNICODE(text, bytes.data(), int(bytes.size()), big);
        } else if (code == 0 && variable->count <= kTextLimit) {
            bytes.assign(size_t(row->size), 0);
            int length = 0;
            std::unique_ptr<char[]> encoded(R_QStringToCString(text, DocumentCharSet(document), 0, &length, 0));
            std::memcpy(bytes.data(), encoded.get(), size_t(std::min<Rint64>({length, kTextLimit, row->size})));
        } else {
            return -1;
        }
    } else {
        QString number = text;
        int baseType = 0;
        Ruint64 typeFlags = 0;
        if (variable->flags & FLAG_ENUM)
            number =
                EnumToNumber(text, variable, FindTypedef(variable->typeId, variable->flags, &baseType, &typeFlags));
        if (code > 16 || row->size > 16)
            return -1;
        bytes.assign(size_t(row->size), 0);
        if (variable->bitWidth > 0) {
            if (file->ReadBytes(row->start, row->size, bytes.data(), 1) != row->size)
                return -1;
            RVariant value(code);
            const int result = value.ReadFromString(number, 1);
            if (result < 0)
                return result;
            if (value.WriteBitfieldToArray(bytes.data(), int(bytes.size()), big, variable->bitWidth,
                                           variable->bitOffset) < 0)
                return -1;
        } else {
            if (code == 0) {
                const qsizetype space = number.indexOf(QLatin1Char(' '));
                if (space >= 0)
                    number.truncate(space);
            }
            // A radix prefix without digits ("0x") names no number; the parser would read it as 0.
            static const QRegularExpression barePrefix(QStringLiteral("^\\s*[+-]?0[xXbBoO]\\s*$"));
            if (barePrefix.match(number).hasMatch())
                return -1;
            unsigned char parsed[16] = {};
            int size = 0;
            const int result = R_StringToType(number, code, parsed, &size, big ? 1 : 0, 1);
            if (result < 0)
                return result;
            std::memcpy(bytes.data(), parsed, size_t(std::min<Rint64>(size, row->size)));
        }
    }
    const Rint64 changed = file->ChangeBytes(row->start, Rint64(bytes.size()), bytes.data(), 0, 1);
    return changed < 0 ? int(changed) : 0;
}

QString RCompile::EnumToNumber(const QString& text, const RVariable* variable, const RTypedef* type) const
{
    const QString trimmed = text.trimmed();
    const bool flagsMode = variable && ExtractVarEditorFromFlags(variable->flags) == 3;
    if (flagsMode) {
        Rint64 result = 0;
        bool matched = false;
        for (const QString& piece : trimmed.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QByteArray part = piece.trimmed().toUtf8();
            for (const REnumConstant* constant = type ? type->enumConstants : nullptr; constant;
                 constant = constant->next) {
                if (part == constant->name.c_str()) {
                    RVariant wide;
                    wide.Cast(&constant->value, 6);
                    result |= wide.data.q;
                    matched = true;
                }
            }
        }
        return matched ? QString::number(result) : QStringLiteral("0");
    }
    if (trimmed.isEmpty() || trimmed.at(0).isDigit())
        return trimmed;
    qsizetype cut = trimmed.size();
    for (qsizetype i = 0; i < trimmed.size(); i++) {
        if (trimmed.at(i) == QLatin1Char(' ') || trimmed.at(i) == QLatin1Char('(')) {
            cut = i;
            break;
        }
    }
    const QString name = trimmed.left(cut);
    const QByteArray key = name.toUtf8();
    for (const REnumConstant* constant = type ? type->enumConstants : nullptr; constant; constant = constant->next) {
        if (key == constant->name.c_str()) {
            RVariant wide;
            wide.Cast(&constant->value, 6);
            return QString::number(wide.data.q);
        }
    }
    return name;
}

int RCompile::GetVariableViewEnumList(RVariableViewList* list, int index, RDocumentLink* document, int format,
                                      QStringList* names, QStringList* checks)
{
    if (!list || index < 0 || index >= list->GetCount())
        return -1;
    RVariableView* row = list->GetRow(index);
    const RVariable* variable = row->variable;
    if (!(variable->flags & FLAG_ENUM))
        return -1;
    int baseType = 0;
    Ruint64 typeFlags = 0;
    const RTypedef* type = FindTypedef(variable->typeId, variable->flags, &baseType, &typeFlags);
    const int shownFormat = format == 0 ? ExtractFormatFromFlags(variable->flags) : format;
    QStringList parts;
    const bool flagsMode = ExtractVarEditorFromFlags(variable->flags) == 3;
    if (flagsMode && checks)
        parts = ReadVariableView(row, document, format).split(QRegularExpression(QStringLiteral("\\s*\\|\\s*")));
    for (const REnumConstant* constant = type ? type->enumConstants : nullptr; constant; constant = constant->next) {
        const QString name = QString::fromUtf8(constant->name.c_str());
        if (names)
            names->append(QStringLiteral("%1 (%2)").arg(name, WriteValue(constant->value, shownFormat)));
        if (flagsMode && checks)
            checks->append(parts.contains(name) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return names ? int(names->size()) : 0;
}

int RCompile::ExecuteReadWriteFunction(int functionIndex, RVariableView* row, QString* text, int kind,
                                       RDocumentLink* document, int format)
{
    if (HasWatches())
        return parent ? parent->ExecuteReadWriteFunction(functionIndex, row, text, kind, document, format) : 0;
    if (running && !paused) {
        if (text && kind != 1)
            text->clear();
        return 0;
    }
    if (!row || !row->variable)
        return -1;
    RVariable* variable = row->variable;
    RUserFunction* function = nullptr;
    if (functionIndex >= 1 && functionIndex < int(customFunctions.size())) {
        RCustomFunction* record = customFunctions[size_t(functionIndex)].get();
        // A name that no function has stays unresolved here: evaluating it as an expression would only fail later.
        if (record->function || record->name == "__expression" || FindUserFunction(record->name.c_str()))
            function = ResolveCustomFunction(record);
    }
    if (!function) {
        R_ShowStatusWarning(QString::fromLatin1(KindWord(kind)) +
                            QStringLiteral(" function did not exist for variable '") +
                            GetVariableViewName(row, 0, nullptr, 0, 0) + QStringLiteral("'."));
        return -1;
    }
    if (kind != 1 && function->errorMark)
        return -1;
    const QString functionName = QString::fromUtf8(customFunctions[size_t(functionIndex)]->name.c_str());

    const RRunContext saved = SaveState();
    const Rint64 savedBudget = functionCallBudget;
    targetDocument = document;
    targetFile = document ? document->GetFile() : targetFile;
    templateDocument = kind == 1 ? nullptr : document;
    // A write function edits the file on the user's behalf, as a script would; the others only look.
    scriptMode = kind == 1 ? 1 : 2;
    running = 1;
    customFunction = function;
    customFunctionKind = kind;
    functionRow = row;
    parent = nullptr;
    CreateFileList(0);
    RProgress* progress = RProgress::FindProgress();
    runProgress = progress;
    if (kind == 1) {
        SaveUndoStatus();
        if (progress)
            progress->PushProgress(0, false, false, false);
    } else {
        functionCallBudget = functionCallLimit;
        if (progress)
            progress->EnableProgress(false);
    }

    std::unique_ptr<RVariable> reference(CreateReferenceVariable(variable));
    reference->start = row->start;
    reference->size = row->size;
    reference->count = IsWholeArrayRow(row) ? variable->count : -1;
    if (row->element >= 0 && variable->count >= 0 && !variable->IsLocal())
        reference->flags &= ~FLAG_COLLAPSIBLE;
    RVariable* const savedThis = currentStruct;

    int result = 0;
    QString output;
    try {
        RVariant value;
        if (!function->declaration) {
            currentStruct = reference.get();
            value = ExecuteUserFunction(variable->declaration, nullptr, function);
        } else {
            RVariant argument(RVariant::kReference);
            argument.data.var = reference.get();
            RList args;
            args.Add(&argument);
            RVariant textArgument;
            if (kind == 1) {
                textArgument.SetString(*text);
                args.Add(&textArgument);
            }
            value = ExecuteUserFunction(variable->declaration, &args, function);
        }
        if (kind != 1) {
            const int charSet = DocumentCharSet(document);
            if (value.IsString())
                output = value.ToQString(charSet, 0, 0);
            else if (value.IsWString())
                output = value.ToQString(kCharSetUTF16, 0, 0);
            else if (!function->declaration)
                output = value.ToQString(charSet, 1, format == 0 ? ExtractFormatFromFlags(variable->flags) : format);
            else
                RuntimeError(variable->declaration, "Read function '%s' should return a string.",
                             functionName.toUtf8().constData());
        } else if (function->declaration) {
            if (value.type >= 0 && value.type < 8) {
                RVariant wide;
                wide.Cast(&value, 6);
                if (wide.data.q < 0) {
                    R_ShowStatusWarning(QStringLiteral("Write function '%1' returned an error code (%2).")
                                            .arg(functionName)
                                            .arg(wide.data.q));
                    result = 251;
                }
            } else {
                R_ShowStatusWarning(
                    QStringLiteral("Write function '%1' should be void or return an int.").arg(functionName));
                result = 252;
            }
        }
    } catch (const ERuntimeError&) {
        function->errorMark = 1;
        result = 254;
    } catch (const EExitException&) {
        function->errorMark = 1;
        result = 254;
    } catch (const std::exception&) {
        function->errorMark = 1;
        const QString word = kind >= 0 && kind <= 3 ? FunctionTypeToString(kind) : QStringLiteral("a");
        R_ShowStatusWarning(QStringLiteral("An error occurred executing ") + word + QStringLiteral(" function '") +
                            functionName + QStringLiteral("' for variable '") +
                            GetVariableViewName(row, 0, nullptr, 0, 0) + QStringLiteral("'."));
        result = 253;
    }
    currentStruct = savedThis;
    ReturnReferenceChildren(reference.get(), variable);

    if (kind == 1) {
        if (progress)
            progress->PopProgress(false);
        CheckUndoStatus();
    } else if (progress) {
        progress->EnableProgress(true);
    }
    functionCallBudget = savedBudget;
    RestoreState(saved);
    if (kind != 1 && text)
        *text = result == 0 ? output : QString();
    // A failed call reads as an error to the cells; a write reports its own codes.
    if (kind != 1 && result != 0)
        return -result;
    return result;
}

QString RCompile::GetVariableTypeName(const RVariable* variable) const
{
    if (!variable)
        return QString();
    const RTypedef* type = GetTypedef(variable->typeId);
    const QString typeName = type ? QString::fromUtf8(type->name.c_str()) : QString();
    QString keyword;
    if (variable->flags & FLAG_ENUM) {
        keyword = QStringLiteral("enum");
    } else {
        const Ruint64 own = type ? type->flags & (FLAG_UNSIGNED | FLAG_SIGNED) : 0;
        const Ruint64 sign = variable->flags & (FLAG_UNSIGNED | FLAG_SIGNED);
        if (sign && sign != own)
            keyword = (sign & FLAG_UNSIGNED) ? QStringLiteral("unsigned") : QStringLiteral("signed");
        else if (variable->flags & FLAG_UNION)
            keyword = QStringLiteral("union");
        else if (variable->flags & FLAG_STRUCT)
            keyword = QStringLiteral("struct");
    }
    const bool keywordType = (variable->flags & (FLAG_ENUM | FLAG_STRUCT | FLAG_UNION)) != 0;
    if (keywordType && IsInternalType(type))
        return keyword;
    if (keyword.isEmpty())
        return typeName;
    return keyword + QLatin1Char(' ') + typeName;
}

QString RCompile::GetVariableViewTypeName(const RVariableViewList* list, int index) const
{
    if (!list || index < 0 || index >= list->GetCount())
        return QString();
    return GetVariableTypeName(list->GetRow(index)->variable);
}

QString RCompile::GetVariableViewName(RVariableViewList* list, int index, int withType, RDocumentLink* document,
                                      int useNameFunction)
{
    if (!list || index < 0 || index >= list->GetCount())
        return QString();
    return GetVariableViewName(list->GetRow(index), withType, document, useNameFunction, 0);
}

QString RCompile::GetVariableViewName(RVariableView* row, int withType, RDocumentLink* document, int useNameFunction,
                                      int oneBased)
{
    if (!row || !row->variable)
        return QString();
    const RVariable* variable = row->variable;
    if (watchRun && row->GetLevel() == 0)
        return QString::fromUtf8(variable->name.c_str());

    QString name;
    bool named = false;
    if (document && useNameFunction && variable->Attributes().nameRef > 0) {
        if (variable->Attributes().nameRef & (1 << 30)) {
            name = QString::fromUtf8(GetComment(variable->Attributes().nameRef & ~(1 << 30)));
            named = true;
        } else if (CanExecuteVariableViewFunction(row, 2)) {
            if (ExecuteReadWriteFunction(variable->Attributes().nameRef, row, &name, 2, document, 0) < 0)
                return QStringLiteral("(error)");
            named = true;
        }
    }
    if (!named) {
        if (withType) {
            name = GetVariableTypeName(variable);
            if (!name.isEmpty())
                name += QLatin1Char(' ');
        }
        name += QString::fromUtf8(variable->name.c_str());
    }
    // Put together by hand: the grid and its exports name millions of element rows.
    auto index = [&name](Rint64 number) {
        name += QLatin1Char('[');
        name += QString::number(number);
        name += QLatin1Char(']');
    };
    if (row->element >= 0)
        index(row->element);
    else if (variable->ShownCount() >= 0)
        index(variable->count);
    else if (variable->flags & FLAG_COLLAPSIBLE)
        index(variable->children ? variable->children->GetCount() : 0);
    else if (variable->duplicate >= 0)
        index(variable->duplicate + (oneBased ? 1 : 0));
    if (variable->bitWidth > 0)
        name += QStringLiteral(" : %1").arg(variable->bitWidth);
    return name;
}

QString RCompile::GetVariableViewComment(RVariableViewList* list, int index, RDocumentLink* document)
{
    if (!list || index < 0 || index >= list->GetCount())
        return QString();
    RVariableView* row = list->GetRow(index);
    const int reference = row->variable->Attributes().commentRef;
    if (reference <= 0)
        return QString();
    if (reference & (1 << 30))
        return QString::fromUtf8(GetComment(reference & ~(1 << 30)));
    if (!CanExecuteVariableViewFunction(row, 3))
        return QString();
    QString text;
    if (ExecuteReadWriteFunction(reference, row, &text, 3, document, 0) < 0)
        return QStringLiteral("(error)");
    return text;
}
