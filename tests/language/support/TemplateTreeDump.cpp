#include "TemplateTreeDump.h"

#include "RCompile.h"
#include "RTypeNames.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString ScalarText(const RVariant& value, int code, int index)
{
    RVariant item(code);
    if (index >= 0)
        item.GetItem(&value, index);
    const RVariant& v = index >= 0 ? item : value;
    switch (code) {
    case kTypeSignedByte:
    case kTypeSignedShort:
    case kTypeSignedInt:
    case kTypeSignedInt64: {
        RVariant wide(kTypeSignedInt64);
        wide.Cast(&v, kTypeSignedInt64);
        return QString::number(wide.data.q);
    }
    case kTypeUnsignedByte:
    case kTypeUnsignedShort:
    case kTypeUnsignedInt:
    case kTypeUnsignedInt64: {
        RVariant wide(kTypeUnsignedInt64);
        wide.Cast(&v, kTypeUnsignedInt64);
        return QString::number(wide.data.uq);
    }
    case kTypeFloat:
        return QString::number(double(v.data.f), 'g', 9);
    case kTypeDouble:
        return QString::number(v.data.d, 'g', 17);
    default: {
        QString hex;
        const int size = code >= 0 && code < kTypeCount ? gTypeSizes[code] : 0;
        for (int i = 0; i < size; i++)
            hex += QString::asprintf("%02X", v.data.bytes[i]);
        return "0x" + hex;
    }
    }
}

QString ValueText(const RVariant& value)
{
    if (value.IsArray()) {
        const int code = value.type - RVariant::kArray;
        const int shown = value.length < 16 ? value.length : 16;
        // An opcode array's value is the end offset of each instruction.
        if (value.type == RVariant::kOpcodeArray) {
            QStringList ends;
            for (int i = 0; i < shown; i++)
                ends << QString::number(static_cast<const int*>(value.data.p)[i]);
            return "[" + ends.join(',') + (value.length > shown ? ",...]" : "]");
        }
        if (code == kTypeSignedByte || code == kTypeUnsignedByte) {
            QString text = "\"";
            const auto* bytes = static_cast<const unsigned char*>(value.data.p);
            for (int i = 0; i < shown; i++) {
                const unsigned char c = bytes[i];
                text += c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? QString(QChar(c))
                                                                       : QString::asprintf("\\x%02X", c);
            }
            return text + (value.length > shown ? "\"..." : "\"");
        }
        QStringList items;
        for (int i = 0; i < shown; i++)
            items << ScalarText(value, code, i);
        return "[" + items.join(',') + (value.length > shown ? ",...]" : "]");
    }
    if (value.type >= 0 && value.type < kTypeCount)
        return ScalarText(value, value.type, -1);
    return QString();
}

void DumpList(RCompile& compile, RQuickList* list, int depth, QString* out)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        auto* variable = static_cast<RVariable*>(list->Get(i));
        const RTypedef* type = compile.GetTypedef(variable->typeId);
        QString line = QString(depth * 2, ' ');
        line += QString::fromStdString(variable->name) + "#" + QString::number(variable->duplicate) + " ";
        line += type ? QString::fromStdString(type->name) : QStringLiteral("?");
        line += QString(" start=%1 size=%2 count=%3").arg(variable->start).arg(variable->size).arg(variable->count);
        if (variable->bitWidth)
            line += QString(" bits=%1@%2").arg(variable->bitWidth).arg(variable->bitOffset);
        QString flags;
        if (variable->flags & FLAG_LOCAL)
            flags += 'L';
        if (variable->flags & FLAG_HIDDEN)
            flags += 'H';
        if (variable->flags & FLAG_BIG_ENDIAN)
            flags += 'B';
        line += " " + (flags.isEmpty() ? QStringLiteral("-") : flags);
        if (!(variable->flags & FLAG_STRUCT)) {
            if (variable->IsLocal()) {
                if (variable->value)
                    line += " = " + ValueText(*variable->value);
            } else {
                // Read through a copy: file variables keep no value.
                RVariable copy;
                copy.name = variable->name;
                copy.start = variable->start;
                copy.size = variable->size;
                copy.count = variable->count;
                copy.typeId = variable->typeId;
                copy.flags = variable->flags | FLAG_TEMPORARY;
                copy.bitWidth = variable->bitWidth;
                copy.bitOffset = variable->bitOffset;
                copy.SetDisasmMode(variable->Attributes().disasmMode);
                try {
                    if (compile.ReadStructureVariable(nullptr, &copy, 1) && copy.value)
                        line += " = " + ValueText(*copy.value);
                } catch (...) {
                    line += " = <unreadable>";
                }
            }
        }
        *out += line + "\n";
        if (variable->children && !variable->IsReference())
            DumpList(compile, variable->children, depth + 1, out);
    }
}

} // namespace

QString DumpVariableTree(RCompile& compile)
{
    QString out;
    DumpList(compile, compile.variables.get(), 0, &out);
    return out;
}

bool DumpMatches(const QString& actual, const QString& expected, const char* caseName)
{
    if (actual == expected)
        return true;
    if (std::getenv("ZYQ_REWRITE_DUMPS"))
        std::printf("---- %s: actual dump ----\nR\"(%s)\"\n", caseName, actual.toUtf8().constData());
    return false;
}

void ExpectGoldenRun(RCompile& compile, const TemplateRun& run, const char* caseName, int startResult, const char* dump,
                     const char* message)
{
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, startResult) << run.output.toStdString();
    const QString actual = DumpVariableTree(compile);
    EXPECT_TRUE(DumpMatches(actual, QString::fromUtf8(dump), caseName)) << actual.toStdString();
    if (message[0]) {
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(message))) << run.output.toStdString();
    } else {
        EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();
    }
}

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}
