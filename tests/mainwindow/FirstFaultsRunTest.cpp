// What a new user meets when running templates: F5 in a data document runs its template every time, also while the
// template is open in a tab and edited there; the file bar's run buttons run and its choosers list what can run.

#include "ExecuteFixture.h"
#include "FormFileBarList.h"
#include "RConfig.h"
#include "RScrollAreaZyq.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QTreeWidgetItemIterator>

namespace {

class FirstFaultsRun : public ExecuteFixture
{
protected:
    // The data document current again, as a click on its tab makes it.
    void Activate(TFormEdit* document) { fWindow->SelectFile(static_cast<REditPage*>(document), 0); }

    // Appends text to an open source document, as typing at its end would.
    static void Append(TFormEdit* source, const QByteArray& text)
    {
        RFile* file = source->GetFile();
        ASSERT_EQ(
            file->InsertBytes(file->GetSize(), text.size(), reinterpret_cast<const uchar*>(text.constData()), 0, 1),
            text.size());
    }

    // The entries of the chooser list shown last, group titles included: the shown texts and the names behind
    // them.
    static QStringList PopupTexts()
    {
        QStringList texts;
        TFormFileBarList* list = TFormEdit::GetFileBarPopup();
        if (!list)
            return texts;
        for (QTreeWidgetItemIterator it(list->ListInspector); *it; ++it) {
            texts << (*it)->text(0);
            const QString value = (*it)->data(0, Qt::UserRole).toString();
            if (!TFormFileBarList::IsHeader(*it) && !value.isEmpty())
                texts << value;
        }
        return texts;
    }

    // Chooses the entry shown as, or standing for, the text, as a click on it does; false when there is none.
    static bool ChooseEntry(const QString& text)
    {
        TFormFileBarList* list = TFormEdit::GetFileBarPopup();
        if (!list)
            return false;
        for (QTreeWidgetItemIterator it(list->ListInspector); *it; ++it) {
            if (TFormFileBarList::IsHeader(*it))
                continue;
            if ((*it)->text(0) == text || (*it)->data(0, Qt::UserRole).toString() == text) {
                list->on_ListInspector_itemClicked(*it, 0);
                return true;
            }
        }
        return false;
    }
};

// The template is opened through Templates > Open Template, so it lies open in a tab; every F5 in the data document
// runs it on the data document with the text the tab holds at that moment.
TEST_F(FirstFaultsRun, F5InTheDataDocumentRunsTheOpenTemplateEveryTime)
{
    TFormEdit* data = Open("a.bin", Counting(64));
    const QString path = Source("t.bt", "uchar first;\n");
    fChosen = {path};
    fWindow->ActionTemplateOpen->trigger();
    TFormEdit* source = gEdit;
    ASSERT_NE(source, data);
    ASSERT_EQ(source->GetFilename(), path);

    const struct
    {
        QByteArray added;
        QStringList names;
    } runs[] = {{{}, {"first"}}, {{}, {"first"}}, {"uchar second;\n", {"first", "second"}}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.names.join(QLatin1Char(',')).toStdString());
        if (!run.added.isEmpty())
            Append(source, run.added);
        Activate(data);
        ASSERT_EQ(gEdit, data);
        // The results of the run before go, so that only a new run can bring variables back.
        data->ClearTemplate();
        fWindow->ActionTemplateRun->trigger();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(VariableNames(data->GetTemplate()), run.names) << Output().toStdString();
        EXPECT_EQ(data->GetActiveTemplate(), path);
    }
    // The open source was never run on itself.
    EXPECT_TRUE(VariableNames(source->GetTemplate()).isEmpty());
}

// The file bar shown on a data document: its template chooser lists the open and installed templates, choosing one
// runs it; the run buttons run the active template and script.
TEST_F(FirstFaultsRun, FileBarRunButtonsRunAndTheirChoosersListTheCandidates)
{
    TFormEdit* data = Open("a.bin", Counting(64));
    const QString installed = Source("inst.bt", "uchar installed;\n");
    auto* record = new RTemplate;
    record->fName = QStringLiteral("Installed One");
    record->fFilename = installed;
    record->fRunOnLoad = 0;
    gConfig->fTemplates.Add(record);
    const QString open = Source("open.bt", "uchar opened;\n");
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(false, open), 0);
    const QString script = Source("s.zsc", "Printf(\"script ran\\n\");\n");
    Activate(data);

    fWindow->ActionViewFileBarOld->trigger();
    RScrollAreaZyq* area = data->GetFileBarArea();
    ASSERT_TRUE(area->FileBar->isVisibleTo(data));
    EXPECT_TRUE(area->ButtonChooseTemplate->isVisibleTo(data));
    EXPECT_TRUE(area->ButtonChooseScript->isVisibleTo(data));
    EXPECT_FALSE(area->ButtonRunTemplate->isVisibleTo(data)) << "no template chosen yet";

    area->ButtonChooseTemplate->click();
    const QStringList listed = PopupTexts();
    for (const QString& expected : {QStringLiteral("Open Templates"), open, QStringLiteral("Installed Templates"),
                                    QStringLiteral("Installed One")})
        EXPECT_TRUE(listed.contains(expected))
            << expected.toStdString() << " not in " << listed.join('|').toStdString();

    // Choosing the installed template binds it and runs it at once.
    ASSERT_TRUE(ChooseEntry(QStringLiteral("Installed One")));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetActiveTemplate(), installed);
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"installed"});
    EXPECT_TRUE(area->ButtonRunTemplate->isVisibleTo(data));
    EXPECT_TRUE(area->ButtonChooseTemplate->text().contains(QStringLiteral("inst.bt")))
        << area->ButtonChooseTemplate->text().toStdString();

    // The run button runs the chosen template again, with the bytes as they are now.
    data->GetFile()->ChangeBytes(0, 1, reinterpret_cast<const uchar*>("\x7f"), 0, 1);
    area->ButtonRunTemplate->click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"installed"});
    EXPECT_EQ(Output().count(QStringLiteral("Executing template")), 1) << "output is cleared for each run";

    // The script chooser lists the recent script; the run button runs the chosen script.
    gConfig->fRecentFiles.Add(script);
    area->ButtonChooseScript->click();
    EXPECT_TRUE(PopupTexts().contains(QStringLiteral("Recent Scripts")));
    ASSERT_TRUE(ChooseEntry(script)) << PopupTexts().join('|').toStdString();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetActiveScript(), script);
    EXPECT_TRUE(Output().contains(QStringLiteral("script ran"))) << Output().toStdString();
    EXPECT_TRUE(area->ButtonRunScript->isVisibleTo(data));
    fWindow->RunEngine()->ClearOutput();
    area->ButtonRunScript->click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("script ran"))) << Output().toStdString();

    // The bar hides again from its own button.
    area->ButtonHide->click();
    EXPECT_FALSE(area->FileBar->isVisibleTo(data));
}

} // namespace
