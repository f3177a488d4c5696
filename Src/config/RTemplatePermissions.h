#pragma once

#include <QString>
#include <cstdio>

// The permission word the user granted one template, kept in the configuration by the template's file name.
// The word's bits are RSettings::kPermissionGroups shifted as described there.
class RTemplatePermissions
{
public:
    int Write(FILE* file) const;
    // Sets the defaults first; -1 when the stream ended inside the record, else 0.
    int Read(FILE* file);
    RTemplatePermissions* Copy() const { return new RTemplatePermissions(*this); }

    QString fFilename;
    int fPermissions = 0;
};
