#include "OptionsFixture.h"
#include "RExternal.h"
#include "RFileDialog.h"

#include <QCheckBox>
#include <QMenu>

namespace {

class OptionsPrograms : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        RConfig::ClearExternals(fConfig->fExternals);
        for (const char* name : {"One", "Two"}) {
            auto* program = new RExternal;
            program->fName = QLatin1String(name);
            program->fProgram = QStringLiteral("/bin/") + QLatin1String(name);
            program->fArguments = QStringLiteral("-x %f");
            program->fWorkingDir = QStringLiteral("/tmp/");
            program->fVisible = name[0] == 'O';
            program->fHexNumbers = name[0] == 'T';
            fConfig->fExternals.Add(program);
        }
        fDialog->Setup();
        fDialog->ShowGroup(TFormOptions::kPagePrograms);
    }
    void TearDown() override
    {
        RFileDialog::SetAnswer({});
        OptionsFixture::TearDown();
    }

    RExternal* Stored(int i) { return static_cast<RExternal*>(fConfig->fExternals.Get(i)); }
    // Answers the next choosers with the path and records what they asked for.
    void Answer(const QString& path)
    {
        RFileDialog::SetAnswer([this, path](const RFileDialog::Request& request) {
            fRequests.push_back(request);
            return path.isEmpty() ? QStringList() : QStringList{path};
        });
    }
    std::vector<RFileDialog::Request> fRequests;
};

} // namespace

TEST_F(OptionsPrograms, ThePageShowsTheSelectedProgramAndStoresItBack)
{
    TFormOptions& d = *fDialog;
    EXPECT_EQ(d.EditExternalName->text(), QStringLiteral("One"));
    EXPECT_EQ(d.EditExternalProgram->text(), QStringLiteral("/bin/One"));
    EXPECT_EQ(d.EditExternalArguments->text(), QStringLiteral("-x %f"));
    EXPECT_EQ(d.EditExternalWorkingDir->text(), QStringLiteral("/tmp/"));
    EXPECT_TRUE(d.CheckExternalVisible->isChecked());
    EXPECT_FALSE(d.CheckExternalHexAddresses->isChecked());

    // Paths are kept as typed: blanks, quotes and a leading "-" are the program's own business, and a folder that
    // does not exist is only found out when the program runs.
    const QString program = QStringLiteral("-odd \"name\" with blanks; rm -rf x");
    d.EditExternalProgram->setText(program);
    d.EditExternalWorkingDir->setText(QStringLiteral("/no/such/folder/"));
    d.CheckExternalHexAddresses->setChecked(true);
    d.ListExternals->setCurrentRow(1);
    EXPECT_EQ(d.EditExternalName->text(), QStringLiteral("Two"));
    EXPECT_TRUE(d.CheckExternalHexAddresses->isChecked());
    d.CheckExternalVisible->setChecked(true);
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
        EXPECT_TRUE(closer.seen.empty());
    }
    EXPECT_EQ(Stored(0)->fProgram, program);
    EXPECT_EQ(Stored(0)->fWorkingDir, QStringLiteral("/no/such/folder/"));
    EXPECT_EQ(Stored(0)->fHexNumbers, 1);
    EXPECT_EQ(Stored(1)->fVisible, 1);

    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(Stored(0)->LaunchProgram(), -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("An error occurred running the program")))
        << closer.seen[0].text.toStdString();
}

