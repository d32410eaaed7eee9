#include "app/state/open_elsewhere.h"

#include "app/common/message_box.h"
#include "app/state/app_globals.h"

namespace lw {

bool ReplaceGoesOn(const std::string& path, const QString& caption)
{
    if (createDatabaseFacade.CompanyFileOpenElsewhere(path) != 1) {
        return true;
    }
    const QString breakLine = QStringLiteral("\r\n");
    SetMessageBoxText1(
        caption, QString::fromUtf8(kOpenElsewhereHeading),
        QStringLiteral("Another copy of Larchwell 1095, on this computer or on another one that "
                       "shares the folder, has this database open:") +
            breakLine + breakLine + QStringLiteral("\t") + QString::fromStdString(path) + breakLine +
            breakLine +
            QStringLiteral("Replaced now, that copy goes on working on the file it opened, and "
                           "what it saves from then on is lost. Close the database there first.") +
            breakLine + breakLine + QStringLiteral("Replace it anyway?"),
        kMessageQuestion);
    // Yes, No and Cancel, No the default: Enter leaves the file as it is.
    message1AltButtons = true;
    return messageBox1.DoModal() == kAnswerButton1;
}

QString ReplacedFileText()
{
    if (createDatabaseFacade.CompanyFileReplaced() != 1) {
        return {};
    }
    return QString::fromUtf8(kReplacedFileHeading) + QStringLiteral("\n\n") +
           QStringLiteral("Another program replaced or removed the file of the open database after it was "
                          "opened here (for example by restoring a backup or restarting the new year):") +
           QStringLiteral("\n\n\t") + QString::fromStdString(createDatabaseFacade.getpathcom()) +
           QStringLiteral("\n\nNothing can be saved to the file opened here any more, and nothing was saved. "
                          "Close the database and open it again to work on the file now in its place, then "
                          "enter the change again.");
}

QString StoreRefusalText(const char* generic)
{
    const QString replaced = ReplacedFileText();
    return replaced.isEmpty() ? QString::fromUtf8(generic) : replaced;
}

} // namespace lw
