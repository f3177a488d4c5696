// The main window as the documents' frame link: moving the template panel to another side and changing a shared
// display profile reach every open document, not only the one that asked.

#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RScrollAreaZyq.h"

#include <QAction>
#include <QSplitter>

namespace {

QByteArray Bytes(int size)
{
    return QByteArray(size, 'x');
}

} // namespace

using FrameLink = OpenWindowFixture;

TEST_F(FrameLink, TheMainWindowIsTheRegisteredLink)
{
    EXPECT_EQ(R_GetDocumentFrameLink(), static_cast<RDocumentFrameLink*>(fWindow));
}

TEST_F(FrameLink, PanelPositionFollowsInEveryDocument)
{
    TFormEdit* first = nullptr;
    TFormEdit* second = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("a.bin"), Bytes(300)), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &first),
              0);
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("b.bin"), Bytes(300)), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &second),
              0);
    ASSERT_TRUE(first && second);

    // Each document's own grid menu moves the panel; the other document follows through the main window.
    const struct
    {
        TFormEdit* asking;
        QAction* TFormEdit::*action;
        int position;
        Qt::Orientation orientation;
    } steps[] = {{first, &TFormEdit::ActionPositionRight, 1, Qt::Horizontal},
                 {second, &TFormEdit::ActionPositionBottom, 0, Qt::Vertical},
                 {second, &TFormEdit::ActionPositionRight, 1, Qt::Horizontal}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        (step.asking->*step.action)->trigger();
        EXPECT_EQ(gConfig->fSplitPosition, step.position);
        for (TFormEdit* document : {first, second})
            EXPECT_EQ(document->SplitterBottom->orientation(), step.orientation)
                << document->GetFilename().toStdString();
    }
}

TEST_F(FrameLink, ApplyAllInterfacesReappliesEveryDocumentsProfile)
{
    TFormEdit* first = nullptr;
    TFormEdit* second = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("c.bin"), Bytes(300)), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &first),
              0);
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("d.bin"), Bytes(300)), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &second),
              0);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetInterface(), second->GetInterface());
    RInterface* profile = first->GetInterface();
    ASSERT_TRUE(profile);
    const int lines = profile->fDivisionLines == 8 ? 2 : 8;
    profile->fDivisionLines = lines;

    fWindow->ApplyAllInterfaces();
    for (TFormEdit* document : {first, second})
        for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop})
            EXPECT_EQ(area->Editor->GetDivisionLines(), lines) << document->GetFilename().toStdString();
}
