#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RList.h"
#include "RResultBuilder.h"
#include "RSettings.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <vector>

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefaultText(RList* args, int position, const char* text)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(MakeString(text, qsizetype(std::strlen(text)))));
}

// The language's BAD_VALUE: what the number dialogs give when they have no number.
constexpr long long kBadValue = -534276583;

// The message box's buttons in the order they are added: mask bit, text, role, result.
struct RBoxButton
{
    int bit;
    const char* text;
    int role;
    int result;
};
constexpr RBoxButton kBoxButtons[] = {
    {1, "&OK", 0, 1},
    {2, "&Cancel", 1, 2},
    {4, "&Yes", 5, 4},
    {8, "&No", 6, 8},
};

QString LastDirectory()
{
    return gSettings ? gSettings->GetLastDir(0, QString()) : QString();
}

// A folder the user ended in becomes the one the next dialog starts in.
void RememberDirectory(const QString& directory)
{
    if (gSettings && !directory.isEmpty() && QDir(directory).exists())
        gSettings->SetLastDir(0, directory);
}

} // namespace

QString RCompile::DoParseFilter(const QString& filter)
{
    QString parsed = filter;
    parsed.replace(QLatin1Char('|'), QLatin1String(";;"));
    return parsed;
}

QString RCompile::FileDialogStartPath(const QString& name)
{
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0)
        return name;
    return LastDirectory() + name;
}

RVariant RCompile::MessageBox(_node* node, RList* args)
{
    CheckReadFunction(node, 1);
    CheckArguments(node, args, nullptr, -1, kInt, RVariant::kString, RVariant::kString, -1, -1, 0);
    int mask = Arg(args, 0)->data.i;
    if ((mask & 0xF) == 0)
        mask = 1;
    QString texts[4];
    int roles[4] = {-1, -1, -1, -1};
    int count = 0;
    for (const RBoxButton& button : kBoxButtons) {
        if (!(mask & button.bit))
            continue;
        texts[count] = QString::fromLatin1(button.text);
        roles[count] = button.role;
        ++count;
    }
    std::vector<char> text;
    const int length = FormatText(node, args, 2, text);
    const QString title = Arg(args, 1)->ToQStringFromUTF8();
    int role = -1;
    if (connect) {
        emit connect->onMessageBox(0, QString::fromUtf8(text.data(), length), texts[0], roles[0], texts[1], roles[1],
                                   texts[2], roles[2], texts[3], roles[3], title, &role);
        connect->WaitForSlot();
    }
    for (const RBoxButton& button : kBoxButtons)
        if ((mask & button.bit) && button.role == role)
            return RVariant(kInt, button.result);
    return RVariant(kInt, 0);
}

RVariant RCompile::InputNumber(_node* node, RList* args)
{
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kString, -1, -1, 0);
    Rint64 value = 0;
    int result = RCompileConnect::kInputCancelled;
    if (connect) {
        emit connect->onInputNumber(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8(),
                                    Arg(args, 2)->ToQStringFromUTF8(), &value, &result);
        connect->WaitForSlot();
    }
    return RVariant(kInt64, result == 0 ? value : kBadValue);
}

RVariant RCompile::InputFloat(_node* node, RList* args)
{
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kString, -1, -1, 0);
    double value = 0;
    int result = RCompileConnect::kInputCancelled;
    if (connect) {
        emit connect->onInputFloat(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8(),
                                   Arg(args, 2)->ToQStringFromUTF8(), &value, &result);
        connect->WaitForSlot();
    }
    RVariant number(kDouble, 0);
    number.data.d = result == 0 ? value : double(kBadValue);
    return number;
}

RVariant RCompile::InputString(_node* node, RList* args)
{
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kString, -1, -1, 0);
    QString value;
    int result = RCompileConnect::kInputCancelled;
    if (connect) {
        emit connect->onInputString(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8(),
                                    Arg(args, 2)->ToQStringFromUTF8(), &value, &result);
        connect->WaitForSlot();
    }
    return MakeString(result == 0 ? value.toUtf8() : QByteArray());
}

RVariant RCompile::InputWString(_node* node, RList* args)
{
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kWString | kArgUtf8, -1, -1,
                   0);
    QString value;
    int result = RCompileConnect::kInputCancelled;
    if (connect) {
        emit connect->onInputString(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8(),
                                    WideText(*Arg(args, 2)), &value, &result);
        connect->WaitForSlot();
    }
    return MakeWString(result == 0 ? value : QString());
}

