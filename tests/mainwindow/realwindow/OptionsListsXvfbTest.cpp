// The Programs and Highlights pages in the program itself on a virtual X server. Tools > Options: page Programs,
// "&New", a name, a wrapper script with a blank in its path, "-l " and Insert > "&File Name (%f)", OK; the Tools
// menu entry's shortcut then runs the wrapper on the open file, which writes what wc -l printed. View > Highlighting
// > "&Edit Highlights...": "&New" with ranges "0x41", Cancel, then again with OK; the rule's shortcut switches it on
// and the A bytes' hex cells, found at the twin's editor cells, take the highlight colour only after OK. The Tab
// presses that lead from field to field come from a dialog built in this process over the same configuration.

#include "FormOptions.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RMainGlobals.h"
#include "RTheme.h"

#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>

namespace {

using namespace realwindow;
using GrabProbe::Background;

QRgb Rgb(RColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The keys the test gives the new program's and the new rule's menu entries (list kinds 0 and 1); xdotool presses
// them as ctrl+alt+shift+F7 and F8.
const QKeySequence kProgramKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F7);
const QKeySequence kRuleKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F8);

class OptionsListsXvfb : public OptionsProgramUnderX
{
protected:
    // The configuration the program reads, with the keys of the entries to come; and the Tab presses between the
    // dialog's fields, as its focus chain runs over that configuration.
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        ASSERT_NE(gTheme, nullptr);
        gTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
        // A new rule uses the default highlight colour of the hex view.
        fRuleBack = Rgb(RHighlight().GetSolidColor(0).back) & 0xFFFFFF;
        for (const auto& [name, kind, key] :
             {std::tuple{"Count Lines", 0, kProgramKey}, std::tuple{"Highlight1", 1, kRuleKey}}) {
            auto* hotkey = new RHotkey;
            hotkey->name = QLatin1String(name);
            hotkey->type = kind;
            hotkey->keys = key.toString(QKeySequence::NativeText);
            gConfig->fHotkeys.Add(hotkey);
        }
        gConfig->Write();
        MeasureTabs();
    }

    void MeasureTabs()
    {
        const std::unique_ptr<TFormOptions> measured = MeasuringDialog();
        TFormOptions& dialog = *measured;
        fOkPlace = OkPlace(dialog);
        const auto tabs = [&](QWidget* from, QWidget* to) { return TabsBetween(&dialog, from, to); };
        fToGroups = tabs(dialog.ButtonOK, dialog.ListGroups);
        dialog.ShowGroup(TFormOptions::kPagePrograms);
        fToProgramNew = tabs(dialog.ListGroups, dialog.ButtonExternalNew);
        fToName = tabs(dialog.ButtonExternalNew, dialog.EditExternalName);
        fToProgram = tabs(dialog.EditExternalName, dialog.EditExternalProgram);
        fToArguments = tabs(dialog.EditExternalProgram, dialog.EditExternalArguments);
        fToInsert = tabs(dialog.EditExternalArguments, dialog.ButtonExternalInsert);
        dialog.ShowGroup(TFormOptions::kPageHighlights);
        fToRuleNew = tabs(dialog.ButtonOK, dialog.ButtonHighlightNew);
        fToRanges = tabs(dialog.ButtonHighlightNew, dialog.EditHighlightRanges);
        dialog.hide();
        for (int count :
             {fToGroups, fToProgramNew, fToName, fToProgram, fToArguments, fToInsert, fToRuleNew, fToRanges})
            ASSERT_GT(count, 0);
    }

    void Tabs(int count)
    {
        if (count > 0)
            Keys(fDisplay, QStringList(count, QStringLiteral("Tab")));
    }

    // Opens the options dialog by a menu's keys (the menu's popup is no dialog) and waits until the program took
    // the keyboard in (its OK shows the focus): Tab presses sent before are lost.
    QString OpenOptions(const QStringList& keys)
    {
        Focus(fDisplay);
        const QString dialog = NewWindowAfterMenu(fDisplay, keys);
        if (dialog.isEmpty() || !WaitForOkFocus(dialog, fOkPlace, QStringLiteral("options-lists-opened.png")))
            return QString();
        return dialog;
    }

    bool Closed(const QString& dialog) { return WindowGone(fDisplay, dialog); }

    // The new rule: New, the ranges, then the closing key (Return for OK, Escape for Cancel).
    void AddRule(const QString& closeKey)
    {
        const QString dialog = OpenOptions({QStringLiteral("alt+v"), QStringLiteral("h"), QStringLiteral("e")});
        ASSERT_FALSE(dialog.isEmpty()) << "View > Highlighting > Edit Highlights showed no dialog";
        Tabs(fToRuleNew);
        Keys(fDisplay, {QStringLiteral("space")});
        Tabs(fToRanges);
        Keys(fDisplay, {QStringLiteral("ctrl+a")});
        TypeText(fDisplay, QStringLiteral("0x41"));
        Keys(fDisplay, {closeKey});
        ASSERT_TRUE(Closed(dialog));
    }

    QRect fOkPlace; // the OK button in the dialog
    QRgb fRuleBack = 0;
    int fToGroups = -1;
    int fToProgramNew = -1;
    int fToName = -1;
    int fToProgram = -1;
    int fToArguments = -1;
    int fToInsert = -1;
    int fToRuleNew = -1;
    int fToRanges = -1;
};

} // namespace

