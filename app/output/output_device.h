#pragma once
// The output-device factory: one call produces one output, a printed form, a
// printed text or an e-file XML file.

#include "platform/system/clock.h"

#include <string>

// Output devices.
inline constexpr int kDeviceNone = 6;
inline constexpr int kDevicePrinter = 7;
inline constexpr int kDeviceFile = 8;

// The printed report kinds, which the printer device serves.
inline constexpr int kKindForm1094B = 0;
inline constexpr int kKindForms1095B = 1;
inline constexpr int kKindForm1094C = 2;
inline constexpr int kKindForms1095C = 3;
inline constexpr int kKindMessage = 9;

// The e-file report kinds, which the file device serves.
inline constexpr int kKindFormDataB = 4;
inline constexpr int kKindManifestB = 5;
inline constexpr int kKindFormDataC = 6;
inline constexpr int kKindManifestC = 7;

// Runs the report kind of `currentReportKind` on the device: builds the
// device, opens it (for a file, after the user chose one in Save As), runs
// the kind's operation and closes it. Answers whether the operation ran and
// completed; cancelling, an unknown kind or device and failures answer false.
bool createOutputDevice(int device);

// Writes an e-file of the 1094-B family (`general`) or the 1094-C family: the
// form-data file, then its manifest, each after its own Save As. The two are
// filed only together, so when the manifest is cancelled or not written the
// form-data file is taken away again and a message says the e-file is not
// complete. What the two files store (the numbering, the form-data file's
// path and size, the transmission's identifier) goes into one transaction,
// taken once the form-data file is chosen and committed only with the
// manifest: an e-file not made whole stores none of it. Answers whether both
// files were written.
bool createEFileFiles(bool general);

// Why an e-file was not begun.
inline constexpr const char* kEFileNotCreatedHeading = "The e-file was not created.";
inline constexpr const char* kEFileIncompleteHeading = "The e-file is not complete.";
// %1 is the path of the form-data file that was taken away.
inline constexpr const char* kEFileIncompleteDetail =
    "The manifest was not saved, and the IRS accepts a form-data file only together with its manifest, "
    "so the form-data file was not kept:\n\n\t%1\n\nNothing is ready to file yet. Choose 'E File...' in the "
    "File menu again, then 'Create E-File Now', and save both files: first the form-data file, then its "
    "manifest.";

// The form-data file name of report kind 4 ("1094B_Request_") or 6
// ("1094C_Request_"): the transmitter control code, then the UTC time stamp
// with milliseconds and "Z.xml".
std::string FormDataFileName(int kind, const std::string& tcc, lw::Clock::time_point moment);
