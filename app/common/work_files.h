#pragma once
// The files a run of the program makes for itself in a folder that other runs
// share (clerks with one documents folder, or two programs of one clerk):
// staged copies of a chosen file, scratch databases and partial copies. Each
// carries the run's tag in its name, so that no two runs ever write one
// file, and the run holds the open mark (open_file_mark.h) on it for as long
// as the file may be there. A run is gone once nothing holds that mark: its
// process ended, or was killed. Only then are its work files cleared, by the
// next start or by another run's copy into the folder.
//
// Names, with <tag> this run's "~<process id>-<16 hex digits>-<serial>":
//   <stem>.<tag>.db          a staged copy or scratch database (kStagedStem,
//                            kNewDatabaseStem)
//   .<target>.<tag>.copying  a copy or make on its way to <target>
// Only a name with a run's tag is a work file: the same names without it (an
// earlier edition's, or a user's ".notes.copying") are left alone.

#include "platform/system/open_file_mark.h"

#include <string>

namespace lw {

// A staged copy of a chosen file (a prior year, a backup, a catalogue).
inline constexpr const char* kStagedStem = "temporaryRestoreDatabase";
// The scratch database that shows what a new company database holds.
inline constexpr const char* kNewDatabaseStem = "temporaryNewDatabase";
inline constexpr const char* kPartialCopySuffix = ".copying";

// A new name for a work file of this run: "." and the tag added to `stem`,
// then `ending`; no two calls in a run give the same name.
std::string WorkFileName(const std::string& stem, const std::string& ending);

// Whether the name (no folder) is one of a work file, of any run.
bool IsWorkFileName(const std::string& name);

// Whether the work file at `path` is not this run's and no other run holds
// its mark: whatever made it is gone, and the file may be cleared. A mark
// that cannot be read or asked counts as held.
bool WorkFileRunGone(const std::string& path);

// Removes the work files in `folder` whose run is gone (of the partial
// copies only, when `partialOnly`), with their journals and marks. Other
// files stay, a work file of a live run too.
void ClearWorkFilesOfGoneRuns(const std::string& folder, bool partialOnly = false);

// A work file of this run, named and marked when made and removed, with its
// journals, before its mark goes.
class WorkFile {
public:
    // A staged or scratch file "<folder><stem>.<tag>.db" (`folder` ends in "/").
    WorkFile(const std::string& folder, const std::string& stem);
    // The partial file beside `target` (cut short so that its journals' and
    // its mark's names fit a file name).
    static WorkFile PartialOf(const std::string& target);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const std::string& Path() const { return path_; }
    // Removes the file and its journals; the mark stays until the object goes.
    // True when the file is not there any more.
    bool Remove() const;

private:
    explicit WorkFile(std::string path);
    std::string path_;
    lw::system::OpenFileMark mark_;
};

} // namespace lw
