#include "FormTutorialWriting.h"

#include "FormEdit.h"
#include "FormTutorial.h"
#include "RColor.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RSyntaxStyle.h"
#include "RTabWidgetStack.h"
#include "RTheme.h"
#include "RTutorialHost.h"
#include "RUtilText.h"

#include <QTextBrowser>
#include <QToolButton>
#include <initializer_list>
#include <vector>

TFormTutorialWriting* FormTutorialWriting = nullptr;

namespace {

// The tokens of the lesson code carry placeholder colours, one per syntax role; ApplyStyles puts the theme's in.
// clang-format off
#define ZYQ_COMMENT(x) "<font color=\"#808080\">" x "</font>"
#define ZYQ_KEYWORD(x) "<font color=\"#008000\">" x "</font>"
#define ZYQ_TYPE(x) "<font color=\"#0000FF\">" x "</font>"
#define ZYQ_STRING(x) "<font color=\"#FF0000\">" x "</font>"
#define ZYQ_FUNCTION(x) "<font color=\"#909090\">" x "</font>"
#define ZYQ_OPERATOR(x) "<font color=\"#999999\">" x "</font>"
#define ZYQ_NUMBER(x) "<font color=\"#959595\">" x "</font>"
#define ZYQ_ATTRIBUTE(x) "<font color=\"#b0b0b0\">" x "</font>"
#define ZYQ_ATTR(name, value) ZYQ_ATTRIBUTE("&lt;" name) ZYQ_OPERATOR("=") ZYQ_ATTRIBUTE(value "&gt;")
#define ZYQ_INDEX(x) ZYQ_OPERATOR("[") x ZYQ_OPERATOR("]")
#define ZYQ_BLOCK_LOOP(declaration)                                                                                \
    ZYQ_KEYWORD("for") "( i " ZYQ_OPERATOR("=") " " ZYQ_NUMBER("0") "; i " ZYQ_OPERATOR("&lt;") " "               \
        ZYQ_NUMBER("4") "; i" ZYQ_OPERATOR("++") " ) {\n"                                                          \
    "    " ZYQ_FUNCTION("FSeek") "( headerInfo.blockOffset" ZYQ_INDEX("i") " );\n"                                 \
    "    " ZYQ_TYPE("DATABLOCK") " data" declaration ";\n"                                                         \
    "}\n"                                                                                                          \
    ZYQ_FUNCTION("FSeek") "( pos );  " ZYQ_COMMENT("// restore read position") "\n"                                \
    "\n"

const char* const kTutorialHTML[TFormTutorialWriting::kNumFragments] = {
    // 0
    ZYQ_TYPE("int") " fileID;\n",
    // 1
    ZYQ_TYPE("float") " version;\n",
    // 2
    ZYQ_TYPE("int") " blockOffset" ZYQ_INDEX(ZYQ_NUMBER("4")) ";\n",
    // 3
    ZYQ_TYPE("string") " description;\n",
    // 4
    ZYQ_TYPE("int") " fileID " ZYQ_ATTR("format", "hex") ";\n",
    // 5
    ZYQ_TYPE("struct <b>HEADER</b>") " {\n"
    "    " ZYQ_TYPE("int") " fileID " ZYQ_ATTR("format", "hex") ";\n"
    "    " ZYQ_TYPE("float") " version;\n"
    "    " ZYQ_TYPE("int") " blockOffset" ZYQ_INDEX(ZYQ_NUMBER("4")) ";\n"
    "    " ZYQ_TYPE("string") " description;\n",
    // 6
    "} headerInfo;\n",
    // 7
    "} headerInfo " ZYQ_ATTR("bgcolor", "cLtBlue") ";\n",
    // 8
    "} headerInfo " ZYQ_ATTR("style", "sHeading1") ";\n",
    // 9
    ZYQ_FUNCTION("LittleEndian") "();\n"
    "\n",
    // 10
    ZYQ_KEYWORD("if") "( version " ZYQ_OPERATOR("&gt;") " " ZYQ_NUMBER("3.0") " )\n"
    "    " ZYQ_TYPE("int") " extraData;\n",
    // 11
    "    " ZYQ_KEYWORD("if") "( version " ZYQ_OPERATOR("&gt;") " " ZYQ_NUMBER("3.0") " )\n"
    "        " ZYQ_TYPE("int") " extraData;\n",
    // 12
    ZYQ_COMMENT("// Pre-reading data using ReadInt") "\n"
    ZYQ_TYPE("struct OPTION1") " { " ZYQ_TYPE("int") " tag; " ZYQ_TYPE("uchar") " data" ZYQ_INDEX(ZYQ_NUMBER("8"))
        "; };\n"
    ZYQ_TYPE("struct OPTION2") " { " ZYQ_TYPE("int") " tag; " ZYQ_TYPE("uint64") " data; };\n"
    ZYQ_KEYWORD("if") "( " ZYQ_FUNCTION("ReadInt") "( " ZYQ_FUNCTION("FTell") "() ) " ZYQ_OPERATOR("==") " "
        ZYQ_NUMBER("1") " )\n"
    "    " ZYQ_TYPE("struct OPTION1") " opt1;\n"
    ZYQ_KEYWORD("else") "\n"
    "    " ZYQ_TYPE("struct OPTION2") " opt2;\n",
    // 13
    "\n",
    // 14
    ZYQ_COMMENT("// Duplicate array") "\n"
    ZYQ_TYPE("double") " value;\n"
    ZYQ_TYPE("double") " value;\n"
    ZYQ_TYPE("double") " value;\n",
    // 15
    ZYQ_TYPE("local") " " ZYQ_TYPE("int") " pos;\n",
    // 16
    ZYQ_COMMENT("// Out-of-order reading using FSeek") "\n"
    ZYQ_TYPE("local") " " ZYQ_TYPE("int") " pos;\n"
    ZYQ_TYPE("local") " " ZYQ_TYPE("int") " i;\n"
    ZYQ_TYPE("struct <b>DATABLOCK</b>") " {\n"
    "    " ZYQ_TYPE("int") " dataID;\n"
    "    " ZYQ_TYPE("uchar") " dataArray" ZYQ_INDEX(ZYQ_NUMBER("16")) ";\n"
    "};\n"
    "pos " ZYQ_OPERATOR("=") " " ZYQ_FUNCTION("FTell") "(); " ZYQ_COMMENT("// save read position") "\n",
    // 17
    ZYQ_BLOCK_LOOP(""),
    // 18
    ZYQ_BLOCK_LOOP(" " ZYQ_ATTR("read", "ReadDataBlock"))
    ZYQ_COMMENT("// Custom read function") "\n"
    ZYQ_TYPE("string") " " ZYQ_FUNCTION("ReadDataBlock") "( " ZYQ_TYPE("DATABLOCK") " &amp;d )\n"
    "{\n"
    "    " ZYQ_TYPE("string") " str;\n"
    "    " ZYQ_FUNCTION("SPrintf") "( str, " ZYQ_STRING("\"ID = '%d'\"") ", d.dataID );\n"
    "    " ZYQ_KEYWORD("return") " str;\n"
    "}\n",
};

#undef ZYQ_BLOCK_LOOP
#undef ZYQ_INDEX
#undef ZYQ_ATTR
#undef ZYQ_ATTRIBUTE
#undef ZYQ_NUMBER
#undef ZYQ_OPERATOR
#undef ZYQ_FUNCTION
#undef ZYQ_STRING
#undef ZYQ_TYPE
#undef ZYQ_KEYWORD
#undef ZYQ_COMMENT
// clang-format on

// What each lesson's button writes: the template built up to that lesson.
const std::vector<int> kLessonInserts[] = {{0},                                        // Simple
                                           {0, 1},                                     // Simple2
                                           {0, 1, 2},                                  // Array
                                           {0, 1, 2, 3},                               // String
                                           {4, 1, 2, 3},                               // Format
                                           {5, 6},                                     // Struct
                                           {5, 7},                                     // Colors
                                           {5, 8},                                     // Styles
                                           {9, 5, 8},                                  // Endian
                                           {9, 5, 11, 8},                              // Conditional
                                           {9, 5, 11, 8, 13, 12},                      // Preread
                                           {9, 5, 11, 8, 13, 12, 13, 14},              // Duplicate
                                           {9, 5, 11, 8, 13, 12, 13, 14, 13, 15},      // Local
                                           {9, 5, 11, 8, 13, 12, 13, 14, 13, 16, 17},  // Order
                                           {9, 5, 11, 8, 13, 12, 13, 14, 13, 16, 18}}; // Custom

// A header line is read only as far as its first two bytes decide.
constexpr Rint64 kHeaderProbeBytes = 2;

} // namespace