TEST_F(OptionsListsXvfb, ProgramsRunFromTheToolsMenuAndRulesColourAfterOkOnly)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    const QByteArray bytes = QByteArray("ABC\n").repeated(8);
    // The program the entry runs: a path with a blank, started without a shell, writing what wc printed.
    const QString wrapper = Work(QStringLiteral("count lines.sh"));
    {
        QFile script(wrapper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n/usr/bin/wc \"$@\" > \"$(dirname \"$0\")/wc.out.part\"\n"
                     "mv \"$(dirname \"$0\")/wc.out.part\" \"$(dirname \"$0\")/wc.out\"\n");
        script.close();
        ASSERT_TRUE(
            QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("abc.bin"), bytes);
    ASSERT_FALSE(HasFatalFailure());
    const REditZyq* editor = gEdit->GetMainEditor();
    const auto hexCell = [&](int byte) { return twin.HexCell(editor, byte); };
    // The cursor and its row's tint leave row 0.
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("Down")});

    // The Programs page: a new entry filled in by keys, the file-name code from the Insert menu, OK.
    QString dialog = OpenOptions({QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    Tabs(fToGroups);
    Keys(fDisplay, QStringList(TFormOptions::kPagePrograms, QStringLiteral("Down")));
    Tabs(fToProgramNew);
    Keys(fDisplay, {QStringLiteral("space")});
    EXPECT_FALSE(Grab(QStringLiteral("options-lists-program-new.png")).isNull());
    Tabs(fToName);
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    TypeText(fDisplay, QStringLiteral("Count Lines"));
    Tabs(fToProgram);
    TypeText(fDisplay, wrapper);
    Tabs(fToArguments);
    TypeText(fDisplay, QStringLiteral("-l "));
    Tabs(fToInsert);
    const QStringList beforeMenu = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("space")});
    ASSERT_FALSE(NewWindowSince(fDisplay, beforeMenu).isEmpty()) << "Insert showed no menu";
    Keys(fDisplay, {QStringLiteral("f")});
    EXPECT_FALSE(Grab(QStringLiteral("options-lists-program-filled.png")).isNull());
    // The code went in at the cursor and the focus stayed in the field: Return there is OK.
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(Closed(dialog)) << "OK did not close the dialog";

    // The Tools menu's new entry, by its key, runs the wrapper on the open file.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+shift+F7")});
    const QString out = Work(QStringLiteral("wc.out"));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(out); }, kStepMs)) << "the program did not run";
    QProcess wc;
    wc.start(QStringLiteral("/usr/bin/wc"), {QStringLiteral("-l"), Work(QStringLiteral("abc.bin"))});
    ASSERT_TRUE(wc.waitForFinished(kStepMs));
    EXPECT_EQ(ReadFile(out), wc.readAllStandardOutput());

    // A rule made and cancelled leaves the bytes as they were; made again and kept, its key colours the A bytes.
    const QString ruleKey = QStringLiteral("ctrl+alt+shift+F8");
    AddRule(QStringLiteral("Escape"));
    ASSERT_FALSE(HasFatalFailure());
    Focus(fDisplay);
    Keys(fDisplay, {ruleKey});
    QImage image = Grab(QStringLiteral("options-lists-rule-cancelled.png"));
    ASSERT_FALSE(image.isNull());
    for (int byte : {0, 1, 4})
        EXPECT_NE(Background(image, hexCell(byte)), fRuleBack) << "byte " << byte << " after Cancel";

    AddRule(QStringLiteral("Return"));
    ASSERT_FALSE(HasFatalFailure());
    Focus(fDisplay);
    Keys(fDisplay, {ruleKey});
    EXPECT_TRUE(WaitFor(
        [&] {
            image = Grab(QStringLiteral("options-lists-rule-kept.png"));
            return !image.isNull() && Background(image, hexCell(0)) == fRuleBack;
        },
        kStepMs))
        << "byte 0 " << std::hex << Background(image, hexCell(0)) << ", wanted " << fRuleBack;
    for (int byte = 0; byte < 16; ++byte) {
        const bool a = bytes[byte] == 'A';
        EXPECT_EQ(Background(image, hexCell(byte)) == fRuleBack, a) << "byte " << byte;
    }

    // The program prints no Qt warning on the way (with -debug its warnings go to its output).
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
