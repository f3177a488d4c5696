// The mini-map options pop-up: live edits announced to the editors, Cancel putting the profile back, what a text
// profile offers, the checks of the two number fields, fixed width, slider tool tips and closing by its button.

#include "FormMiniMapOptions.h"
#include "MessagesTestSupport.h"
#include "RInterface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MiniMapOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fHex.fTextMode = 0;
        fHex.SetupDefaultMiniMap(0);
        fText.fTextMode = 1;
        fText.SetupDefaultMiniMap(1);
        fWindow.resize(400, 300);
        fButton = new QToolButton(&fWindow);
        fButton->setGeometry(300, 250, 20, 20);
        fWindow.show();
        fForm = std::make_unique<TFormMiniMapOptions>(&fWindow, Qt::Window | Qt::FramelessWindowHint);
        QObject::connect(fForm.get(), &TFormMiniMapOptions::miniMapUpdated, [this] {
            ++updates;
            seenZoom = fHex.fMiniMapZoom;
        });
    }

    void Open(RInterface* profile, int fixedWidth = 0)
    {
        fForm->Display(profile, fButton, nullptr, 1, fixedWidth, nullptr);
    }

    RInterface fHex;
    RInterface fText;
    QWidget fWindow;
    QToolButton* fButton = nullptr;
    std::unique_ptr<TFormMiniMapOptions> fForm;
    int updates = 0;
    int seenZoom = 0;
};

TEST_F(MiniMapOptions, CancelAfterDraggingZoomRestoresTheProfileAndTheEditorsFollow)
{
    fHex.fMiniMapBytesPerLine = 16;
    fHex.fMiniMapZoom = 2;
    fHex.fMiniMapWidth = 32;
    Open(&fHex);
    fForm->SliderZoom->setValue(5);
    EXPECT_EQ(fHex.fMiniMapZoom, 5);
    EXPECT_EQ(fHex.fMiniMapWidth, 5 * 16);
    EXPECT_EQ(seenZoom, 5) << "the editors were told while the slider moved";

    updates = 0;
    fForm->CancelButton()->click();
    EXPECT_EQ(fHex.fMiniMapZoom, 2);
    EXPECT_EQ(fHex.fMiniMapWidth, 32);
    EXPECT_EQ(fHex.fMiniMapBytesPerLine, 16);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(seenZoom, 2);
    EXPECT_FALSE(fForm->isVisible());
}

TEST_F(MiniMapOptions, TextProfileOffersPositionHideResetAndZoomOnly)
{
    Open(&fText);
    for (QWidget* shown : std::initializer_list<QWidget*>{fForm->ComboPosition, fForm->ButtonHide, fForm->ButtonReset,
                                                          fForm->SliderZoom})
        EXPECT_TRUE(shown->isVisibleTo(fForm.get())) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             fForm->CheckColorize, fForm->ComboColorize, fForm->EditBytesPerLine, fForm->EditSnap, fForm->CheckAuto,
             fForm->CheckHighlightStruct, fForm->SliderBrightness, fForm->SliderContrast})
        EXPECT_FALSE(hidden->isVisibleTo(fForm.get())) << hidden->objectName().toStdString();
}

TEST_F(MiniMapOptions, InvalidNumbersKeepTheFormOpenAndTheProfileUnchanged)
{
    const struct
    {
        const char* bytes;
        const char* snap;
        const char* message;
        bool bytesField;
    } cases[] = {{"0", "16", "Invalid bytes per line.", true}, {"16", "abc", "Invalid snap value.", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fHex.fMiniMapBytesPerLine = 16;
        fHex.fMiniMapSnap = 16;
        Open(&fHex);
        QApplication::setActiveWindow(fForm.get());
        fForm->EditBytesPerLine->setText(QString::fromLatin1(c.bytes));
        fForm->EditSnap->setText(QString::fromLatin1(c.snap));
        BoxCloser boxes;
        fForm->OkButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 5000);
        EXPECT_TRUE(boxes.seen[0].text.contains(QString::fromLatin1(c.message))) << boxes.seen[0].text.toStdString();
        EXPECT_TRUE(fForm->isVisible());
        EXPECT_EQ(fHex.fMiniMapBytesPerLine, 16);
        EXPECT_EQ(fHex.fMiniMapSnap, 16);
        QWidget* field = c.bytesField ? static_cast<QWidget*>(fForm->EditBytesPerLine) : fForm->EditSnap;
        EXPECT_EQ(fForm->focusWidget(), field);
        fForm->hide();
    }
}

TEST_F(MiniMapOptions, FixedWidthZoomChangesBytesPerRowNotWidth)
{
    fHex.fMiniMapWidth = 64;
    fHex.fMiniMapZoom = 2;
    fHex.fMiniMapAuto = 1;
    fHex.fMiniMapSnap = 4;
    Open(&fHex, 1);
    EXPECT_FALSE(fForm->ComboPosition->isEnabled());
    EXPECT_FALSE(fForm->ButtonHide->isEnabled());
    fForm->SliderZoom->setValue(4);
    EXPECT_EQ(fHex.fMiniMapWidth, 64);
    EXPECT_EQ(fHex.fMiniMapBytesPerLine, 16);
    EXPECT_EQ(fForm->EditBytesPerLine->text(), QStringLiteral("16"));
}

TEST_F(MiniMapOptions, BrightnessAndContrastTipsArePercentages)
{
    Open(&fHex);
    fForm->SliderContrast->setValue(128);
    EXPECT_EQ(fForm->SliderContrast->toolTip(), QStringLiteral("50%"));
    fForm->SliderBrightness->setValue(255);
    EXPECT_EQ(fForm->SliderBrightness->toolTip(), QStringLiteral("100%"));
}

TEST_F(MiniMapOptions, OpeningButtonPressClosesAndDeactivationAccepts)
{
    Open(&fHex);
    EXPECT_TRUE(fButton->isDown());
    const QPoint inside = fButton->mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, fForm->mapFromGlobal(inside), fForm->mapFromGlobal(inside), inside,
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(fForm.get(), &press));
    QTRY_VERIFY_WITH_TIMEOUT(!fForm->isVisible(), 5000);
    EXPECT_FALSE(fButton->isDown());

    // A pop-up that loses the focus takes its values.
    Open(&fHex);
    fForm->EditSnap->setText(QStringLiteral("8"));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(fForm.get(), &deactivate);
    QTRY_VERIFY_WITH_TIMEOUT(!fForm->isVisible(), 5000);
    EXPECT_EQ(fForm->result(), int(QDialog::Accepted));
    EXPECT_EQ(fHex.fMiniMapSnap, 8);
}

} // namespace
