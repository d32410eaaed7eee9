#pragma once
// The output devices. One device lives for one report run: the factory builds
// it, opens it, runs the one operation of the report kind and destroys it.
//
// The operations keep the order in which the kind table and the devices refer
// to them. A device that cannot serve an operation keeps the empty default.
// Each operation answers whether it completed, so that the factory can tell
// its caller.

#include <array>
#include <string>

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    virtual ~Report() = default;

    virtual bool Begin() { return false; }
    virtual void SetBold(bool) {}
    virtual void End() {}
    virtual void NewLine() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual bool Print1094B() { return true; }
    virtual bool Print1094C() { return true; }
    virtual bool Print1095B() { return true; }
    virtual bool Print1095C() { return true; }
    virtual bool CreateManifestFileB() { return true; }
    virtual bool CreateMessageFileB() { return true; }
    virtual bool CreateManifestFileC() { return true; }
    virtual bool CreateMessageFileC() { return true; }
    virtual bool Empty() { return true; }
    virtual bool PrintMessage() { return true; }

    // The document name used by print jobs and page footers.
    void SetDocumentName(std::string name) { documentName_ = std::move(name); }
    const std::string& DocumentName() const { return documentName_; }

private:
    std::string documentName_;
};

// The printer devices, PrtReport (text pages) and PrtForm (the forms over
// their images), are declared in prt_report.h and prt_form.h.

// Report kinds 0 to 9 and the operation each one runs.
using ReportOperation = bool (Report::*)();
inline constexpr std::array<ReportOperation, 10> kReportKinds = {
    &Report::Print1094B,          // 0 Form 1094-B
    &Report::Print1095B,          // 1 Forms 1095-B
    &Report::Print1094C,          // 2 Form 1094-C
    &Report::Print1095C,          // 3 Forms 1095-C
    &Report::CreateMessageFileB,  // 4 1094-B/1095-B form data
    &Report::CreateManifestFileB, // 5 1094-B/1095-B manifest
    &Report::CreateMessageFileC,  // 6 1094-C/1095-C form data
    &Report::CreateManifestFileC, // 7 1094-C/1095-C manifest
    &Report::Empty,               // 8 nothing
    &Report::PrintMessage,        // 9 titled message
};
