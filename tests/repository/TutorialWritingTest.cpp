// The writing-templates tutorial: its start links the data file and the template, every code box shows its lesson
// in the theme's syntax colours, and each button replaces the template's body below its "//" header with the
// lesson's code as one undoable, unsaved edit; a closed or read-only template and odd headers are handled.

#include "TutorialFixture.h"

#include <QTextBrowser>
#include <QToolButton>

namespace {

const QByteArray kHeader = "//---\n// File: Tutorial.bt\n//---\n";

// The Conditional page's code, as the lesson's worked example gives it line by line.
const QByteArray kConditional = "LittleEndian();\n"
                                "\n"
                                "struct HEADER {\n"
                                "    int fileID <format=hex>;\n"
                                "    float version;\n"
                                "    int blockOffset[4];\n"
                                "    string description;\n"
                                "    if( version > 3.0 )\n"
                                "        int extraData;\n"
                                "} headerInfo <style=sHeading1>;\n";

class TutorialWriting : public TutorialFixture
{
protected:
    void SetUp() override
    {
        TutorialFixture::SetUp();
        gTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 1);
    }

    TFormTutorialWriting* Window()
    {
        if (!FormTutorialWriting)
            FormTutorialWriting = new TFormTutorialWriting(nullptr, kFlags);
        return FormTutorialWriting;
    }
    // The tutorial started over a template copy that holds bytes (none: the shipped header).
    TFormTutorialWriting* Started(const QByteArray& templateBytes = QByteArray())
    {
        if (!templateBytes.isNull()) {
            QDir().mkpath(TutorialDir());
            EXPECT_TRUE(WriteAll(Copy("Tutorial.bt"), templateBytes));
        }
        TFormTutorialWriting* window = Window();
        EXPECT_EQ(window->Setup(QRect(0, 0, 400, 400)), 0) << Boxes().join('\n').toStdString();
        return window;
    }
    TFormEdit* Template()
    {
        return fHost.open.count(Copy("Tutorial.bt")) ? fHost.open.at(Copy("Tutorial.bt")) : nullptr;
    }
    QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

} // namespace

TEST_F(TutorialWriting, StartOpensBothSamplesAndLinksThem)
{
    TFormTutorialWriting* window = Window();
    window->WidgetStack->setCurrentIndex(9);
    ASSERT_EQ(window->Setup(QRect(0, 0, 400, 400)), 0);
    EXPECT_EQ(window->GetDataFilePath(), Copy("Tutorial.dat"));
    EXPECT_EQ(window->GetTemplatePath(), Copy("Tutorial.bt"));
    EXPECT_EQ(ReadAll(Copy("Tutorial.dat")), ReadAll(SampleDir() + QStringLiteral("Tutorial.dat")));
    TFormEdit* data = fHost.open.at(Copy("Tutorial.dat"));
    TFormEdit* templ = Template();
    ASSERT_TRUE(templ);
    EXPECT_EQ(data->GetActiveTemplate(), Copy("Tutorial.bt"));
    EXPECT_EQ(templ->GetFileTargetName(), Copy("Tutorial.dat"));
    EXPECT_EQ(window->WidgetStack->currentIndex(), 0);
    // The shipped template is a header of "//" lines only.
    const QByteArray shipped = ReadAll(Copy("Tutorial.bt"));
    ASSERT_FALSE(shipped.isEmpty());
    for (const QByteArray& line : shipped.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.startsWith("//")) << line.toStdString();
    EXPECT_TRUE(shipped.endsWith('\n'));
}

