// Hover events, tool-tip events and the hover check timer of the editor widget, with the pointer placed by the
// test; the tips are Qt's own tool tips, read back through QToolTip.

#include "PaintProbe.h"
#include "RBreakpointSource.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QThread>
#include <QToolTip>
#include <gtest/gtest.h>
#include <set>

namespace {

// Runs the event loop until the condition holds or five seconds have passed; the caller checks the result.
template <typename Condition> bool WaitFor(Condition condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return condition();
}

class LineBreakpoints : public RBreakpointSource
{
public:
    int GetNumBreakpoints() override { return int(lines.size()); }
    int HasBreakpoint(Rint64 line) override { return lines.count(line) ? 1 : 0; }
    std::set<Rint64> lines;
};

class WidgetHints : public PointedPaintView
{
protected:
    void SetUp() override
    {
        SetUpPointed(QPoint(400, 200));
        HideTip();
    }

    void TearDown() override
    {
        HideTip();
        PointedPaintView::TearDown();
    }

    // Twenty numbered lines.
    void TwentyLines()
    {
        QByteArray text;
        for (int i = 1; i <= 20; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        OpenText(text);
    }

    // A tip hides after a short fade; the next case must not see the last one's.
    static void HideTip()
    {
        QToolTip::hideText();
        ASSERT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
    }

    static QString ShownTip() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

    void Hover(QEvent::Type type, QPoint at)
    {
        fPointed->fMouse = at;
        QHoverEvent event(type, QPointF(at), fEditor->mapToGlobal(QPointF(at)), QPointF(at));
        QCoreApplication::sendEvent(fEditor.get(), &event);
    }

    bool ToolTipAt(QPoint at)
    {
        QHelpEvent event(QEvent::ToolTip, at, fEditor->mapToGlobal(at));
        return QCoreApplication::sendEvent(fEditor.get(), &event);
    }

    // A point in the address column on a row, and one in the data of it.
    QPoint InAddresses(int row) const { return QPoint(1, RowTop(row) + fEditor->GetRowHeight() / 2); }
    QPoint InData(int row) const { return QPoint(fEditor->GetAddressWidth() + 20, RowTop(row) + 3); }
};

TEST_F(WidgetHints, HiddenLineNumbersShowOnTheHoverLine)
{
    TwentyLines();
    fEditor->SetAddressType(4);
    fEditor->SetAddressAutoHide(1);
    fEditor->SetHoverLineColor(0x0000FF);
    fEditor->show();

    Hover(QEvent::HoverMove, InAddresses(9));
    EXPECT_EQ(fEditor->GetHoverLine(), 9);
    EXPECT_EQ(ShownTip(), QStringLiteral("Line 10"));
    EXPECT_EQ(fEditor->cursor().shape(), Qt::ArrowCursor);
    const QImage hovered = Paint();
    EXPECT_EQ(hovered.pixelColor(0, RowTop(9) + 1), Q(0x0000FF)) << "the hover strip marks the row";
    EXPECT_NE(hovered.pixelColor(0, RowTop(8) + 1), Q(0x0000FF));

    Hover(QEvent::HoverMove, InData(9));
    EXPECT_EQ(fEditor->GetHoverLine(), -1);
    EXPECT_EQ(fEditor->cursor().shape(), Qt::IBeamCursor);
    EXPECT_NE(Paint().pixelColor(0, RowTop(9) + 1), Q(0x0000FF));
}

TEST_F(WidgetHints, HiddenHexAddressIsTheRowsAddress)
{
    OpenHex(QByteArray(16 * 40, 'x'));
    fEditor->SetAddressAutoHide(1);
    ASSERT_TRUE(ToolTipAt(InAddresses(3)));
    EXPECT_EQ(ShownTip().trimmed(), QStringLiteral("0030"));
    EXPECT_EQ(fEditor->GetHoverLine(), -1) << "only hovering moves the hover line";
}

TEST_F(WidgetHints, ShownAddressesGiveTheArrowButNoHoverLine)
{
    TwentyLines();
    fEditor->SetAddressType(4);
    fEditor->show();
    Hover(QEvent::HoverMove, InAddresses(4));
    EXPECT_EQ(fEditor->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(fEditor->GetHoverLine(), -1);
    EXPECT_EQ(ShownTip(), QString()) << "shown line numbers need no hint";
}

struct DebugCase
{
    const char* name;
    Rint64 debugLine;
    bool breakpoint;
    int enabled;
    int modified;
    const char* tip;
};

class WidgetHintsDebugger : public WidgetHints, public ::testing::WithParamInterface<DebugCase>
{
};

TEST_P(WidgetHintsDebugger, AddressTipNamesDebuggerAndBreakpoint)
{
    const DebugCase& c = GetParam();
    TwentyLines();
    fEditor->SetAddressType(4);
    fEditor->SetAllowAddressClick(1);
    LineBreakpoints breakpoints;
    if (c.breakpoint)
        breakpoints.lines.insert(3);
    fEditor->SetBreakpoints(&breakpoints);
    fEditor->SetDebugActiveLine(c.debugLine);
    fEditor->SetDebugEnabled(c.enabled);
    fEditor->SetDebugIsModified(c.modified);

    EXPECT_TRUE(ToolTipAt(InAddresses(3)));
    EXPECT_EQ(ShownTip(), QString::fromLatin1(c.tip));
    fEditor->SetBreakpoints(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    , WidgetHintsDebugger,
    ::testing::Values(DebugCase{"StoppedOnBreakpoint", 3, true, 1, 0, "Debugger stopped at line - Breakpoint Set"},
                      DebugCase{"StoppedElsewhere", 5, true, 1, 0, "Breakpoint Set"},
                      DebugCase{"StoppedNoBreakpoint", 3, false, 1, 0, "Debugger stopped at line"},
                      DebugCase{"DebuggingOff", -1, true, 0, 0, "Breakpoint Disabled (Debugging currently turned off)"},
                      DebugCase{"SourceChanged", -1, true, 1, 1, "Breakpoint Disabled (Source has been modified)"},
                      DebugCase{"Nothing", -1, false, 1, 0, ""}),
    [](const ::testing::TestParamInfo<DebugCase>& info) { return std::string(info.param.name); });

TEST_F(WidgetHints, DebuggerTextsNeedAddressClicks)
{
    TwentyLines();
    LineBreakpoints breakpoints;
    breakpoints.lines.insert(3);
    fEditor->SetBreakpoints(&breakpoints);
    fEditor->SetDebugActiveLine(3);
    ToolTipAt(InAddresses(3));
    EXPECT_EQ(ShownTip(), QString()) << "a data file's view shows no debugger state";
    fEditor->SetBreakpoints(nullptr);
}

struct DataHintCase
{
    const char* name;
    int showHint;
    int debugHints;
    const char* debugText;
    const char* tip;
    int templateAsks;
};

class WidgetHintsData : public WidgetHints, public ::testing::WithParamInterface<DataHintCase>
{
};

TEST_P(WidgetHintsData, DebugHintFirstThenTemplateHint)
{
    const DataHintCase& c = GetParam();
    OpenHex(QByteArray(256, 'x'));
    fEditor->SetShowHint(c.showHint);
    {
        REditOptions options = fEditor->GetOptions();
        options.fDebugHints = c.debugHints;
        fEditor->SetOptions(options);
    }
    fEditor->SetSelection(4, 2, 0, -1);
    Rint64 debugPos = -1, debugSelStart = -1, debugSelSize = -1, templatePos = -1;
    int templateAsks = 0;
    QObject::connect(fEditor.get(), &REditZyq::OnDebugHint,
                     [&](Rint64 pos, int, Rint64 selStart, Rint64 selSize, QString& hint) {
                         debugPos = pos;
                         debugSelStart = selStart;
                         debugSelSize = selSize;
                         hint = QString::fromLatin1(c.debugText);
                     });
    QObject::connect(fEditor.get(), &REditZyq::OnTemplateHint, [&](Rint64 pos, int, QString& hint) {
        ++templateAsks;
        templatePos = pos;
        hint = QStringLiteral("int value");
    });

    const QPoint at = Cell(2, 5);
    EXPECT_TRUE(ToolTipAt(at));
    EXPECT_EQ(ShownTip(), QString::fromLatin1(c.tip));
    EXPECT_EQ(templateAsks, c.templateAsks);
    if (c.debugHints) {
        EXPECT_EQ(debugPos, 2 * 16 + 5);
        EXPECT_EQ(debugSelStart, 4);
        EXPECT_EQ(debugSelSize, 2);
    }
    if (c.templateAsks) {
        EXPECT_EQ(templatePos, 2 * 16 + 5);
    }
}

INSTANTIATE_TEST_SUITE_P(, WidgetHintsData,
                         ::testing::Values(DataHintCase{"EmptyDebugHint", 1, 1, "", "int value", 1},
                                           DataHintCase{"DebugHintWins", 1, 1, "x = 3", "x = 3", 0},
                                           DataHintCase{"OnlyTemplate", 1, 0, "x = 3", "int value", 1},
                                           DataHintCase{"OnlyDebug", 0, 1, "x = 3", "x = 3", 0},
                                           DataHintCase{"OnlyDebugEmpty", 0, 1, "", "", 0}),
                         [](const ::testing::TestParamInfo<DataHintCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WidgetHints, HintOffHidesTheShownTip)
{
    OpenHex(QByteArray(256, 'x'));
    QObject::connect(fEditor.get(), &REditZyq::OnTemplateHint,
                     [](Rint64, int, QString& hint) { hint = QStringLiteral("int value"); });
    ToolTipAt(Cell(1, 1));
    ASSERT_EQ(ShownTip(), QStringLiteral("int value"));
    fEditor->SetShowHint(0);
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
    EXPECT_EQ(fEditor->GetShowHint(), 0);
}

TEST_F(WidgetHints, ToolTipPastTheDataHidesTheTip)
{
    OpenHex(QByteArray(256, 'x'));
    QObject::connect(fEditor.get(), &REditZyq::OnTemplateHint,
                     [](Rint64, int, QString& hint) { hint = QStringLiteral("int value"); });
    ToolTipAt(Cell(1, 1));
    ASSERT_EQ(ShownTip(), QStringLiteral("int value"));
    EXPECT_TRUE(ToolTipAt(QPoint(fEditor->width() - 2, RowTop(1) + 2)));
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(WidgetHints, LeavingClearsHoverLineAtOnceAndVariableOnceOutside)
{
    OpenHex(QByteArray(256, 'x'));
    fEditor->SetAddressAutoHide(1);
    Hover(QEvent::HoverMove, InAddresses(2));
    ASSERT_EQ(fEditor->GetHoverLine(), 2);
    fEditor->SetHighlightedVariable(4, 8);

    Hover(QEvent::HoverLeave, InData(2));
    EXPECT_EQ(fEditor->GetHoverLine(), -1);
    EXPECT_TRUE(fEditor->IsHoverCheckTimerActive());
    fEditor->HoverCheckTick();
    EXPECT_EQ(fEditor->GetHighlightVarStart(), 4) << "the pointer is still over the widget";

    fPointed->fMouse = QPoint(-3, 50);
    fEditor->HoverCheckTick();
    EXPECT_EQ(fEditor->GetHighlightVarStart(), -1);
    EXPECT_FALSE(fEditor->IsHoverCheckTimerActive());
}

TEST_F(WidgetHints, HoverCheckRunsOnItsTimerAndStopsOnReturn)
{
    OpenHex(QByteArray(256, 'x'));
    fEditor->SetHighlightedVariable(4, 8);
    Hover(QEvent::HoverLeave, QPoint(10, 10));
    Hover(QEvent::HoverMove, InData(1));
    EXPECT_FALSE(fEditor->IsHoverCheckTimerActive()) << "coming back stops the check";

    Hover(QEvent::HoverLeave, QPoint(10, 10));
    fPointed->fMouse = QPoint(900, 50);
    EXPECT_TRUE(WaitFor([this] { return fEditor->GetHighlightVarStart() == -1; }));
    EXPECT_FALSE(fEditor->IsHoverCheckTimerActive());
}

} // namespace
