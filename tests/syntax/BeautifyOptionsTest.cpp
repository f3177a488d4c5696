#include "BeautifyFixture.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RSettingsStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// The option editor of the beautify dialog: option texts into the controls and back, validation, option files and
// the remembered settings' configuration block.

namespace {

class BeautifyOptions : public BeautifyFixture
{
protected:
    void SetUp() override
    {
        BeautifyFixture::SetUp();
        // The editor alone: no preview edits the document.
        TFormBeautify::fOptions.fShowPreview = 0;
        fDocument = OpenText("int x;\n");
    }
    void TearDown() override
    {
        RFileDialog::SetAnswer(nullptr);
        BeautifyFixture::TearDown();
    }

    // The text written back from the controls after loading one into a mode.
    QString RoundTrip(int mode, const QString& text)
    {
        fDialog->Setup(mode, fDocument);
        // From plain controls: loading sets only what the text names.
        fDialog->ComboBrace->setCurrentIndex(0);
        fDialog->ComboIndent->setCurrentIndex(0);
        fDialog->EditIndent->clear();
        fDialog->LoadOptions(text);
        return fDialog->GetCurrentOptions();
    }

    TFormEdit* fDocument = nullptr;
};

TEST_F(BeautifyOptions, DefaultTextsComeBackFromTheControlsInTableOrder)
{
    fDialog->Setup(0, fDocument);
    EXPECT_EQ(fDialog->GetCurrentOptions().toStdString(),
              "mode=c\nstyle=allman\nindent=spaces=4\nindent-switches\nindent-preproc-block\nindent-preproc-define\n"
              "pad-oper\npad-comma\npad-header\nalign-pointer=name\nalign-reference=name\nmax-code-length=100\n"
              "break-after-logical\n");
    EXPECT_EQ(fDialog->ListMode->currentItem()->text(), "C/C++");
    EXPECT_EQ(fDialog->GroupOptions->title(), "Advanced &Options (Artistic Style)");

    const std::pair<int, const char*> modes[] = {{5, "mode=json\nindent=spaces=2\n"},
                                                 {7, "mode=xml\nindent=spaces=2\n"}};
    for (const auto& [mode, text] : modes) {
        fDialog->SetMode(mode);
        EXPECT_EQ(fDialog->GetCurrentOptions().toStdString(), text);
        EXPECT_FALSE(fDialog->ComboBrace->isVisibleTo(fDialog.get()));
    }
    fDialog->SetMode(2);
    EXPECT_EQ(fDialog->GroupOptions->title(), "Advanced &Options (Tidy HTML)");
    EXPECT_TRUE(fDialog->GetCurrentOptions().startsWith("indent=yes\nindent-spaces=2\ndrop-empty-elements\n"));
}

TEST_F(BeautifyOptions, ObjectiveCDropsWhatTheTableDoesNotKnow)
{
    fDialog->Setup(6, fDocument);
    const std::vector<std::string> warnings = Take("warning");
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Unsupported beautify option 'unpad-return-type' found."),
              warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Unsupported beautify option 'unpad-param-type' found."),
              warnings.end());
    EXPECT_FALSE(fDialog->GetCurrentOptions().contains("unpad-return-type"));
    EXPECT_TRUE(fDialog->GetCurrentOptions().contains("pad-method-colon=after\n"));
    // Without the dialog the remembered text goes to the engine as it stands.
    EXPECT_TRUE(TFormBeautify::GetBeautifyOptions(6).contains("unpad-return-type\n"));
    EXPECT_EQ(TFormBeautify::GetBeautifyOptions(8), QString());
}

