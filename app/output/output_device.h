#pragma once
// The output-device factory: one call produces one output, a printed form, a
// printed text or an e-file XML file.

#include "platform/system/clock.h"

#include <string>

// Output devices.
inline constexpr int kDeviceNone = 6;
inline constexpr int kDevicePrinter = 7;
inline constexpr int kDeviceFile = 8;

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

// The form-data file name of report kind 4 ("1094B_Request_") or 6
// ("1094C_Request_"): the transmitter control code, then the UTC time stamp
// with milliseconds and "Z.xml".
std::string FormDataFileName(int kind, const std::string& tcc, lw::Clock::time_point moment);
