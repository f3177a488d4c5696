#include "RFontDialog.h"
#include "RFrame.h"
#include "RGroupBox.h"
#include "ROutputEdit.h"
#include "RPaintBox.h"
#include "RResizeLine.h"
#include "RSlider.h"
#include "RSplitter.h"
#include "RSplitterButton.h"
#include "RSplitterHandle.h"
#include "RUtilInterface.h"
#include "ThemeFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QColor kSplitterFore(10, 20, 200);
const QColor kSplitterBack(30, 200, 40);
const QColor kSplitterHotFore(200, 10, 10);
const QColor kSplitterHotBack(220, 200, 20);
const QColor kSplitterLine(120, 0, 120);
const QColor kGrip(0, 160, 160);
const QColor kSign(138, 145, 153); // the drawn plus and minus, in the grey that reads on light and dark looks

QImage Grab(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

bool SendHover(QWidget* w, QEvent::Type type, QPoint pos)
{
    QHoverEvent event(type, QPointF(pos), QPointF(pos), QPointF(-1, -1));
    return QApplication::sendEvent(w, &event);
}

bool Near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && a.alpha() == 255;
}

int CountNear(const QImage& image, const QRect& rect, QColor color)
{
    int count = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += Near(image.pixelColor(x, y), color, 30);
    }
    return count;
}

class LookWidgets : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        theme().SetColor(RSlot::SplitterButtonFore, R_MakeRColor(kSplitterFore));
        theme().SetColor(RSlot::SplitterButtonBack, R_MakeRColor(kSplitterBack));
        theme().SetColor(RSlot::SplitterButtonHighlightedFore, R_MakeRColor(kSplitterHotFore));
        theme().SetColor(RSlot::SplitterButtonHighlightedBack, R_MakeRColor(kSplitterHotBack));
        theme().SetColor(RSlot::SplitterButtonLineBack, R_MakeRColor(kSplitterLine));
        theme().SetColor(RSlot::AppBarResizerFore, R_MakeRColor(kGrip));
    }
};

// ---- group box

// Turns the event loop until the group box's pending relayout has run, however late its timer comes on a busy
// machine; whether it ran within a generous bound.
bool WaitForRelayout(RGroupBox* box)
{
    QDeadlineTimer deadline(30000);
    while (box->relayoutTimer.isActive() && !deadline.hasExpired())
        QTest::qWait(5);
    return !box->relayoutTimer.isActive();
}

// A window with a caption above an expandable group of three rows.
class GroupWindow
{
public:
    GroupWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Above")));
        box = new RGroupBox(QStringLiteral("Advanced &Options"));
        auto* inner = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto* edit = new QLineEdit(box);
            edit->setMinimumHeight(30);
            inner->addWidget(edit);
            rows.push_back(edit);
        }
        layout->addWidget(box);
        window.resize(320, 260);
        window.show();
        QApplication::processEvents();
    }

    // The window height a relayout gives at the current width.
    int FittedHeight()
    {
        const int h = window.heightForWidth(window.width());
        return h >= 0 ? h : window.minimumSizeHint().height();
    }

    QWidget window;
    RGroupBox* box = nullptr;
    std::vector<QWidget*> rows;
};

using LookWidgetsGroupBox = LookWidgets;

TEST_F(LookWidgetsGroupBox, ExpandButtonShowsOnlyWhenExpandableAndMatchesTheState)
{
    GroupWindow w;
    RGroupBox* box = w.box;
    box->relayoutWindow = 0;
    const QRect check = box->CheckBoxRect();
    ASSERT_FALSE(check.isEmpty());
    EXPECT_EQ(CountNear(Grab(*box), check, kSign), 0);

    box->SetExpandable(1);
    const int minus = CountNear(Grab(*box), check, kSign);
    box->SetExpanded(0);
    const int plus = CountNear(Grab(*box), check, kSign);
    EXPECT_GE(minus, 5);
    EXPECT_GE(plus, minus + 4); // the plus adds its vertical bar
    // The title moves right of the button.
    EXPECT_GT(box->LabelRect().right(), check.right());
}

