// The Tools menu's calculator, base converter and character set conversion in the main window: the calculator
// document with its keypad and real runs, the base converter window and its menu check, and ConvertFile bringing
// the display in line with the converted bytes.

#include "ExecuteFixture.h"
#include "FormBaseConverter.h"
#include "FormConverter.h"
#include "RCalculator.h"
#include "RCalculatorKeypad.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RColorPickerPopup.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RSmallTools.h"
#include "RUndoStack.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kSetAnsi = 1;
constexpr int kSetUtf8 = 20;

QByteArray Bytes(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

} // namespace

class SmallToolsFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        R_InstallSmallTools();
    }

    void TearDown() override
    {
        delete FormBaseConverter;
        delete FormConverter;
        TFormBaseConverter::fVisible = 0;
        TFormBaseConverter::fGeometry = QRect();
        ExecuteFixture::TearDown();
        RCalculatorKeypad::SetFactory(nullptr);
        RColorPickerPopup::SetFactory(nullptr);
    }

    TFormEdit* OpenAs(const QString& name, const QByteArray& bytes, const QString& profile)
    {
        TFormEdit* window = Open(name, bytes);
        if (!window)
            return nullptr;
        EXPECT_EQ(fWindow->MainDocumentNew()->ChangeFileInterface(window, profile, 0, 0), 0);
        // The text profile guesses the set from the bytes; these documents are ANSI.
        fWindow->MainDocumentNew()->SetEditorInterface(window, window->GetInterface(), -1, -1, -1, kSetAnsi, -1);
        EXPECT_EQ(window->GetCharSetID(), kSetAnsi);
        return window;
    }

    static RCharSet* Set(int id) { return gCharSetList->FindCharSetByID(id); }
    static QString ProfileName(TFormEdit* window)
    {
        return window->GetInterface() ? window->GetInterface()->fName : QString();
    }
};

using CalcDocumentCommand = SmallToolsFixture;
using BaseConverterCommand = SmallToolsFixture;
using ConvertFileCommand = SmallToolsFixture;

TEST_F(CalcDocumentCommand, CreatesTheCalculatorRunsItsKeypadAndCopiesTheResult)
{
    fWindow->ActionToolsCalculator->trigger();
    TFormEdit* calculator = gEdit;
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->IsCalculator());
    EXPECT_EQ(calculator->GetFilename(), QStringLiteral("Calculator"));
    auto* keypad = qobject_cast<RCalculator*>(calculator->GetCalculatorKeypad());
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->ButtonRun->text(), QStringLiteral("Run (F8)"));

    for (QToolButton* button : {keypad->Button7, keypad->ButtonPlus, keypad->Button2, keypad->ButtonEqual})
        button->click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Bytes(calculator->GetFile()), QByteArray("7+2\n<<< Result = 9 [9h]\n"));
    keypad->ButtonCopy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("9"));

    // The command again runs the active calculator; the old result goes first.
    fWindow->ActionToolsCalculator->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Bytes(calculator->GetFile()), QByteArray("7+2\n<<< Result = 9 [9h]\n"));
}

TEST_F(CalcDocumentCommand, OnAnotherDocumentSwitchesToTheOpenCalculator)
{
    fWindow->ActionToolsCalculator->trigger();
    TFormEdit* calculator = gEdit;
    ASSERT_NE(calculator, nullptr);
    TFormEdit* other = Open(QStringLiteral("a.bin"), Counting(16));
    ASSERT_EQ(gEdit, other);
    fWindow->ActionToolsCalculator->trigger();
    EXPECT_EQ(gEdit, calculator);
    int calculators = 0;
    for (TFormEdit* edit : gEditList)
        calculators += edit->IsCalculator() ? 1 : 0;
    EXPECT_EQ(calculators, 1);
}