TFormTutorialWriting::TFormTutorialWriting(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    TFormTutorial::AdjustAllText(Frame);
    ConnectSlots();
}

void TFormTutorialWriting::ConnectSlots()
{
    connect(ButtonNext, &QPushButton::clicked, this, &TFormTutorialWriting::on_ButtonNext_clicked);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TFormTutorialWriting::on_ButtonPrevious_clicked);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTutorialWriting::on_ButtonClose_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormTutorialWriting::on_ActionHelp_triggered);
    connect(LabelIntro, &QLabel::linkActivated, this, &TFormTutorialWriting::on_LabelIntro_linkActivated);
    connect(LabelColorsBottom, &QLabel::linkActivated, this, &TFormTutorialWriting::on_LabelColorsBottom_linkActivated);
    connect(LabelConditionalBottom, &QLabel::linkActivated, this,
            &TFormTutorialWriting::on_LabelConditionalBottom_linkActivated);
    connect(LabelEnd, &QLabel::linkActivated, this, &TFormTutorialWriting::on_LabelEnd_linkActivated);

    QToolButton* const buttons[] = {ButtonSimple,  ButtonSimple2,   ButtonArray,  ButtonString, ButtonFormat,
                                    ButtonStruct,  ButtonColors,    ButtonStyles, ButtonEndian, ButtonConditional,
                                    ButtonPreread, ButtonDuplicate, ButtonLocal,  ButtonOrder,  ButtonCustom};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const std::vector<int>& list = kLessonInserts[i];
        connect(buttons[i], &QToolButton::clicked, this, [this, &list] { CopyText(list.data(), int(list.size())); });
    }

    // The bottom links that lead to one place whatever their target.
    const struct
    {
        QLabel* label;
        const char* name;
        bool identifier;
    } fixed[] = {{LabelSimple2Bottom, "DataTypes", false},
                 {LabelFormatBottom, "TemplateVariables", false},
                 {LabelStructBottom, "Structs", false},
                 {LabelStylesBottom, "TemplateVariables::Styles", true},
                 {LabelEndianBottom, "TemplateVariables::Endian", true},
                 {LabelPrereadBottom, "ReadByte", true},
                 {LabelDuplicateBottom, "ArraysDuplicates", false},
                 {LabelOrderBottom, "ControlStatements", false},
                 {LabelCustomBottom, "CustomVariables", false}};
    for (const auto& entry : fixed) {
        const char* name = entry.name;
        if (entry.identifier)
            connect(entry.label, &QLabel::linkActivated, this, [name] { RHelp::ShowID(name); });
        else
            connect(entry.label, &QLabel::linkActivated, this, [name] { RHelp::ShowTopic(name, nullptr); });
    }
}

