#pragma once
// The form printer: the IRS forms, each page its form image with the data
// written over it at the positions of the page's layout.

#include "app/output/prt_report.h"
#include "library/records/wx_format.h"

#include <array>
#include <string>

class PrtForm : public PrtReport {
public:
    static constexpr int kLayoutEntries = 400;

    PrtForm() = default;

    // Writes the text at the position of the layout entry of the page.
    virtual void PrintField(const std::string& text, int entry);

    const std::array<WX_FORMAT, kLayoutEntries>& Layout() const { return layout_; }

private:
    std::array<WX_FORMAT, kLayoutEntries> layout_{};
};
