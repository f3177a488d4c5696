#pragma once

// The options dialog over a configuration of its own, written to and read from a sandbox folder.

#include "ConfigFixture.h"
#include "FormOptions.h"
#include "RHelp.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

class OptionsFixture : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = fConfig.get();
        fConfig->CreateDefaults();
        TFormOptions::RegisterOptions(*fConfig);
        TFormOptions::fOptions = TFormOptionsOptions();
        fDialog = std::make_unique<TFormOptions>(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                              Qt::WindowCloseButtonHint);
        FormOptions = fDialog.get();
    }

    void TearDown() override
    {
        fDialog.reset();
        TFormOptions::fOptions = TFormOptionsOptions();
        gConfig = fSavedConfig;
        ConfigFixture::TearDown();
    }

    // The bytes of the configuration file as gConfig writes it now.
    QByteArray Written()
    {
        fConfig->Write();
        return ReadAll(fConfig->fConfigFilename);
    }

    // Presses OK the way the user does; the message boxes it raises are the closer's.
    void PressOK() { fDialog->ButtonOK->click(); }

    RConfig* fSavedConfig = nullptr;
    std::unique_ptr<TFormOptions> fDialog;
};

// A help viewer that writes every command it is sent to a file, so that the topics shown can be read back.
class RecordingHelpViewer
{
public:
    RecordingHelpViewer()
    {
        const QString viewer = fDir.Write(QStringLiteral("assistant"), R"(#!/bin/sh
dir=$(dirname "$0")
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)");
        QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        RHelp::Initialize(fDir.Write(QStringLiteral("ZyqEditor.qhc"), "collection"), viewer);
    }
    ~RecordingHelpViewer() { RHelp::Deinitialize(); }

    // The topics asked for so far, once count of them arrived.
    QStringList Topics(int count) const
    {
        QDeadlineTimer deadline(10000);
        QStringList topics;
        while (!deadline.hasExpired()) {
            topics.clear();
            for (const QByteArray& line : ReadAll(fDir.Path(QStringLiteral("stdin"))).split('\n')) {
                const int slash = line.lastIndexOf('/');
                if (!line.isEmpty() && slash >= 0)
                    topics << QString::fromUtf8(line.mid(slash + 1)).remove(QStringLiteral(".htm"));
            }
            if (topics.size() >= count)
                break;
            QThread::msleep(5);
        }
        return topics;
    }

private:
    TestDir fDir;
};
