#include "FormBeautifyOptions.h"

#include "FormBeautify.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RSettingsStream.h"

namespace {

// A hostile count ends the read instead of reading strings until the file ends.
constexpr int kMostStoredTexts = 64;

QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}

} // namespace

TFormBeautifyOptions::TFormBeautifyOptions()
{
    const QString common = Lines({"indent=spaces=4", "indent-switches", "pad-oper", "pad-comma", "pad-header",
                                  "max-code-length=100", "break-after-logical"});
    const QString java = Lines({"style=java"}) + common + Lines({"add-braces"});
    const QString json = Lines({"indent=spaces=2"});
    fDefaultOptions[0] =
        Lines({"style=allman"}) + common +
        Lines({"indent-preproc-block", "indent-preproc-define", "align-pointer=name", "align-reference=name"});
    fDefaultOptions[1] = Lines({"style=allman"}) + common + Lines({"add-braces"});
    fDefaultOptions[2] = Lines({"indent=yes",
                                "indent-spaces=2",
                                "drop-empty-elements",
                                "drop-empty-paras",
                                "merge-divs=auto",
                                "merge-spans=auto",
                                "ncr",
                                "quote-ampersand",
                                "quote-nbsp",
                                "anchor-as-name",
                                "coerce-endtags",
                                "css-prefix=c",
                                "escape-scripts",
                                "fix-backslash",
                                "fix-bad-comments=auto",
                                "fix-style-tags",
                                "fix-uri",
                                "lower-literals",
                                "repeated-attributes=keep-last",
                                "skip-nested",
                                "join-styles",
                                "merge-emphasis",
                                "tab-size=4",
                                "wrap-asp",
                                "wrap-jste",
                                "wrap-sections",
                                "show-body-only=auto",
                                "doctype=auto"});
    fDefaultOptions[3] = java;
    fDefaultOptions[4] = java;
    fDefaultOptions[5] = json;
    fDefaultOptions[6] = Lines({"style=allman"}) + common +
                         Lines({"add-braces", "attach-namespaces", "pad-method-prefix", "unpad-return-type",
                                "unpad-param-type", "align-method-colon", "pad-method-colon=after"});
    fDefaultOptions[7] = json;
    for (int mode = 0; mode < kModeCount; ++mode)
        fModeOptions[mode] = fDefaultOptions[mode];
}

int TFormBeautifyOptions::ReadOptions(FILE* file, int version)
{
    if (version < kFirstVersion)
        return 0;
    int* fields[] = {&fWidth, &fHeight, &fSplitterWidths[0], &fSplitterWidths[1], &fAdvancedExpanded, &fShowPreview};
    for (int* field : fields) {
        if (!R_ReadInt(field, file))
            return -1;
    }
    int count = 0;
    if (!R_ReadString(&fLastOptionsFile, file) || !R_ReadInt(&count, file) || count < 0 || count > kMostStoredTexts)
        return -1;
    for (int i = 0; i < count; ++i) {
        QString text;
        if (!R_ReadString(&text, file))
            return -1;
        // Texts past the eight modes are read past and dropped.
        if (i < kModeCount)
            fModeOptions[i] = text;
    }
    return 0;
}

int TFormBeautifyOptions::WriteOptions(FILE* file, int /*version*/)
{
    if (FormBeautify)
        FormBeautify->StoreOptions();
    const int fields[] = {fWidth, fHeight, fSplitterWidths[0], fSplitterWidths[1], fAdvancedExpanded, fShowPreview};
    if (!R_WriteInts(fields, file))
        return -1;
    if (!R_WriteString(fLastOptionsFile, file) || !R_WriteInt(kModeCount, file))
        return -1;
    for (const QString& text : fModeOptions) {
        if (!R_WriteString(text, file))
            return -1;
    }
    return 0;
}

void TFormBeautifyOptions::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormBeautifyOptions, R_OptionsBlock(TFormBeautify::fOptions));
}