TEST_F(TutorialWriting, AFailedTemplateLeavesTheDataFileOpenAndReturnsTheCode)
{
    const QString samples = Path(QStringLiteral("samples"));
    ASSERT_TRUE(QDir().mkpath(samples));
    ASSERT_TRUE(QFile::copy(SampleDir() + QStringLiteral("Tutorial.dat"), samples + QStringLiteral("/Tutorial.dat")));
    TFormTutorial::SetSampleDir(samples);
    EXPECT_EQ(Window()->Setup(QRect(0, 0, 400, 400)), -2);
    EXPECT_EQ(fHost.open.count(Copy("Tutorial.dat")), 1u);
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(TutorialWriting, TheConditionalButtonWritesTheWorkedExampleAsOneUndoableEdit)
{
    TFormTutorialWriting* window = Started(kHeader + "int old;\nfloat older;\n");
    TFormEdit* templ = Template();
    window->ButtonConditional->click();
    EXPECT_EQ(Bytes(templ), kHeader + kConditional);
    EXPECT_TRUE(templ->GetFile()->IsModified());
    // Nothing saved.
    EXPECT_EQ(ReadAll(Copy("Tutorial.bt")), kHeader + "int old;\nfloat older;\n");
    ASSERT_EQ(templ->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(templ), kHeader + "int old;\nfloat older;\n");
}

TEST_F(TutorialWriting, EachButtonReplacesTheBodyBelowTheHeader)
{
    const struct
    {
        const char* name;
        QByteArray before;
        std::vector<QToolButton * TFormTutorialWriting::*> buttons;
        QByteArray after;
    } cases[] = {
        {"Simple on a three-line header", kHeader, {&TFormTutorialWriting::ButtonSimple}, kHeader + "int fileID;\n"},
        {"Custom then Simple",
         kHeader,
         {&TFormTutorialWriting::ButtonCustom, &TFormTutorialWriting::ButtonSimple},
         kHeader + "int fileID;\n"},
        {"Format in place of the plain ID",
         kHeader,
         {&TFormTutorialWriting::ButtonFormat},
         kHeader + "int fileID <format=hex>;\nfloat version;\nint blockOffset[4];\nstring description;\n"},
        {"a header line that starts with a blank ends the header",
         "// one\n // two\n// three\n",
         {&TFormTutorialWriting::ButtonSimple},
         "// one\nint fileID;\n"},
        {"an empty line ends the header",
         "// one\n\n// two\n",
         {&TFormTutorialWriting::ButtonSimple2},
         "// one\nint fileID;\nfloat version;\n"},
        {"no header at all",
         "int x;\n",
         {&TFormTutorialWriting::ButtonStruct},
         "struct HEADER {\n    int fileID <format=hex>;\n    float version;\n    int blockOffset[4];\n"
         "    string description;\n} headerInfo;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Copy("Tutorial.bt"));
        fHost.open.erase(Copy("Tutorial.bt"));
        TFormTutorialWriting* window = Started(c.before);
        for (QToolButton* TFormTutorialWriting::*button : c.buttons)
            (window->*button)->click();
        EXPECT_EQ(Bytes(Template()), c.after);
    }
}

TEST_F(TutorialWriting, TheCustomLessonWritesTheWholeTemplateInLatin1)
{
    TFormTutorialWriting* window = Started(kHeader);
    window->ButtonCustom->click();
    const QByteArray body = Bytes(Template()).mid(kHeader.size());
    EXPECT_TRUE(body.startsWith(kConditional + "\n// Pre-reading data using ReadInt\n")) << body.toStdString();
    EXPECT_TRUE(body.endsWith("    DATABLOCK data <read=ReadDataBlock>;\n}\nFSeek( pos );  // restore read position\n\n"
                              "// Custom read function\nstring ReadDataBlock( DATABLOCK &d )\n{\n    string str;\n"
                              "    SPrintf( str, \"ID = '%d'\", d.dataID );\n    return str;\n}\n"))
        << body.toStdString();
    EXPECT_FALSE(body.contains('<') && body.contains("<font")) << "markup left in the text";
}

TEST_F(TutorialWriting, AHexLayoutTemplateHasNoHeaderAndIsReplacedWhole)
{
    TFormTutorialWriting* window = Started(kHeader);
    // Opened again in the hex layout: no line index.
    fHost.open[Copy("Tutorial.bt")] = OpenPath(Copy("Tutorial.bt"), 0);
    window->ButtonSimple->click();
    EXPECT_EQ(Bytes(Template()), QByteArray("int fileID;\n"));
}

TEST_F(TutorialWriting, AClosedTemplateShowsTheErrorAndAReadOnlyOneKeepsItsBytes)
{
    TFormTutorialWriting* window = Started(kHeader);
    fHost.open.erase(Copy("Tutorial.bt"));
    window->ButtonSimple->click();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Error: Could not locate the file '") + Copy("Tutorial.bt") +
                                   QStringLiteral("'. The text could not be inserted.")});

    fReadOnly = QStringLiteral("Tutorial.bt");
    fHost.open.erase(Copy("Tutorial.bt"));
    QByteArray many = kHeader;
    for (int i = 0; i < 400; ++i)
        many += "int line" + QByteArray::number(i) + ";\n";
    window = Started(many);
    TFormEdit* templ = Template();
    templ->SetScrollY(120);
    const Rint64 scroll = templ->GetScrollY();
    window->ButtonOrder->click();
    EXPECT_EQ(Bytes(templ), many);
    EXPECT_FALSE(templ->GetFile()->IsModified());
    EXPECT_EQ(templ->GetScrollY(), scroll);
}

