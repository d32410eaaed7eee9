#pragma once
// The output-device factory: one call produces one output, a printed form, a
// printed text or an e-file XML file.

#include "platform/system/clock.h"

#include <functional>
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

// Writes an e-file of the 1094-B family (`general`) or the 1094-C family.
// Both names are asked first (the form-data file's Save As, then the
// manifest's, each titled with the file it asks for; the open company file,
// its journals, what is no regular file and, for the manifest, a form-data
// file are refused and asked again), while nothing holds the company file. Then the file is taken through the
// one lock wait, and both files are written in one transaction in one wait window: what they store (the
// numbering, the form-data file's path, name and size, the transmission's identifier) is committed together
// with the files' temporary and final names, or nothing is. Only then do the files take their names, the
// manifest first; a file replaces only the file its clerk agreed to replace, as it was then, and is otherwise
// saved beside the file that has its name. The boxes come last, with the file free: both success boxes, or
// one that says why the e-file was not made. Before it writes, it finishes
// what earlier e-files left: the files of a committed run killed before they
// had their names take them as the run would have (said in a box), wherever
// the company file or their folder went since, and files our killed runs
// left in the chosen folders are removed. Highlighted employees another
// program deleted meanwhile are named and left out. Answers whether both
// files were written and placed.
bool createEFileFiles(bool general);

// Tests: told each step of an e-file once its files are written ("awaiting
// commit", "committed", "manifest placed", "form-data placed").
void SetEFileStepHookForTests(std::function<void(const std::string& step)> hook);

// Highlighted employees another program deleted before the e-file read
// them: named, and left out of the e-file.
inline constexpr const char* kDeletedBeforeEFileHeading = "Not every highlighted employee is in the e-file.";
inline constexpr const char* kDeletedBeforeEFile =
    "These are left out of the e-file, as another user deleted them after the employee list was shown:";
inline constexpr const char* kNoneLeftToEFile =
    "No highlighted employee is left: the e-file was not created.";

// Why an e-file was not made.
inline constexpr const char* kEFileNotCreatedHeading = "The e-file was not created.";
// What an e-file that was not made leaves stored: the transmitter's details,
// stored when Create E-File Now was clicked, so that a retry finds them.
inline constexpr const char* kEFileDetailsKept =
    "The transmitter's details you typed were kept. Choose 'E File...' in the File menu again, then "
    "'Create E-File Now', to create the e-file.";

// The form-data file name of report kind 4 ("1094B_Request_") or 6
// ("1094C_Request_"): the transmitter control code, then the UTC time stamp
// with milliseconds and "Z.xml".
std::string FormDataFileName(int kind, const std::string& tcc, lw::Clock::time_point moment);
