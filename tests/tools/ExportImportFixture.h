#pragma once

// Shared by the export and import engine tests: the file engine around each test (from the checksum fixture: a
// progress, a fake main window for the status bar, an I/O seam that can cancel on a read), a configuration whose
// import and export settings a test may change, and helpers that run one export or import.

#include "ChecksumEngineFixture.h"
#include "RConfig.h"
#include "RExport.h"
#include "RImport.h"

#include <QFile>

class ExportImportFixture : public ChecksumEngineFixture
{
protected:
    void SetUp() override
    {
        ChecksumEngineFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
    }
    void TearDown() override
    {
        gConfig = fSavedConfig;
        ChecksumEngineFixture::TearDown();
    }

    // The bytes of a file object, whole.
    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(file->GetSize(), Qt::Uninitialized);
        if (!bytes.isEmpty())
            file->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // Imports text (written to a file of that name) into a new file object kept by the fixture.
    int Import(int format, const QByteArray& text, RFile** target, const QString& name = QStringLiteral("in.txt"))
    {
        const QString path = fDir.Write(name, text);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        *target = fFiles.back().get();
        RImport importer;
        return importer.ImportData(format, path, *target);
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
};