TEST_F(BeautifyOptions, LinesLoadIntoTheirControls)
{
    struct Case
    {
        const char* what;
        int mode;
        const char* text;
        const char* brace; // the brace entry shown, or null
        const char* indent;
        const char* indentWidth;
        const char* written; // a line the text written back holds, or one it must not hold after "!"
        const char* warning;
    };
    const Case cases[] = {
        {"k&r", 0, "style=k&r\n", "Kernighan & Ritchie", "Spaces", "", "style=kr\n", nullptr},
        {"empty style", 0, "style=\n", "No Change", "Spaces", "", "!style=", nullptr},
        {"unknown style", 0, "style=zigzag\n", "Allman", "Spaces", "", "style=allman\n",
         "Unsupported brace style 'zigzag' found."},
        {"long form", 0, "--pad-oper\n", "Allman", "Spaces", "", "pad-oper\n", nullptr},
        {"tabs of 8", 0, "indent=tab=8\n", "Allman", "Tabs", "8", "indent=tab=8\n", nullptr},
        {"force tabs", 3, "indent=force-tab\n", "Allman", "Force-Tabs", "", "indent=force-tab\n", nullptr},
        {"unknown indent", 0, "indent=wide=3\n", "Allman", "Spaces", "3", "indent=spaces=3\n",
         "Unsupported indent 'wide' found."},
        {"html auto", 2, "indent=auto\nindent-spaces=3\n", nullptr, "Auto", "3", "indent=auto\nindent-spaces=3\n",
         nullptr},
        {"crlf", 0, "style=java\r\npad-oper\r\nmax-code-length=120\r\n", "Java", "Spaces", "",
         "style=java\nindent=spaces\npad-oper\nmax-code-length=120\n", nullptr},
        {"choice", 0, "pad-paren=out\n", "Allman", "Spaces", "", "pad-paren=out\n", nullptr},
        {"unknown option", 5, "pad-oper\n", nullptr, "Spaces", "", "!pad-oper",
         "Unsupported beautify option 'pad-oper' found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Take("warning");
        const QString written = RoundTrip(c.mode, QString::fromUtf8(c.text));
        if (c.brace) {
            EXPECT_EQ(fDialog->ComboBrace->currentText(), c.brace);
        }
        EXPECT_EQ(fDialog->ComboIndent->currentText(), c.indent);
        EXPECT_EQ(fDialog->EditIndent->text(), c.indentWidth);
        if (c.written[0] == '!') {
            EXPECT_FALSE(written.contains(QString::fromUtf8(c.written + 1))) << written.toStdString();
        } else {
            EXPECT_TRUE(written.contains(QString::fromUtf8(c.written))) << written.toStdString();
        }
        const std::vector<std::string> warnings = Take("warning");
        if (c.warning) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
    EXPECT_TRUE(Checked(RBeautify::kLibAStyle, "pad-oper") == false);
    RoundTrip(0, "--pad-oper\n");
    EXPECT_TRUE(Checked(RBeautify::kLibAStyle, "pad-oper"));
}

TEST_F(BeautifyOptions, ValidationNamesTheFirstBadField)
{
    fDialog->Setup(0, fDocument);
    struct Case
    {
        const char* indent;
        bool valid;
    };
    const Case indents[] = {{"0", false}, {"x", false}, {"-1", false}, {"99999999999", false},
                            {"", true},   {"1", true},  {"8", true}};
    for (const Case& c : indents) {
        SCOPED_TRACE(c.indent);
        fDialog->EditIndent->setText(c.indent);
        EXPECT_EQ(fDialog->Validate(0), c.valid ? 1 : 0);
    }
    fDialog->EditIndent->setText("0");
    {
        BoxAnswerer boxes;
        EXPECT_EQ(fDialog->Validate(1), 0);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.value(0).contains("Enter a valid number of characters per indent."));
    }
    fDialog->EditIndent->setText("4");

    TBeautifyAdvancedOption* length = Option(RBeautify::kLibAStyle, "max-code-length");
    length->fEdit->setText("45");
    {
        BoxAnswerer boxes;
        EXPECT_EQ(fDialog->Validate(1), 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains("Enter a valid number for 'max-code-length' between 50 and 200."));
    }
    length->fEdit->setText("50");
    EXPECT_EQ(fDialog->Validate(0), 1);
    // An unticked option is not checked.
    Tick(RBeautify::kLibAStyle, "max-code-length", false);
    length->fEdit->setText("");
    EXPECT_EQ(fDialog->Validate(0), 1);
    Tick(RBeautify::kLibAStyle, "max-code-length", true);
    EXPECT_EQ(fDialog->Validate(0), 0);
}

TEST_F(BeautifyOptions, OptionFilesAreImportedExportedAndReset)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("mine.astylerc");
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# mine\r\nstyle=gnu\r\npad-oper\r\n");
    }
    fDialog->Setup(0, fDocument);
    QString answer = good;
    RFileDialog::Request asked;
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        asked = request;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    fDialog->on_ButtonImport_clicked();
    EXPECT_EQ(asked.caption, "Import Beautify Options");
    EXPECT_EQ(asked.filter, "Beautify Configuration File (*.astylerc *.ini);;All Files (*)");
    EXPECT_EQ(fDialog->ComboBrace->currentText(), "GNU");
    EXPECT_TRUE(Checked(RBeautify::kLibAStyle, "pad-oper"));
    EXPECT_FALSE(Checked(RBeautify::kLibAStyle, "indent-switches"));
    EXPECT_EQ(TFormBeautify::fOptions.fLastOptionsFile, good);

    const QString exported = folder.filePath("out.ini");
    answer = exported;
    fDialog->on_ButtonExport_clicked();
    EXPECT_EQ(asked.caption, "Export Beautify Options");
    EXPECT_EQ(asked.dir, good);
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), fDialog->GetCurrentOptions());

    // Unreadable and unwritable names: an error box each, the controls as they were.
    const QString before = fDialog->GetCurrentOptions();
    const std::pair<QString, const char*> failures[] = {
        {folder.filePath("missing.astylerc"), "Could not read from file '%1'."},
        {QStringLiteral("/proc/beautify/out.ini"), "Could not write to file '%1'."}};
    for (const auto& [name, message] : failures) {
        answer = name;
        BoxAnswerer boxes;
        if (QString(message).contains("read"))
            fDialog->on_ButtonImport_clicked();
        else
            fDialog->on_ButtonExport_clicked();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QString(message).arg(name))) << boxes.texts[0].toStdString();
        EXPECT_EQ(fDialog->GetCurrentOptions(), before);
    }
    answer.clear();
    fDialog->on_ButtonImport_clicked();
    EXPECT_EQ(fDialog->GetCurrentOptions(), before);

    {
        BoxAnswerer boxes({"&Cancel"});
        fDialog->on_ButtonReset_clicked();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], "Reset options for mode C/C++?");
    }
    EXPECT_EQ(fDialog->GetCurrentOptions(), before);
    {
        BoxAnswerer boxes({"&Reset"});
        fDialog->on_ButtonReset_clicked();
    }
    EXPECT_EQ(fDialog->ComboBrace->currentText(), "Allman");
    EXPECT_TRUE(Checked(RBeautify::kLibAStyle, "indent-switches"));
}

