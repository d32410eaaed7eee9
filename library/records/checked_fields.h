#pragma once
// What a checks read of many employees gives of each besides its key: only
// the fields the command that checks them looks at, so that checking
// thousands costs about what reading those columns does.

enum class CheckedFields {
    ErrorMarks,   // the names and the error mark: what printing the forms checks
    Completeness, // those, the identifying number (and a Form 1095-B recipient's
                  // date of birth and self-insured mark) and the address: what
                  // an e-file checks
    Correction,   // the correction mark alone: whether an e-file corrects
    Filing,       // the names and the correction mark: what a manifest tells
                  // the kind of its file by
    Sponsor,      // a Form 1095-B recipient's sponsor name and whether the filer
                  // sponsors: the business name its form files (a Form 1095-C
                  // employee, who has none, gives the ErrorMarks fields)
};
