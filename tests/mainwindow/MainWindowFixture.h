#pragma once

// Builds the main window the way the program does before its first show, in the sandbox this test process got.

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RMainGlobals.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

class MainWindowFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        delete fFrame;
        fFrame = nullptr;
        fWindow = nullptr;
    }

    // What main does before the frame window: the configuration object and the built-in character sets.
    static void PrepareProcess()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
    }

    void Build()
    {
        PrepareProcess();
        fFrame = new TFormZyqEdWindow(nullptr);
        fWindow = fFrame->MainWindow();
        ASSERT_EQ(FormZyqEd, fWindow);
        ASSERT_EQ(FormZyqEdWindow, fFrame);
    }

    QString ConfigName() const { return gConfig->fConfigFilename; }

    TFormZyqEdWindow* fFrame = nullptr;
    TFormZyqEd* fWindow = nullptr;
};