TEST_F(OptionsPrograms, FieldsFollowTheSelectionAndBrowsingNeedsAProgram)
{
    TFormOptions& d = *fDialog;
    for (int i = 0; i < 2; ++i) {
        d.SetSelectedItem(TFormOptions::kListExternal, 0);
        d.ButtonExternalDelete->click();
    }
    for (QWidget* field : std::initializer_list<QWidget*>{d.EditExternalName, d.CheckExternalVisible,
                                                          d.EditExternalProgram, d.EditExternalArguments,
                                                          d.EditExternalWorkingDir, d.CheckExternalHexAddresses}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    EXPECT_TRUE(d.ButtonBrowseExternalProgram->isEnabled());
    Answer(QStringLiteral("/usr/bin/wc"));
    d.ButtonBrowseExternalProgram->click();
    d.ButtonBrowseExternalWorkingDir->click();
    EXPECT_TRUE(fRequests.empty());
    EXPECT_TRUE(d.EditExternalProgram->text().isEmpty());
}

TEST_F(OptionsPrograms, BrowsingFillsTheFieldsAndRemembersTheFolder)
{
    TFormOptions& d = *fDialog;
    const QString folder = fRoot.Path(QStringLiteral("tmp")) + QLatin1Char('/');
    fConfig->fLastProgramDir = QStringLiteral("/remembered/");

    Answer(folder + QStringLiteral("tool"));
    d.EditExternalProgram->clear();
    d.ButtonBrowseExternalProgram->click();
    ASSERT_EQ(fRequests.size(), 1u);
    EXPECT_EQ(fRequests[0].caption, QStringLiteral("Select Program"));
    EXPECT_EQ(fRequests[0].filter, QStringLiteral("Executable Files (*)"));
    EXPECT_EQ(fRequests[0].dir, QStringLiteral("/remembered/"));
    EXPECT_EQ(d.EditExternalProgram->text(), folder + QStringLiteral("tool"));
    EXPECT_EQ(fConfig->fLastProgramDir, folder);

    // A filled field starts in its own folder; a cancelled chooser changes nothing.
    Answer(QString());
    d.EditExternalProgram->setText(QStringLiteral("/usr/bin/wc"));
    d.ButtonBrowseExternalProgram->click();
    EXPECT_EQ(fRequests[1].dir, QStringLiteral("/usr/bin/"));
    EXPECT_EQ(d.EditExternalProgram->text(), QStringLiteral("/usr/bin/wc"));
    EXPECT_EQ(fConfig->fLastProgramDir, folder);

    // The working folder ends with "/"; the chooser starts in the expanded field.
    qputenv("ZYQ_OPTIONS_DIR", folder.toUtf8());
    d.EditExternalWorkingDir->setText(QStringLiteral("($ZYQ_OPTIONS_DIR)"));
    Answer(QStringLiteral("/chosen/dir"));
    d.ButtonBrowseExternalWorkingDir->click();
    qunsetenv("ZYQ_OPTIONS_DIR");
    ASSERT_EQ(fRequests.size(), 3u);
    EXPECT_EQ(fRequests[2].caption, QStringLiteral("Select Directory"));
    EXPECT_EQ(fRequests[2].dir, folder);
    EXPECT_EQ(d.EditExternalWorkingDir->text(), QStringLiteral("/chosen/dir/"));
}

TEST_F(OptionsPrograms, InsertPutsTheCodeAtTheCursorAndKeepsTheFocus)
{
    TFormOptions& d = *fDialog;
    QMenu* menu = d.ButtonExternalInsert->menu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text() + QLatin1Char('=') + action->statusTip();
    EXPECT_EQ(entries, QStringList({"&File Name (%f)=%f", "&Cursor Position (%c)=%c", "&Selection Start (%s)=%s",
                                    "Selection Si&ze (%z)=%z"}));

    d.show();
    QApplication::setActiveWindow(&d);
    const struct
    {
        const char* text;
        int cursor;
        int selectLength;
        QAction* Ui_FormOptions::*action;
        const char* after;
    } cases[] = {
        {"-l ", 3, 0, &Ui_FormOptions::ActionArgumentFileName, "-l %f"},
        {"-a -b", 3, 0, &Ui_FormOptions::ActionArgumentCursorPos, "-a %c-b"},
        {"-a XX -b", 3, 2, &Ui_FormOptions::ActionArgumentSelStart, "-a %s -b"},
        {"", 0, 0, &Ui_FormOptions::ActionArgumentSelectSize, "%z"},
    };
    for (const auto& c : cases) {
        d.ButtonOK->setFocus();
        d.EditExternalArguments->setText(QLatin1String(c.text));
        d.EditExternalArguments->setSelection(c.cursor, c.selectLength);
        if (!c.selectLength)
            d.EditExternalArguments->setCursorPosition(c.cursor);
        emit menu->triggered(d.*(c.action));
        EXPECT_EQ(d.EditExternalArguments->text(), QLatin1String(c.after)) << c.text;
        EXPECT_EQ(d.focusWidget(), d.EditExternalArguments) << c.text;
    }
    d.hide();
}
