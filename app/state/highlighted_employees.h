#pragma once
// The employees highlighted in the main window's list, as the list showed
// them: each one's keys and names, top row first. That is all the delete's
// confirmation and the print's passed-over names read; what else a command
// needs it reads by key. A record holds hundreds of fields besides these:
// highlighting every employee of a large employer (Ctrl+A, a refresh) built
// and freed one for each row, which cost many times what Qt takes to
// highlight them.
//
// A record handed in (a test's) keeps only its keys and names.

#include "library/records/recipient_list_entry.h"

#include <cstddef>
#include <vector>

template <class Record> class HighlightedEmployees {
public:
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void clear() { entries_.clear(); }

    const std::vector<RecipientListEntry>& Entries() const { return entries_; }
    // The entries for the list to write its highlighted rows over: a name
    // written over one before keeps its room, so publishing the same rows
    // again allocates and frees nothing.
    std::vector<RecipientListEntry>& EntriesToWrite() { return entries_; }

    void push_back(const Record& record) { entries_.push_back(EntryOf(record)); }
    void assign(std::size_t count, const Record& record) { entries_.assign(count, EntryOf(record)); }
    HighlightedEmployees& operator=(const std::vector<Record>& records)
    {
        entries_.clear();
        entries_.reserve(records.size());
        for (const Record& record : records) {
            entries_.push_back(EntryOf(record));
        }
        return *this;
    }

private:
    static RecipientListEntry EntryOf(const Record& record)
    {
        return {record.getPK(), record.getCompany_FK(), record.getLName(), record.getName(),
                record.getMName()};
    }

    std::vector<RecipientListEntry> entries_;
};