TEST_F(CalcDocumentCommand, CommandsAreEnabledAsTheActiveDocumentAllows)
{
    fWindow->UpdateMenus(0);
    EXPECT_TRUE(fWindow->ActionToolsCalculator->isEnabled());
    EXPECT_TRUE(fWindow->ActionToolsBaseConverter->isEnabled());
    EXPECT_FALSE(fWindow->ActionToolsConvert->isEnabled());
    fWindow->on_ActionToolsConvert_triggered();
    EXPECT_EQ(FormConverter, nullptr);
    Open(QStringLiteral("a.bin"), Counting(16));
    EXPECT_TRUE(fWindow->ActionToolsConvert->isEnabled());
    EXPECT_TRUE(fWindow->ActionToolsCalculator->isEnabled());
}

TEST_F(BaseConverterCommand, ShowsAndHidesWithTheCheckAndComesBackAtStartUp)
{
    fWindow->ActionToolsBaseConverter->trigger();
    ASSERT_NE(FormBaseConverter, nullptr);
    EXPECT_TRUE(FormBaseConverter->isVisible());
    EXPECT_TRUE(fWindow->ActionToolsBaseConverter->isChecked());
    EXPECT_EQ(FormBaseConverter->windowTitle(), QStringLiteral("Base Converter"));

    // "&Close" hides it and the menu follows.
    for (QAbstractButton* button : FormBaseConverter->ButtonBox->buttons())
        if (button->text() == QStringLiteral("&Close"))
            button->click();
    EXPECT_FALSE(FormBaseConverter->isVisible());
    EXPECT_FALSE(fWindow->ActionToolsBaseConverter->isChecked());

    fWindow->ActionToolsBaseConverter->trigger();
    ASSERT_TRUE(FormBaseConverter->isVisible());
    FILE* file = tmpfile();
    ASSERT_EQ(TFormBaseConverter::WriteOptions(file, RConfig::kVersion), 0);
    delete FormBaseConverter;
    TFormBaseConverter::fVisible = 0;
    rewind(file);
    ASSERT_EQ(TFormBaseConverter::ReadOptions(file, RConfig::kVersion), 0);
    fclose(file);
    fWindow->ToolsCommands()->ShowBaseConverterAtStart();
    ASSERT_NE(FormBaseConverter, nullptr);
    EXPECT_TRUE(FormBaseConverter->isVisible());
    EXPECT_TRUE(fWindow->ActionToolsBaseConverter->isChecked());
}

TEST_F(ConvertFileCommand, WholeTextDocumentToUtf8SwitchesTheProfileAndUndoRestoresTheBytes)
{
    const QByteArray original = "caf\xE9\n";
    TFormEdit* window = OpenAs(QStringLiteral("a.txt"), original, QStringLiteral("&Text"));
    ASSERT_NE(window, nullptr);
    const int result = fWindow->ToolsCommands()->ConvertFile(window, 0, window->GetDataSize(), Set(kSetAnsi), 0,
                                                             Set(kSetUtf8), 0, 0, 32, 0);
    EXPECT_GT(result, 0);
    EXPECT_EQ(Bytes(window->GetFile()), QByteArray("caf\xC3\xA9\n"));
    EXPECT_EQ(ProfileName(window), QStringLiteral("UTF-&8"));
    EXPECT_EQ(window->GetCharSetID(), kSetUtf8);
    EXPECT_EQ(gConfig->FindCharSetByID(kSetUtf8)->fRecent, 1);
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Convert"));
    fWindow->ActionEditUndo->trigger();
    EXPECT_EQ(Bytes(window->GetFile()), original);
}

TEST_F(ConvertFileCommand, CustomProfileStaysAndTakesTheSetAsItsOwn)
{
    auto* custom = gConfig->FindInterface(QStringLiteral("&Text"))->Copy();
    custom->fName = QStringLiteral("&Mine");
    custom->fID = 901;
    gConfig->fInterfaces.Add(custom);
    TFormEdit* window = OpenAs(QStringLiteral("a.txt"), "abc\n", QStringLiteral("&Mine"));
    ASSERT_NE(window, nullptr);
    EXPECT_GT(fWindow->ToolsCommands()->ConvertFile(window, 0, window->GetDataSize(), Set(kSetAnsi), 0, Set(kSetUtf8),
                                                    0, 0, 32, 0),
              0);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Mine"));
    EXPECT_EQ(window->GetCharSetID(), kSetUtf8);
}

