#pragma once

// The process dialogs over a described platform (the in-process source), with a theme whose process colours are
// all distinct, so that painted pixels tell which slot drew them.

#include "BoxAnswerer.h"
#include "DataEngineFixture.h"
#include "InProcessSource.h"
#include "RAppGlobals.h"
#include "RProcess.h"
#include "RTheme.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

class ProcessDialogFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        fSavedSuppress = gSuppressErrors;
        gSuppressErrors = false;
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        const int themeSlots[] = {97, 98, 101, 102, 103, 104, 107, 108};
        for (int i = 0; i < int(std::size(themeSlots)); ++i)
            fTheme->SetColor(themeSlots[i], RColor(0x102030 + 0x1F0B05 * (i + 1)));
        auto source = std::make_unique<InProcessSource>(true);
        fSource = source.get();
        RProcess::InstallSource(std::move(source));
    }
    void TearDown() override
    {
        RProcess::Deinitialize();
        gTheme = fSavedTheme;
        gSuppressErrors = fSavedSuppress;
        EngineFixture::TearDown();
    }

    static QColor Slot(int slot) { return gTheme->GetQColor(slot); }

    // The example process: A read-only, B free, C read/write, the first two inside module "m".
    InProcessSource::Process& AddExample(const QString& name = QStringLiteral("example"), int id = 7)
    {
        InProcessSource::Process& process = fSource->Add(name, id);
        process.heaps = {Heap(0x100, 0x10, 0x1), Heap(0x200, 0x20, 0x200), Heap(0x300, 0x8, 0x3)};
        process.modules = {RProcessModule{QStringLiteral("m"), 0x100, 0x200}};
        return process;
    }

    static RProcessHeap Heap(Ruint64 start, Ruint64 size, int flags)
    {
        RProcessHeap heap;
        heap.startAddress = start;
        heap.size = size;
        heap.flags = flags;
        return heap;
    }

    // A fresh white image of the size, painted by paint.
    template <class Paint> static QImage Painted(int width, int height, Paint paint)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(&painter);
        painter.end();
        return image;
    }

    InProcessSource* fSource = nullptr;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
    bool fSavedSuppress = false;
};
