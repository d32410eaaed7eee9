#pragma once
// What the Database Manager's source files share: showing a message of its
// table and the details built from values.

#include "app/admin/database_manager.h"

#include <QString>
#include <string>

namespace lw {

// Shows the message with the caption "Database Manager"; the detail is the
// table's text followed by `detailTail`. Returns the box's answer (1 for
// OK or Yes).
int ShowManagerMessage(ManagerMessage message, const QString& detailTail = {},
                       const QString& givenHeading = {});

QString ModifyWarningDetail(const QString& name);
QString InvalidNameDetail(bool characterError);
QString WrongYearDetail(int year, const std::string& path);
QString BackupWarningDetail(const std::string& path, const std::string& name);
QString MoveDoneDetail(bool oldDeleted, const std::string& oldPath);

} // namespace lw
