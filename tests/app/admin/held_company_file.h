#pragma once
// Another program holding a company file, as the backup and restore tests
// make one hold it, and the wait for it as they see it.

#include "app/state/write_lock_wait.h"
#include "platform/ui/progress_window.h"
#include "support/held_by_child.h"

#include <QLabel>
#include <QWidget>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace lw::test {

// Another process with the file at `path` open, holding what `statement`
// takes ("begin exclusive;", "begin immediate;", or a read in a
// transaction) until it is let go.
inline std::unique_ptr<HeldByChild> HoldInAnotherProcess(const std::string& path,
                                                         const std::string& statement)
{
    auto db = std::make_shared<sqlite3*>(nullptr);
    return std::make_unique<HeldByChild>(
        [db, path, statement] {
            return sqlite3_open(path.c_str(), db.get()) == SQLITE_OK &&
                   sqlite3_exec(*db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        [db] {
            sqlite3_exec(*db, "rollback;", nullptr, nullptr, nullptr);
            sqlite3_close(*db);
        });
}

// Whether the wait window is the program's wait for another program that
// holds the file, seen here for the first time: it is marked as seen.
inline bool FirstSightOfHeldFileWait(ui::ProgressWindow& wait)
{
    QWidget* window = wait.Window();
    bool held = false;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        held = held || (label->isVisible() && label->text() == QString::fromUtf8(kFileHeldText));
    }
    if (!held || window->property("seen").toBool()) {
        return false;
    }
    window->setProperty("seen", true);
    return true;
}

} // namespace lw::test