TEST_F(BeautifyOptions, ConfigurationBlockHoldsEightTexts)
{
    QTemporaryDir folder;
    const QByteArray path = folder.filePath("block").toLocal8Bit();
    TFormBeautifyOptions written;
    written.fWidth = 500;
    written.fHeight = 400;
    written.fSplitterWidths[0] = 120;
    written.fAdvancedExpanded = 1;
    written.fShowPreview = 0;
    written.fLastOptionsFile = "/x/y.ini";
    written.fModeOptions[3] = "style=gnu\n";
    written.fAskLargeFiles = 0;
    FILE* out = std::fopen(path.constData(), "wb");
    ASSERT_EQ(written.WriteOptions(out, RConfig::kVersion), 0);
    std::fclose(out);

    FILE* in = std::fopen(path.constData(), "rb");
    int values[6] = {};
    for (int& value : values)
        ASSERT_TRUE(R_ReadInt(&value, in));
    QString name;
    int count = 0;
    ASSERT_TRUE(R_ReadString(&name, in));
    ASSERT_TRUE(R_ReadInt(&count, in));
    EXPECT_EQ(count, 8);
    std::fclose(in);
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{500, 400, 120, -1, 1, 0}));

    TFormBeautifyOptions read;
    in = std::fopen(path.constData(), "rb");
    ASSERT_EQ(read.ReadOptions(in, RConfig::kVersion), 0);
    EXPECT_EQ(std::fgetc(in), EOF) << "the block read to its end";
    std::fclose(in);
    EXPECT_EQ(read.fWidth, 500);
    EXPECT_EQ(read.fLastOptionsFile, "/x/y.ini");
    EXPECT_EQ(read.fModeOptions[3], "style=gnu\n");
    EXPECT_EQ(read.fModeOptions[0], read.fDefaultOptions[0]);
    EXPECT_EQ(read.fAskLargeFiles, 1) << "not stored";

    TFormBeautifyOptions old;
    in = std::fopen(path.constData(), "rb");
    EXPECT_EQ(old.ReadOptions(in, 16999), 0);
    EXPECT_EQ(std::ftell(in), 0) << "older files hold no block";
    std::fclose(in);
    EXPECT_EQ(old.fWidth, 0);
}

} // namespace
