#pragma once
// The Help menu's documents: shipped with the program and opened from its
// folder, or fetched from the support web site when the settings name one.

#include "app/common/help_site.h"

#include <QString>
#include <span>

namespace lw {

struct HelpLink {
    int command;
    const char* caption;
    // The document's path on the support site; its last part is the file's
    // name in the program's help folder.
    const char* path;
    // Made by the build from docs/. The License Agreement is not: no license
    // has been chosen yet, and the item says so until one is placed there.
    bool built;
};

// The Help menu's documents, in menu order.
std::span<const HelpLink> HelpLinks();

// Where the program keeps the document: its file in HelpDocumentsFolder().
QString HelpDocumentPath(const HelpLink& link);

// Opens the document: the site's copy when a site is set, else the shipped
// file through the desktop's opener. A file that is not there (or cannot be
// read) is never handed on: a box names the document and where it was looked
// for, or, for the License Agreement, says that none ships.
void OpenHelpDocument(const HelpLink& link);

} // namespace lw
