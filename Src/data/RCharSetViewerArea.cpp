#include "RCharSetViewerArea.h"

#include "RCharSetViewer.h"
#include "ui_CharSetViewerArea.h"

#include <QSignalBlocker>

RCharSetViewerArea::RCharSetViewerArea(QWidget* parent) : QWidget(parent), ui(new Ui::RCharSetViewerArea)
{
    ui->setupUi(this);
    connect(ui->ScrollBarRight, &QScrollBar::valueChanged, this, &RCharSetViewerArea::on_ScrollBarRight_valueChanged);
    connect(ui->ScrollBarBottom, &QScrollBar::valueChanged, this, &RCharSetViewerArea::on_ScrollBarBottom_valueChanged);
    connect(ui->Viewer, &RCharSetViewer::Resize, this, &RCharSetViewerArea::on_Viewer_Resize);
    ui->EditPosition->hide();
    connect(ui->Viewer, &RCharSetViewer::CharClicked, this, &RCharSetViewerArea::CharClicked);
    SetupScrollBars();
}

RCharSetViewerArea::~RCharSetViewerArea() = default;

RCharSetViewer* RCharSetViewerArea::GetViewer() const
{
    return ui->Viewer;
}

void RCharSetViewerArea::SetCharSet(RCharSet* charSet)
{
    ui->Viewer->SetCharSet(charSet);
}

int RCharSetViewerArea::GetSelected() const
{
    return ui->Viewer->GetSelected();
}

void RCharSetViewerArea::SetSelected(int cell)
{
    ui->Viewer->SetSelected(cell);
}

int RCharSetViewerArea::GetSelectedUCS4() const
{
    return ui->Viewer->GetSelectedUCS4();
}

void RCharSetViewerArea::SetSelectedUCS4(int codePoint)
{
    ui->Viewer->SetSelectedUCS4(codePoint);
}

// Selecting and scrolling from outside change the page without a layout: the bars follow here.
void RCharSetViewerArea::Select(int code)
{
    ui->Viewer->Select(code);
    SetupScrollBars();
}

int RCharSetViewerArea::GetScrollX() const
{
    return ui->Viewer->GetScrollX();
}

void RCharSetViewerArea::ScrollX(int page)
{
    ui->Viewer->ScrollX(page);
    SetupScrollBars();
}

void RCharSetViewerArea::SetFont(const QFont& font)
{
    ui->Viewer->SetFont(font);
}

void RCharSetViewerArea::on_ScrollBarRight_valueChanged(int value)
{
    ui->Viewer->ScrollY(value);
}

void RCharSetViewerArea::on_ScrollBarBottom_valueChanged(int value)
{
    ui->Viewer->ScrollX(value);
}

void RCharSetViewerArea::on_Viewer_Resize()
{
    SetupScrollBars();
}

void RCharSetViewerArea::SetupScrollBars()
{
    const RCharSetViewer* viewer = ui->Viewer;
    {
        // The bars only mirror the viewer here; their own signals would scroll it back to a stale value.
        const QSignalBlocker blockRight(ui->ScrollBarRight);
        ui->ScrollBarRight->setRange(0, viewer->GetMaxScrollY());
        ui->ScrollBarRight->setValue(viewer->GetScrollY());
        ui->ScrollBarRight->setPageStep(viewer->GetVisibleHeight());
    }
    ui->ScrollBarRight->setVisible(viewer->GetMaxScrollY() > 0);
    {
        const QSignalBlocker blockBottom(ui->ScrollBarBottom);
        ui->ScrollBarBottom->setRange(0, viewer->GetMaxPage());
        ui->ScrollBarBottom->setValue(viewer->GetScrollX());
        ui->ScrollBarBottom->setPageStep(0);
    }
    ui->FrameBottom->setVisible(viewer->GetMaxPage() > 0);
}