TEST_F(TutorialWriting, ALongFirstLineIsReadOnlyAsFarAsItsFirstBytes)
{
    QByteArray huge(1 << 20, 'x');
    huge += "\nint rest;\n";
    TFormTutorialWriting* window = Started(huge);
    window->ButtonSimple->click();
    EXPECT_EQ(Bytes(Template()), QByteArray("int fileID;\n"));
    ASSERT_EQ(Template()->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(Template()), huge);
}

TEST_F(TutorialWriting, CodeBoxesShowTheThemesColoursInPlaceOfThePlaceholders)
{
    TFormTutorialWriting* window = Started(kHeader);
    const char* const placeholders[] = {"#808080", "#008000", "#0000FF", "#FF0000",
                                        "#909090", "#999999", "#959595", "#b0b0b0"};
    // Every fragment loses its placeholders to the theme's colours (unless a colour written equals one).
    QStringList written;
    for (const char* style : {"comment", "keyword", "type", "string", "function", "operator", "number", "attribute"})
        written << R_MakeQColor(gTheme->FindSyntaxStyle(QLatin1String(style))->fColor.fore).name();
    for (int i = 0; i < TFormTutorialWriting::kNumFragments; ++i) {
        QString text = TFormTutorialWriting::GetFragment(i);
        TFormTutorialWriting::ApplyStyles(text);
        for (const char* placeholder : placeholders)
            if (!written.contains(QLatin1String(placeholder))) {
                EXPECT_FALSE(text.contains(QLatin1String(placeholder))) << i << " " << placeholder;
            }
    }
    const QString type = R_MakeQColor(gTheme->FindSyntaxStyle(QStringLiteral("type"))->fColor.fore).name();
    EXPECT_TRUE(window->TextSimple->toHtml().contains(type, Qt::CaseInsensitive));
    EXPECT_TRUE(window->TextSimple->toPlainText().startsWith(QLatin1String("int fileID;")));
    // The pre element keeps every line and blank; the box drops only the final line break.
    QString order = R_HTMLToPlainText(TFormTutorialWriting::GetFragment(16) + TFormTutorialWriting::GetFragment(17));
    order.chop(1);
    EXPECT_EQ(window->TextOrder->toPlainText().toStdString(), order.toStdString());

    // A theme change recolours them at once.
    gTheme->ChangeTheme(QStringLiteral("Starry Sky"), 1, 1);
    const QString darkType = R_MakeQColor(gTheme->FindSyntaxStyle(QStringLiteral("type"))->fColor.fore).name();
    ASSERT_NE(darkType, type);
    window->ApplyTheme();
    EXPECT_TRUE(window->TextSimple->toHtml().contains(darkType, Qt::CaseInsensitive));
}

TEST_F(TutorialWriting, AMissingStyleKeepsItsPlaceholderAndAWrittenColourCanBeReplacedAgain)
{
    gTheme->DeleteSyntaxStyle(QStringLiteral("string"));
    RSyntaxStyle* comment = gTheme->FindSyntaxStyle(QStringLiteral("comment"));
    ASSERT_TRUE(comment);
    // The comment colour written is the function placeholder, which the later step replaces.
    comment->fColor.fore = R_MakeRColor(QColor(0x90, 0x90, 0x90));
    const QString function = R_MakeQColor(gTheme->FindSyntaxStyle(QStringLiteral("function"))->fColor.fore).name();
    QString text = TFormTutorialWriting::GetFragment(18);
    TFormTutorialWriting::ApplyStyles(text);
    EXPECT_TRUE(text.contains(QLatin1String("<font color=\"#FF0000\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<font color=\"%1\">// Custom read function</font>").arg(function)))
        << text.toStdString();
}