struct ToggleCase
{
    const char* name;
    int expandable;
    int where; // 0 check box, 1 label, 2 inside the contents, 3 mnemonic
    Qt::MouseButton button;
    bool toggles;
};

class LookWidgetsGroupToggle : public LookWidgets, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P(LookWidgetsGroupToggle, ReleaseOnTheTitleOrMnemonicToggles)
{
    const ToggleCase& c = GetParam();
    GroupWindow w;
    RGroupBox* box = w.box;
    box->relayoutWindow = 0;
    box->SetExpandable(c.expandable);
    QSignalSpy spy(box, &RGroupBox::groupExpanded);
    ASSERT_NE(box->shortcutId, 0);

    if (c.where == 3) {
        QShortcutEvent event(QKeySequence(QStringLiteral("Alt+O")), box->shortcutId, false);
        EXPECT_TRUE(QApplication::sendEvent(box, &event));
    } else {
        const QPoint at = c.where == 0   ? box->CheckBoxRect().center()
                          : c.where == 1 ? box->LabelRect().center()
                                         : QPoint(box->width() / 2, box->height() - 5);
        SendMouse(box, QEvent::MouseButtonPress, at, c.button, c.button);
        EXPECT_EQ(box->expanded, 1); // presses never toggle
        SendMouse(box, QEvent::MouseButtonRelease, at, c.button, Qt::NoButton);
    }
    EXPECT_EQ(box->expanded, c.toggles ? 0 : 1);
    EXPECT_EQ(spy.count(), c.toggles ? 1 : 0);
    for (QWidget* row : w.rows)
        EXPECT_EQ(row->isVisible(), !c.toggles);
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsGroupToggle,
                         ::testing::Values(ToggleCase{"CheckBox", 1, 0, Qt::LeftButton, true},
                                           ToggleCase{"Label", 1, 1, Qt::LeftButton, true},
                                           ToggleCase{"AnyButton", 1, 0, Qt::RightButton, true},
                                           ToggleCase{"Contents", 1, 2, Qt::LeftButton, false},
                                           ToggleCase{"Mnemonic", 1, 3, Qt::NoButton, true},
                                           ToggleCase{"NotExpandableLabel", 0, 1, Qt::LeftButton, false},
                                           ToggleCase{"NotExpandableCheckBox", 0, 0, Qt::LeftButton, false},
                                           ToggleCase{"NotExpandableMnemonic", 0, 3, Qt::NoButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookWidgetsGroupBox, OtherShortcutsAreNotTaken)
{
    GroupWindow w;
    w.box->SetExpandable(1);
    QShortcutEvent event(QKeySequence(QStringLiteral("Alt+Q")), w.box->shortcutId + 1000, false);
    EXPECT_FALSE(QApplication::sendEvent(w.box, &event));
    EXPECT_EQ(w.box->expanded, 1);

    // A new title grabs its own mnemonic.
    const int before = w.box->shortcutId;
    w.box->setTitle(QStringLiteral("&Range"));
    EXPECT_NE(w.box->shortcutId, before);
    QShortcutEvent mine(QKeySequence(QStringLiteral("Alt+R")), w.box->shortcutId, false);
    EXPECT_TRUE(QApplication::sendEvent(w.box, &mine));
    EXPECT_EQ(w.box->expanded, 0);
}

TEST_F(LookWidgetsGroupBox, HoverMarksTheButtonOnlyWhenExpandable)
{
    GroupWindow w;
    RGroupBox* box = w.box;
    const QPoint onButton = box->CheckBoxRect().center();
    SendHover(box, QEvent::HoverMove, onButton);
    EXPECT_EQ(box->buttonHovered, 0);

    box->SetExpandable(1);
    EXPECT_TRUE(SendHover(box, QEvent::HoverMove, onButton));
    EXPECT_EQ(box->buttonHovered, 1);
    SendHover(box, QEvent::HoverMove, QPoint(box->width() / 2, box->height() - 5));
    EXPECT_EQ(box->buttonHovered, 0);
    SendHover(box, QEvent::HoverEnter, box->LabelRect().center());
    EXPECT_EQ(box->buttonHovered, 1);
    SendHover(box, QEvent::HoverLeave, box->LabelRect().center());
    EXPECT_EQ(box->buttonHovered, 0);
}

TEST_F(LookWidgetsGroupBox, CollapsingFitsTheWindowNowAndAgainAfter10Ms)
{
    GroupWindow w;
    RGroupBox* box = w.box;
    box->SetExpandable(1);
    const int tall = w.window.height();

    box->SetExpanded(0);
    for (QWidget* row : w.rows)
        EXPECT_FALSE(row->isVisible());
    const int fitted = w.FittedHeight();
    EXPECT_LT(fitted, tall);
    EXPECT_EQ(w.window.height(), fitted);
    EXPECT_EQ(w.window.width(), 320);

    // Something stretches the window before the second round: the timer fits it once more.
    w.window.resize(320, fitted + 90);
    ASSERT_TRUE(box->relayoutTimer.isActive());
    EXPECT_TRUE(WaitForRelayout(box));
    EXPECT_EQ(w.window.height(), fitted);

    // Forced with the same state it lays out again; without force nothing happens.
    QSignalSpy spy(box, &RGroupBox::groupExpanded);
    box->SetExpanded(0);
    EXPECT_EQ(spy.count(), 0);
    box->SetExpanded(0, 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(LookWidgetsGroupBox, AnchoredWindowKeepsItsBottomEdge)
{
    GroupWindow w;
    RGroupBox* box = w.box;
    box->SetExpandable(1);
    box->anchorWindow = 1;
    box->anchorX = 60;
    box->anchorBottom = 420;
    for (int expand : {0, 1}) {
        box->SetExpanded(expand);
        EXPECT_EQ(w.window.x(), 60);
        EXPECT_EQ(w.window.y() + w.window.height(), 420) << expand;
        EXPECT_TRUE(WaitForRelayout(box));
        EXPECT_EQ(w.window.y() + w.window.height(), 420) << expand;
        EXPECT_EQ(w.window.height(), w.FittedHeight());
    }
}

TEST_F(LookWidgetsGroupBox, LookSwitches)
{
    GroupWindow w;
    RGroupBox* box = w.box;
    // Own look: a line beside the title and nothing down the sides; the plain look draws the box's sides.
    const QRect sides(0, box->height() / 2 - 10, 3, 20);
    const QImage own = Grab(*box);
    int ownInk = 0;
    for (int y = sides.top(); y <= sides.bottom(); ++y)
        for (int x = sides.left(); x <= sides.right(); ++x)
            ownInk += own.pixelColor(x, y).alpha() > 0;
    EXPECT_EQ(ownInk, 0);
    const QRect header(0, box->LabelRect().top(), box->width(), box->LabelRect().height());
    int headerInk = 0;
    for (int x = box->LabelRect().right() + 10; x < box->width() - 5; ++x)
        for (int y = header.top(); y <= header.bottom(); ++y)
            headerInk += own.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(headerInk, 0);

    box->plainLook = 1;
    const QImage plain = Grab(*box);
    int plainInk = 0;
    for (int y = sides.top(); y <= sides.bottom(); ++y)
        for (int x = sides.left(); x <= sides.right(); ++x)
            plainInk += plain.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(plainInk, 0);

    box->plainLook = 0;
    box->drawNothing = 1;
    for (QWidget* row : w.rows)
        row->hide();
    const QImage nothing = Grab(*box);
    int ink = 0;
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x)
            ink += nothing.pixelColor(x, y).alpha() > 0;
    EXPECT_EQ(ink, 0);
}

// ---- slider

struct SliderCase
{
    int value;
    int percent;
    const char* text;
};

class LookWidgetsSliderText : public LookWidgets, public ::testing::WithParamInterface<SliderCase>
{
};

TEST_P(LookWidgetsSliderText, ValueTip)
{
    RSlider slider(Qt::Horizontal);
    slider.setRange(0, 255);
    slider.showPercent = GetParam().percent;
    slider.setValue(GetParam().value);
    EXPECT_EQ(slider.ToolTipText(), QString::fromLatin1(GetParam().text));
    // Every value change shows the tip.
    if (GetParam().value != 0) {
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(GetParam().text));
    }
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsSliderText,
                         ::testing::Values(SliderCase{255, 1, "100%"}, SliderCase{128, 1, "50%"},
                                           SliderCase{254, 1, "99%"}, SliderCase{2, 1, "0%"}, SliderCase{128, 0, "128"},
                                           SliderCase{0, 0, "0"}));

TEST_F(LookWidgets, SliderReleaseAnnouncesTwice)
{
    RSlider slider(Qt::Horizontal);
    slider.setRange(0, 255);
    slider.resize(200, 30);
    slider.show();
    QApplication::processEvents();
    QSignalSpy released(&slider, &QSlider::sliderReleased);
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.maximum = 255;
    option.sliderPosition = slider.value();
    const QPoint handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
    SendMouse(&slider, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(slider.isSliderDown());
    SendMouse(&slider, QEvent::MouseButtonRelease, handle, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(released.count(), 2);
}

// ---- splitter button

// A base widget filled by a vertical splitter of three panes, and a button on the third pane's handle or another.
class SplitterBed
{
public:
    SplitterBed()
    {
        base.setGeometry(100, 50, 300, 400);
        auto* layout = new QVBoxLayout(&base);
        layout->setContentsMargins(0, 0, 0, 0);
        splitter = new RSplitter(Qt::Vertical);
        for (int i = 0; i < 3; ++i) {
            panes[i] = new QWidget;
            splitter->addWidget(panes[i]);
        }
        layout->addWidget(splitter);
        button = new RSplitterButton(&base);
        button->setGeometry(0, 0, 60, 5);
        base.show();
        QApplication::processEvents();
        splitter->setSizes({100, 100, 400 - 100 - 100 - 2 * splitter->handleWidth()});
        QApplication::processEvents();
    }

    void Connect(int handleIndex)
    {
        button->ConnectToSplitter(panes[handleIndex], splitter, splitter->handle(handleIndex));
    }

    // A press and release on the button with the pointer at the global y of the base's y.
    void Drag(int baseY, int moveY)
    {
        const QPoint origin = base.mapToGlobal(QPoint(0, 0));
        const QPoint local = button->mapFromGlobal(QPoint(origin.x() + 10, origin.y() + baseY));
        const QPoint moved = button->mapFromGlobal(QPoint(origin.x() + 10, origin.y() + moveY));
        SendMouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton, Qt::LeftButton);
        SendMouse(button, QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
        bandAfterMove = button->rubberBand ? button->rubberBand->geometry() : QRect();
        SendMouse(button, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    }

    QWidget base;
    RSplitter* splitter = nullptr;
    QWidget* panes[3] = {};
    RSplitterButton* button = nullptr;
    QRect bandAfterMove;
};

struct PosCase
{
    const char* name;
    int baseY;
    int expected;
};

class LookWidgetsSplitterPos : public LookWidgets, public ::testing::WithParamInterface<PosCase>
{
};

TEST_P(LookWidgetsSplitterPos, DragStaysWithinTheBaseWidget)
{
    SplitterBed bed;
    bed.Connect(1);
    bed.button->CalculateRange();
    EXPECT_EQ(bed.button->rangeMax, 400);
    const int globalY = bed.base.mapToGlobal(QPoint(0, GetParam().baseY)).y();
    EXPECT_EQ(bed.button->CalculatePos(globalY), GetParam().expected);

    // The rubber band follows the drag, 5 pixels high around the position, and goes on release.
    bed.Drag(150, GetParam().baseY);
    EXPECT_EQ(bed.bandAfterMove, QRect(0, GetParam().expected - 2, 300, 5));
    EXPECT_TRUE(bed.button->rubberBand.isNull());
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsSplitterPos,
                         ::testing::Values(PosCase{"Above", -80, 0}, PosCase{"Below", 520, 400},
                                           PosCase{"Inside", 123, 123}, PosCase{"Bottom", 400, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReleaseCase
{
    const char* name;
    int handle;
    int releaseY;
    int first; // expected size of the pane above the handle, -1: sizes unchanged
};

class LookWidgetsSplitterRelease : public LookWidgets, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(LookWidgetsSplitterRelease, ReleasePutsTheHandleThere)
{
    const ReleaseCase& c = GetParam();
    SplitterBed bed;
    bed.Connect(c.handle);
    const QList<int> before = bed.splitter->sizes();
    QSignalSpy spy(bed.button, &RSplitterButton::updateSplitter);
    bed.Drag(c.releaseY, c.releaseY);
    QApplication::processEvents();
    const QList<int> after = bed.splitter->sizes();
    if (c.first < 0) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(spy.count(), 0);
        return;
    }
    EXPECT_EQ(spy.count(), 1);
    const int k = c.handle - 1;
    EXPECT_EQ(after[k], c.first);
    EXPECT_GE(after[k + 1], 0);
    EXPECT_EQ(after[k] + after[k + 1], before[k] + before[k + 1]);
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsSplitterRelease,
                         ::testing::Values(ReleaseCase{"FirstHandle", 1, 60, 60},
                                           // Above pane 1: it empties instead of going negative.
                                           ReleaseCase{"AboveItsPane", 2, 30, 0},
                                           ReleaseCase{"HandleZero", 0, 200, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookWidgets, SplitterButtonSecondHandleLandsAtTheRelease)
{
    SplitterBed bed;
    bed.Connect(2);
    bed.Drag(250, 250);
    QApplication::processEvents();
    const QList<int> sizes = bed.splitter->sizes();
    EXPECT_EQ(sizes[1], 250 - (sizes[0] + bed.splitter->handleWidth()));
    EXPECT_EQ(bed.splitter->handle(2)->geometry().top(), 250);

    // A closed pane opens; its handle comes back and takes its width from the panes.
    bed.panes[2]->hide();
    QApplication::processEvents();
    bed.Drag(300, 300);
    QApplication::processEvents();
    EXPECT_TRUE(bed.panes[2]->isVisible());
    EXPECT_GT(bed.splitter->sizes()[2], 0);
    EXPECT_NEAR(bed.splitter->handle(2)->geometry().top(), 300, bed.splitter->handleWidth());
}

TEST_F(LookWidgets, SplitterButtonDoesNothingDisabledOrUnconnected)
{
    SplitterBed bed;
    QSignalSpy spy(bed.button, &RSplitterButton::updateSplitter);
    bed.Drag(200, 200);
    EXPECT_EQ(bed.button->rubberBand, nullptr);
    bed.Connect(1);
    bed.button->setEnabled(false);
    bed.Drag(200, 200);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(bed.button->CalculateSplitterIndex(), 1);
}

TEST_F(LookWidgets, ForcedUpdateRepaintsSplitterButtons)
{
    // The lower layer that forces repaints knows the button by its class name only.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    SplitterBed bed;
    bed.button->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    R_ForceUpdate(&bed.base);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
}

struct ButtonPaintCase
{
    const char* name;
    int topLine;
    int bottomLine;
    bool hovered;
};

class LookWidgetsSplitterPaint : public LookWidgets, public ::testing::WithParamInterface<ButtonPaintCase>
{
};

TEST_P(LookWidgetsSplitterPaint, RimAndFillInTheThemeSlots)
{
    const ButtonPaintCase& c = GetParam();
    RSplitterButton button;
    button.topLine = c.topLine;
    button.bottomLine = c.bottomLine;
    button.AdjustHeight();
    button.resize(40, button.height());
    EXPECT_EQ(button.height(), c.topLine ? 4 : 5);
    if (c.hovered) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
    }
    const QImage image = Grab(button);
    const QColor rim = c.hovered ? kSplitterHotFore : kSplitterFore;
    const QColor fill = c.hovered ? kSplitterHotBack : kSplitterBack;
    const int top = c.topLine ? 1 : 0;
    const int bottom = button.height() - 1 - (c.bottomLine ? 1 : 0);
    EXPECT_EQ(image.pixelColor(0, button.height() / 2).alpha(), 0); // column 0 stays clear
    if (c.topLine) {
        EXPECT_EQ(image.pixelColor(20, 0), kSplitterLine);
    }
    if (c.bottomLine) {
        EXPECT_EQ(image.pixelColor(20, button.height() - 1), kSplitterLine);
    }
    EXPECT_EQ(image.pixelColor(1, top + 1), rim);
    EXPECT_EQ(image.pixelColor(39, top + 1), rim);
    EXPECT_EQ(image.pixelColor(20, top), rim);
    EXPECT_EQ(image.pixelColor(20, bottom), rim);
    if (bottom - top >= 2) {
        EXPECT_EQ(image.pixelColor(20, top + 1), fill);
    }
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsSplitterPaint,
                         ::testing::Values(ButtonPaintCase{"Plain", 0, 0, false},
                                           ButtonPaintCase{"Hovered", 0, 0, true},
                                           ButtonPaintCase{"TopLine", 1, 0, false},
                                           ButtonPaintCase{"BottomLine", 0, 1, true},
                                           ButtonPaintCase{"BothLines", 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookWidgets, SplitterHandlesReportDoubleClicks)
{
    RSplitter splitter(Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 100);
    auto* handle = qobject_cast<RSplitterHandle*>(splitter.handle(1));
    ASSERT_NE(handle, nullptr);
    QSignalSpy spy(handle, &RSplitterHandle::doubleClicked);
    SendMouse(handle, QEvent::MouseButtonDblClick, QPoint(1, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

// ---- resize line, paint box, frame, output edit, font dialog

struct ResizeCase
{
    const char* name;
    Qt::MouseButtons held;
    bool reports;
};

class LookWidgetsResizeLine : public LookWidgets, public ::testing::WithParamInterface<ResizeCase>
{
};

TEST_P(LookWidgetsResizeLine, ReportsMovesOnlyWithTheLeftButtonAlone)
{
    RResizeLine line;
    line.resize(10, 100);
    QSignalSpy spy(&line, qOverload<int>(&RResizeLine::resize));
    SendMouse(&line, QEvent::MouseButtonPress, QPoint(5, 50), Qt::LeftButton, GetParam().held);
    SendMouse(&line, QEvent::MouseMove, QPoint(12, 60), Qt::NoButton, GetParam().held);
    SendMouse(&line, QEvent::MouseMove, QPoint(12, 70), Qt::NoButton, GetParam().held); // same x
    SendMouse(&line, QEvent::MouseMove, QPoint(9, 70), Qt::NoButton, GetParam().held);
    if (!GetParam().reports) {
        EXPECT_EQ(spy.count(), 0);
        return;
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 7);
    EXPECT_EQ(spy[1][0].toInt(), -3);
    EXPECT_EQ(line.lastGlobalPos, line.mapToGlobal(QPoint(9, 70)));
}

INSTANTIATE_TEST_SUITE_P(, LookWidgetsResizeLine,
                         ::testing::Values(ResizeCase{"Left", Qt::LeftButton, true},
                                           ResizeCase{"Right", Qt::RightButton, false},
                                           ResizeCase{"LeftAndRight", Qt::LeftButton | Qt::RightButton, false},
                                           ResizeCase{"None", Qt::NoButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookWidgets, ResizeLineDrawsOnlyItsGrip)
{
    RResizeLine line;
    line.resize(12, 60);
    const QImage image = Grab(line);
    const QList<QRect> squares = RResizeLine::GripSquares(line.size());
    ASSERT_EQ(squares.size(), 6);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inSquare =
                std::any_of(squares.begin(), squares.end(), [&](const QRect& r) { return r.contains(x, y); });
            const QColor pixel = image.pixelColor(x, y);
            if (inSquare) {
                EXPECT_EQ(pixel, kGrip) << x << "," << y;
            } else {
                EXPECT_EQ(pixel.alpha(), 0) << x << "," << y;
            }
            painted += inSquare;
        }
    }
    EXPECT_EQ(painted, 24);
    // A triangle in the corner: the left column holds only the bottom square, the right one all three.
    EXPECT_TRUE(squares.contains(QRect(12 - 8, 60 - 3, 2, 2)));
    EXPECT_FALSE(squares.contains(QRect(12 - 8, 60 - 6, 2, 2)));
    EXPECT_TRUE(squares.contains(QRect(12 - 2, 60 - 9, 2, 2)));
}

TEST_F(LookWidgets, PaintBoxForwardsPaintPressAndHover)
{
    RPaintBox box;
    box.resize(50, 40);
    QObject::connect(&box, &RPaintBox::paint, [](QWidget* w, QPainter* p) { p->fillRect(w->rect(), Qt::red); });
    const QImage image = Grab(box);
    EXPECT_EQ(image.pixelColor(25, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));

    QSignalSpy press(&box, &RPaintBox::mousePress);
    QSignalSpy hover(&box, &RPaintBox::hover);
    SendMouse(&box, QEvent::MouseButtonPress, QPoint(7, 8), Qt::RightButton, Qt::RightButton);
    SendMouse(&box, QEvent::MouseButtonPress, QPoint(9, 11), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(press.count(), 1);
    EXPECT_EQ(press[0][0].toPoint(), QPoint(9, 11));

    SendHover(&box, QEvent::HoverMove, QPoint(30, 12));
    SendHover(&box, QEvent::HoverLeave, QPoint(30, 12));
    ASSERT_EQ(hover.count(), 2);
    EXPECT_EQ(hover[0][0].toPoint(), QPoint(30, 12));
    EXPECT_EQ(hover[1][0].toPoint(), QPoint(0, 0));
}

TEST_F(LookWidgets, FrameShowsItsParentsBackground)
{
    QWidget parent;
    parent.resize(80, 60);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 255));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* frame = new RFrame(&parent);
    frame->setGeometry(10, 10, 50, 30);
    // Even told to draw a thick box and given another background, it paints nothing.
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(3);
    QPalette own = frame->palette();
    own.setColor(QPalette::Window, Qt::yellow);
    own.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(own);
    const QImage image = Grab(parent);
    for (const QPoint p : {QPoint(10, 10), QPoint(11, 25), QPoint(35, 25), QPoint(59, 39)})
        EXPECT_EQ(image.pixelColor(p), QColor(0, 128, 255)) << p.x() << "," << p.y();
}

TEST_F(LookWidgets, OutputEditReportsDoubleClicks)
{
    ROutputEdit edit;
    edit.setPlainText(QStringLiteral("line one\nline two"));
    edit.resize(200, 100);
    edit.show();
    QApplication::processEvents();
    QSignalSpy spy(&edit, &ROutputEdit::doubleClicked);
    SendMouse(edit.viewport(), QEvent::MouseButtonDblClick, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    // The text area still handles it: the word under the pointer is selected.
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("line"));
}

TEST_F(LookWidgets, FontDialogReturnsTheChosenFont)
{
    const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 13);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick"));
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    bool ok = false;
    const QFont font = RFontDialog::getFont(&ok, QFont(QStringLiteral("DejaVu Sans"), 9), nullptr,
                                            QStringLiteral("Pick"), QFontDialog::DontUseNativeDialog);
    EXPECT_TRUE(ok);
    EXPECT_EQ(font.family(), chosen.family());
    EXPECT_EQ(font.pointSize(), 13);
}

} // namespace