QString TFormTutorialWriting::GetFragment(int index)
{
    if (index < 0 || index >= kNumFragments)
        return QString();
    return QString::fromLatin1(kTutorialHTML[index]);
}

TFormTutorialWriting::~TFormTutorialWriting()
{
    if (FormTutorialWriting == this)
        FormTutorialWriting = nullptr;
}

int TFormTutorialWriting::Setup(const QRect& anchor)
{
    TFormTutorial::CheckTutorialPosition(anchor, this, 0);
    FillText();
    int result = TFormTutorial::LoadTutorialFile("Tutorial.dat", &fDataFilePath, 0);
    if (result < 0)
        return result;
    result = TFormTutorial::LoadTutorialFile("Tutorial.bt", &fTemplatePath, 0);
    if (result < 0)
        return result;
    RTutorialHost* host = TFormTutorial::GetHost();
    TFormEdit* data = host ? TFormEdit::GetFirstFileView(host->FindFilePtr(fDataFilePath)) : nullptr;
    TFormEdit* templ = host ? TFormEdit::GetFirstFileView(host->FindFilePtr(fTemplatePath)) : nullptr;
    if (data && templ) {
        data->SetActiveTemplate(fTemplatePath, 0);
        templ->SetFileTarget(fDataFilePath, 0, nullptr);
    }
    WidgetStack->setCurrentIndex(0);
    UpdateButtons();
    // The template's floating tab group goes to the main window's left edge, across from this window.
    if (templ) {
        if (RTabWidgetStack* stack = templ->GetTabWidgetStack()) {
            if (QWidget* floating = stack->GetFloatingDockWidget())
                TFormTutorial::CheckTutorialPosition(anchor, floating, 1);
        }
    }
    return 0;
}

void TFormTutorialWriting::UpdateButtons()
{
    R_UpdateTutorialButtons(WidgetStack, ButtonPrevious, ButtonNext);
}

void TFormTutorialWriting::FillText()
{
    const struct
    {
        QTextBrowser* box;
        int first;
        int second;
    } boxes[] = {{TextSimple, 0, -1}, {TextSimple2, 1, -1},      {TextArray, 2, -1},    {TextString, 3, -1},
                 {TextFormat, 4, -1}, {TextStruct, 5, 6},        {TextColors, 5, 7},    {TextStyles, 5, 8},
                 {TextEndian, 9, -1}, {TextConditional, 10, -1}, {TextPreread, 12, -1}, {TextDuplicate, 14, -1},
                 {TextLocal, 15, -1}, {TextOrder, 16, 17},       {TextCustom, 18, -1}};
    for (const auto& entry : boxes)
        FillText(entry.box, entry.first, entry.second);
}

void TFormTutorialWriting::FillText(QTextBrowser* browser, int first, int second)
{
    if (!browser)
        return;
    QString text = GetFragment(first);
    if (second != -1)
        text += GetFragment(second);
    ApplyStyles(text);
    browser->setHtml(QStringLiteral("<pre>") + text + QStringLiteral("</pre>"));
    browser->setFrameShadow(QFrame::Plain);
}