RVariant RCompile::InputRadioButtonBox(_node* node, RList* args)
{
    constexpr int kArguments = 18;
    constexpr int kFirstChoice = 3;
    const int given = args->GetCount();
    if (given >= 5 && given < kArguments)
        for (int i = given; i < kArguments; ++i)
            args->Add(new RVariant(MakeString("", 0)));
    CheckReadFunction(node, 0);
    int types[kArguments];
    for (int& type : types)
        type = RVariant::kString;
    types[2] = kInt;
    if (given < 5) {
        const QByteArray name = FunctionNameOf(node).toUtf8();
        RuntimeError(node, "Function '%s' requires at least %d arguments but only %d were received.", name.constData(),
                     5, given);
    }
    CheckArguments(node, args, types, kArguments, -1, -1, -1, -1, -1, 0);
    QStringList choices;
    for (int i = kFirstChoice; i < kArguments; ++i) {
        const QString choice = Arg(args, i)->ToQStringFromUTF8();
        if (choice.isEmpty())
            break;
        choices.append(choice);
    }
    int chosen = -1;
    if (connect) {
        emit connect->onInputRadio(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8(), choices,
                                   Arg(args, 2)->data.i, &chosen);
        connect->WaitForSlot();
    }
    return RVariant(kInt, chosen);
}

RVariant RCompile::InputDirectory(_node* node, RList* args)
{
    AddDefaultText(args, 1, "");
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    QString directory = Arg(args, 1)->ToQStringFromUTF8();
    if (directory.isEmpty())
        directory = LastDirectory();
    QString chosen;
    if (connect) {
        emit connect->onInputDirectory(Arg(args, 0)->ToQStringFromUTF8(), directory, &chosen);
        connect->WaitForSlot();
    }
    if (chosen.isEmpty())
        return MakeString("", 0);
    R_EnsureSlash(chosen, true);
    RememberDirectory(chosen);
    return MakeString(chosen.toUtf8());
}

RVariant RCompile::InputOpenFileName(_node* node, RList* args)
{
    AddDefaultText(args, 1, "All Files (*)");
    AddDefaultText(args, 2, "");
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kString, -1, -1, 0);
    QString chosen;
    if (connect) {
        emit connect->onInputOpenFileName(Arg(args, 0)->ToQStringFromUTF8(),
                                          FileDialogStartPath(Arg(args, 2)->ToQStringFromUTF8()),
                                          DoParseFilter(Arg(args, 1)->ToQStringFromUTF8()), &chosen);
        connect->WaitForSlot();
    }
    if (!chosen.isEmpty())
        RememberDirectory(QFileInfo(chosen).path());
    return MakeString(chosen.toUtf8());
}

RVariant RCompile::InputOpenFileNames(_node* node, RList* args)
{
    AddDefaultText(args, 1, "All Files (*)");
    AddDefaultText(args, 2, "");
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, RVariant::kString, -1, -1, 0);
    // Made before the dialog shows, so that a cancel still gives a structure with its count.
    RResultBuilder result(this, "TOpenFileNames");
    QStringList chosen;
    if (connect) {
        emit connect->onInputOpenFileNames(Arg(args, 0)->ToQStringFromUTF8(),
                                           FileDialogStartPath(Arg(args, 2)->ToQStringFromUTF8()),
                                           DoParseFilter(Arg(args, 1)->ToQStringFromUTF8()), &chosen);
        connect->WaitForSlot();
    }
    RVariable* root = result.Root();
    result.AddInt(root, "count", int(chosen.size()));
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        RVariable* file = result.AddStruct(root, "file", "TOpenFileNames", chosen.size() > 1 ? int(i) : -1);
        result.AddString(file, "filename", chosen[i]);
    }
    if (!chosen.isEmpty())
        RememberDirectory(QFileInfo(chosen.first()).path());
    return result.Release();
}

RVariant RCompile::InputSaveFileName(_node* node, RList* args)
{
    AddDefaultText(args, 1, "All Files (*)");
    AddDefaultText(args, 2, "");
    AddDefaultText(args, 3, "");
    CheckReadFunction(node, 0);
    CheckArguments(node, args, nullptr, 4, RVariant::kString, RVariant::kString, RVariant::kString, RVariant::kString,
                   -1, 0);
    QString chosen;
    if (connect) {
        emit connect->onInputSaveFileName(Arg(args, 0)->ToQStringFromUTF8(),
                                          FileDialogStartPath(Arg(args, 2)->ToQStringFromUTF8()),
                                          DoParseFilter(Arg(args, 1)->ToQStringFromUTF8()), &chosen);
        connect->WaitForSlot();
    }
    if (!chosen.isEmpty())
        RememberDirectory(QFileInfo(chosen).path());
    return MakeString(chosen.toUtf8());
}