TEST_F(TutorialWriting, LinksShowTheirTopicsAndIdentifiers)
{
    HelpViewer help;
    TFormTutorialWriting* window = Window();
    const struct
    {
        QLabel* label;
        const char* link;
        QString command;
    } links[] = {
        {window->LabelSimple2Bottom, "data", HelpViewer::Topic("DataTypes")},
        {window->LabelFormatBottom, "Declaring", HelpViewer::Topic("TemplateVariables")},
        {window->LabelStructBottom, "Structs", HelpViewer::Topic("Structs")},
        {window->LabelColorsBottom, "List", QStringLiteral("activateIdentifier ZyqEditor::SetBackColor")},
        {window->LabelColorsBottom, "More", QStringLiteral("activateIdentifier ZyqEditor::TemplateVariables::Colors")},
        {window->LabelStylesBottom, "Styles",
         QStringLiteral("activateIdentifier ZyqEditor::TemplateVariables::Styles")},
        {window->LabelEndianBottom, "Conditional",
         QStringLiteral("activateIdentifier ZyqEditor::TemplateVariables::Endian")},
        {window->LabelConditionalBottom, "operators", HelpViewer::Topic("Expressions")},
        {window->LabelConditionalBottom, "Conditional", HelpViewer::Topic("ControlStatements")},
        {window->LabelPrereadBottom, "Conditional", QStringLiteral("activateIdentifier ZyqEditor::ReadByte")},
        {window->LabelDuplicateBottom, "More", HelpViewer::Topic("ArraysDuplicates")},
        {window->LabelOrderBottom, "for", HelpViewer::Topic("ControlStatements")},
        {window->LabelCustomBottom, "More", HelpViewer::Topic("CustomVariables")},
        {window->LabelEnd, "Introduction", HelpViewer::Topic("IntroTempScripts")},
        {window->LabelEnd, "Bitfields", HelpViewer::Topic("Bitfields")},
        {window->LabelEnd, "Preprocessor", HelpViewer::Topic("Preprocessor")},
        {window->LabelEnd, "Optimizing", HelpViewer::Topic("ArraysDuplicates")},
        {window->LabelEnd, "Demand", HelpViewer::Topic("OnDemand")},
        {window->LabelEnd, "demand", QString()},
    };
    QStringList expected;
    for (const auto& link : links) {
        emit link.label->linkActivated(QLatin1String(link.link));
        if (!link.command.isEmpty())
            expected << link.command;
    }
    window->ActionHelp->trigger();
    expected << HelpViewer::Topic("Introduction");
    EXPECT_EQ(help.Commands(int(expected.size())), expected);
    EXPECT_TRUE(fHost.calls.isEmpty());

    window->show();
    emit window->LabelEnd->linkActivated(QStringLiteral("Repository"));
    EXPECT_TRUE(window->isVisible());
    emit window->LabelIntro->linkActivated(QStringLiteral("TutorialIntro"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(fHost.calls, (QStringList{QStringLiteral("ShowTemplateRepository"), QStringLiteral("ShowTutorial 0")}));
}

TEST_F(TutorialWriting, AHundredMegabyteTemplateLosesOnlyItsBodyAndOneUndoBringsItBack)
{
    QByteArray big = kHeader;
    const QByteArray line(99, 'a');
    while (big.size() < 100 * 1024 * 1024)
        big += line + '\n';
    TFormTutorialWriting* window = Started(big);
    TFormEdit* templ = Template();
    ASSERT_EQ(templ->GetFile()->GetSize(), big.size());
    window->ButtonSimple->click();
    EXPECT_EQ(Bytes(templ), kHeader + "int fileID;\n");
    ASSERT_EQ(templ->GetFile()->Undo(), 1);
    EXPECT_EQ(templ->GetFile()->GetSize(), big.size());
    EXPECT_TRUE(Bytes(templ) == big);
    // Nothing was written to the disk.
    EXPECT_EQ(QFileInfo(Copy("Tutorial.bt")).size(), big.size());
}
