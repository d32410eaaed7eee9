#pragma once
// The texts of the main window's commands: the lines of the print and e-file
// error list, the incomplete-record message, and the refusals of the
// conversions (shown under kConversionFailedCaption) and of Admin.

#include <QString>
#include <string>

namespace lw {

inline constexpr const char* kEmployerWithErrors = "EMPLOYER WITH ERRORS:";
inline constexpr const char* kNamesFiledAsHeading = "NAMES FILED WITHOUT A \"?\":";
inline constexpr const char* kEmployeeWithErrors = "EMPLOYEE WITH ERRORS:";
inline constexpr const char* kIncompleteEnd = " ' Information is incomplete to proceed to EFile.";
inline constexpr const char* kEmployerIncompleteHeading = "Employer with incomplete information.";
inline constexpr const char* kEmployeesIncompleteHeading = "Employees with incomplete information.";
inline constexpr const char* kEFileWarningHeading = "Warning!";
inline constexpr const char* kEFileWarningText =
    "Only highlighted Employees and/or Employers will be included in the E-file. \r\nPlease make sure you "
    "have "
    "the correct information highlighted before you create your E-file.";
inline constexpr const char* kSelectGeneralToConvert =
    "\n\n\n\t\t\t       Please Select General Employer to Convert.";
inline constexpr const char* kSelectAleToConvert =
    "\n\n\n\t\t\t           Please Select ALE Employer to Convert.";
inline constexpr const char* kAdminRequiredCaption = "Administrator Login Required";
inline constexpr const char* kAdminRequiredText =
    "\n\n\n\t\t                Please login as an Administrator to access Admin.";

// Which command an employee line is for: E File writes no blank after the
// comma, Print Forms for Employee writes one.
enum class LineUse { EFile, Print };

// "    " and the employer's name.
QString EmployerErrorLine(const std::string& name);
// "    ", the last name, "," (E File) or ", " (Print), the first name, " " and
// the middle name, which is there even when empty.
QString EmployeeErrorLine(LineUse use, const std::string& last, const std::string& first,
                          const std::string& middle);
// What printing a transmittal for some of an employer's forms says: the
// line that counts them (1094-B line 9, 1094-C line 18), the number it
// prints and the number the employer has.
QString TransmittalCountText(bool ale, int counted, int total);
// "'" name " ' Information is incomplete to proceed to EFile."
QString IncompleteEmployerText(const std::string& name);
// "'" last "," first [" " middle] " ' Information is incomplete to proceed to
// EFile." and a line end.
QString IncompleteEmployeeText(const std::string& last, const std::string& first, const std::string& middle);

} // namespace lw
