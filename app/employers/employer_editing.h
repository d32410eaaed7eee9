#pragma once
// The steps both employer editors take alike when a save is refused, fails or
// is asked about.

#include "library/records/edited_record.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace lw {

class FormErrorDialog;

enum class ErrorAnswer { GoOn, NameMissing, Cancelled };

// After a failed check: a missing name stops the save with its own message;
// any other failed field is listed in `list`, whose "Continue Anyway" lets
// the save go on; a list of names filed without a "?" only (`notesOnly`)
// shows as the note it is. An empty list goes on. A list shown sets
// employerRedMarking, so that the editor's next paint draws the fields it
// named red.
ErrorAnswer ConfirmEmployerErrors(bool nameMissing, std::vector<QString> messages, bool notesOnly,
                                  FormErrorDialog& list);

// True when the employer was saved; otherwise tells the user why not: the
// store refused it, or another user saved the employer `name` meanwhile.
bool ReportEmployerSave(EditedSave saved, const std::string& name);
// Runs the editor's `save` and reports as ReportEmployerSave does; a save
// that gave up on a file another program held says so under `caption`.
bool SaveEmployer(const std::function<EditedSave()>& save, const std::string& name, const char* caption);

// After an employer's name was corrected (NameToCorrect) and saved: the
// catalogue's entry of the open database that named the company by its old
// name names it by the new one, so that Start New Year still finds it.
void CatalogueCorrectedName(const std::string& before, const std::string& after);

// The save-before-closing question under the editor's caption: Yes runs
// `save`, No runs `close`, Cancel leaves the editor as it is.
void AskSaveBeforeClosing(const char* caption, const std::function<void()>& save,
                          const std::function<void()>& close);

} // namespace lw
