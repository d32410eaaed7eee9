#pragma once
// A stored record that an editor read and saves again. Two programs can open
// one company file on a shared folder; a save of a record that the other
// program saved after this editor read it is refused, so that the other's
// change is not undone unseen.

#include <string>

// The kinds of record an editor saves back.
enum class EditedKind {
    AleEmployee,  // Form 1095-C employee: recipient_C_1 to recipient_C_3
    AleEmployer,  // Form 1094-C employer: companies_C_1 to companies_C_3
    GenRecipient, // Form 1095-B recipient: recipient_B_1 to recipient_B_3
    GenFiler,     // Form 1094-B filer: companies_B and its issuer row
};

// What the stored rows of one record (its own row and the rows that hang
// from it, every column) held when the editor read them.
struct StoredRows {
    int key = -1; // the record's key; -1 when nothing was read
    std::string values;
};

enum class EditedSave {
    Saved,
    NotSaved,             // the store failed: nothing was written
    ChangedByAnotherUser, // the stored rows are no longer those read: nothing was written
    DeletedByAnotherUser, // the record is no longer stored: nothing was written
    NotCompared,          // the stored rows were not read when the record was opened (the file
                          // was busy), so a change of another user could not be seen: nothing was written
};