void TFormTutorialWriting::ApplyStyles(QString& text)
{
    ApplyStyle(text, "comment", "#808080");
    ApplyStyle(text, "keyword", "#008000");
    ApplyStyle(text, "type", "#0000FF");
    ApplyStyle(text, "string", "#FF0000");
    ApplyStyle(text, "function", "#909090");
    ApplyStyle(text, "operator", "#999999");
    ApplyStyle(text, "number", "#959595");
    ApplyStyle(text, "attribute", "#b0b0b0");
}

void TFormTutorialWriting::ApplyStyle(QString& text, const char* styleName, const char* placeholder)
{
    const RSyntaxStyle* style = gTheme ? gTheme->FindSyntaxStyle(QLatin1String(styleName)) : nullptr;
    if (!style)
        return;
    const QColor colour = R_MakeQColor(style->fColor.fore, 255);
    text.replace(QLatin1String(placeholder), colour.name(QColor::HexRgb));
}

void TFormTutorialWriting::CopyText(const int* fragments, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += GetFragment(fragments[i]);
    const QByteArray bytes = R_HTMLToPlainText(html).toLatin1();
    RTutorialHost* host = TFormTutorial::GetHost();
    RFile* file = host ? host->FindFilePtr(fTemplatePath) : nullptr;
    TFormEdit* document = TFormEdit::GetFirstFileView(file);
    if (!document) {
        R_ShowError(QStringLiteral("Could not locate the file '") + fTemplatePath +
                    QStringLiteral("'. The text could not be inserted."));
        return;
    }
    const Rint64 scroll = document->GetScrollY();
    Rint64 body = 0;
    QString line;
    while (document->ReadLine(body, &line, kHeaderProbeBytes) == 0 && line.startsWith(QLatin1String("//")))
        ++body;
    // Both edits are one undo step, so that one Undo brings the old body back.
    const Rint64 start = document->LineToPos(body);
    bool edited = false;
    if (start >= 0 && start < file->GetSize())
        edited = file->DeleteBytes(start, file->GetSize() - start, 0) > 0;
    if (!bytes.isEmpty())
        edited = file->InsertBytes(file->GetSize(), bytes.size(),
                                   reinterpret_cast<const unsigned char*>(bytes.constData()), 0, 0) > 0 ||
                 edited;
    // Closing the group marks the file modified: a refused edit (a read-only file) must leave it as it was.
    if (edited)
        file->MarkUndoEndRecord(-1);
    document->SetScrollY(scroll);
}

void TFormTutorialWriting::ApplyTheme()
{
    FillText();
}

void TFormTutorialWriting::showEvent(QShowEvent*)
{
    // Placed by Setup: the dialog's own centring on its parent would undo that.
}

void TFormTutorialWriting::on_ButtonNext_clicked(bool)
{
    R_StepTutorialPage(WidgetStack, 1);
    UpdateButtons();
}

void TFormTutorialWriting::on_ButtonPrevious_clicked(bool)
{
    R_StepTutorialPage(WidgetStack, -1);
    UpdateButtons();
}

void TFormTutorialWriting::on_ButtonClose_clicked(bool)
{
    hide();
}

void TFormTutorialWriting::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("Introduction", nullptr);
}

void TFormTutorialWriting::on_LabelIntro_linkActivated(const QString&)
{
    hide();
    if (RTutorialHost* host = TFormTutorial::GetHost())
        host->ShowTutorial(0);
}

void TFormTutorialWriting::on_LabelColorsBottom_linkActivated(const QString& link)
{
    RHelp::ShowID(link == QLatin1String("List") ? "SetBackColor" : "TemplateVariables::Colors");
}

void TFormTutorialWriting::on_LabelConditionalBottom_linkActivated(const QString& link)
{
    const bool operators = link == QLatin1String("operators");
    RHelp::ShowTopic(operators ? "Expressions" : "ControlStatements", nullptr);
}

void TFormTutorialWriting::on_LabelEnd_linkActivated(const QString& link)
{
    const struct
    {
        const char* link;
        const char* topic;
    } topics[] = {{"Introduction", "IntroTempScripts"},
                  {"Bitfields", "Bitfields"},
                  {"Preprocessor", "Preprocessor"},
                  {"Optimizing", "ArraysDuplicates"},
                  {"Demand", "OnDemand"}};
    for (const auto& entry : topics) {
        if (link == QLatin1String(entry.link)) {
            RHelp::ShowTopic(entry.topic, nullptr);
            return;
        }
    }
    if (link == QLatin1String("Repository")) {
        if (RTutorialHost* host = TFormTutorial::GetHost())
            host->ShowTemplateRepository();
    }
}