TEST_F(ConvertFileCommand, PartOfADocumentKeepsSetByteOrderAndProfile)
{
    TFormEdit* window = OpenAs(QStringLiteral("a.txt"), "caf\xE9 caf\xE9\n", QStringLiteral("&Text"));
    ASSERT_NE(window, nullptr);
    const int endian = window->GetEndian();
    EXPECT_GT(fWindow->ToolsCommands()->ConvertFile(window, 0, 4, Set(kSetAnsi), 0, Set(kSetUtf8), 0, 0, 32, 0), 0);
    EXPECT_EQ(Bytes(window->GetFile()), QByteArray("caf\xC3\xA9 caf\xE9\n"));
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Text"));
    EXPECT_EQ(window->GetCharSetID(), kSetAnsi);
    EXPECT_EQ(window->GetEndian(), endian);
}

TEST_F(ConvertFileCommand, LinefeedKindBecomesTheDefaultOnlyWithoutLinefeeds)
{
    const struct
    {
        QByteArray bytes;
        QByteArray after;
        int preferred; // -1: unchanged
    } cases[] = {{"abc", "abc", 2}, {"a\nb\n", "a\r\nb\r\n", -1}};
    for (const auto& c : cases) {
        TFormEdit* window = OpenAs(QStringLiteral("lf%1.txt").arg(c.bytes.size()), c.bytes, QStringLiteral("&Text"));
        ASSERT_NE(window, nullptr);
        RLinefeeds* linefeeds = window->CreateLinefeeds();
        ASSERT_NE(linefeeds, nullptr);
        const int before = linefeeds->GetPreferredType();
        EXPECT_GE(fWindow->ToolsCommands()->ConvertFile(window, 0, window->GetDataSize(), Set(kSetAnsi), 0,
                                                        Set(kSetAnsi), 0, 2, 32, -1),
                  0);
        EXPECT_EQ(Bytes(window->GetFile()), c.after);
        EXPECT_EQ(window->GetLinefeeds()->GetPreferredType(), c.preferred == -1 ? before : c.preferred);
    }
}

TEST_F(ConvertFileCommand, NothingConvertedLeavesTheRecentListAndARefusalTheDisplay)
{
    TFormEdit* window = OpenAs(QStringLiteral("a.txt"), "abc\n", QStringLiteral("&Text"));
    ASSERT_NE(window, nullptr);
    const int recent = Set(kSetUtf8)->fRecent;
    EXPECT_EQ(fWindow->ToolsCommands()->ConvertFile(window, 0, 0, Set(kSetAnsi), 0, Set(kSetUtf8), 0, 0, 32, 0), 0);
    EXPECT_EQ(Set(kSetUtf8)->fRecent, recent);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Text"));
}

TEST_F(ConvertFileCommand, DialogConvertsTheWholeFileAndTheDisplayFollows)
{
    TFormEdit* window = OpenAs(QStringLiteral("a.txt"), "caf\xE9\n", QStringLiteral("&Text"));
    ASSERT_NE(window, nullptr);
    QTimer::singleShot(0, [] {
        ASSERT_NE(FormConverter, nullptr);
        EXPECT_EQ(FormConverter->windowTitle(), QStringLiteral("Convert"));
        const QList<QListWidgetItem*> items =
            FormConverter->ListTargetCharSet->findItems(QStringLiteral("UTF-8"), Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty());
        FormConverter->ListTargetCharSet->setCurrentItem(items.last());
        FormConverter->ButtonOK->click();
    });
    fWindow->ActionToolsConvert->trigger();
    EXPECT_EQ(Bytes(window->GetFile()), QByteArray("caf\xC3\xA9\n"));
    EXPECT_EQ(ProfileName(window), QStringLiteral("UTF-&8"));
}
