#pragma once
// What every facade shares: the company database it forwards to, and the rule
// that no facade lets an error through to the program. Internal to the library.

#include "library/interface/database_holder.h"

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace lw::facade {

inline CompanyDatabase1095& Company()
{
    return DatabaseHolder1095::companyDatabase;
}

// Runs a store call and returns its result; any error that escapes the store
// becomes `failure`.
template <typename Result, typename Call> Result Guarded(Result failure, Call&& call) noexcept
{
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        return failure;
    }
}

// Opens a store reader of the records of a list of keys (read in list order)
// so that no error escapes it: one that escapes the opening leaves every key
// to `readOne`, one that escapes a read gives the empty record, whose key is
// below 0.
template <typename Record, typename Open, typename ReadOne>
std::function<Record(int)> GuardedInListOrder(Open&& open, ReadOne readOne) noexcept
{
    std::function<Record(int)> read = Guarded(std::function<Record(int)>(), std::forward<Open>(open));
    if (!read) {
        read = std::move(readOne);
    }
    return [read = std::move(read)](int key) { return Guarded(Record(), [&] { return read(key); }); };
}

// Runs a store call that gives no result; false when an error escaped it.
template <typename Call> bool Run(Call&& call) noexcept
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        return false;
    }
}

// A store write reported as 1 when it succeeded and 0 when it did not.
template <typename Call> int Succeeded(Call&& call) noexcept
{
    return Guarded(false, [&] { return static_cast<bool>(std::forward<Call>(call)()); }) ? 1 : 0;
}

// A store write in a savepoint level of its own (SavepointGuard): 1 when it
// stored, 0 when it failed and only what it wrote was undone, -1 when the
// transaction around it was lost as well.
template <typename Call> int SucceededApart(Call&& call) noexcept
{
    bool stored = false;
    try {
        SavepointGuard level(Company());
        if (std::forward<Call>(call)()) {
            level.commit();
            stored = true;
        }
    } catch (...) {
    }
    if (stored) {
        return 1;
    }
    return Company().transactionGivenUp() ? -1 : 0;
}

// Runs `writeOne` (a store write answering true when stored) for each key,
// in order, so that a key it fails for is undone alone and the others stay:
// the keys go together in one savepoint level, and when one of them fails
// each half goes again in a level of its own, down to single keys. A
// savepoint for every key would cost SQLite more than the writes themselves.
// The keys failed are appended to `failed` in order. 1 when every key was
// tried, -1 when the transaction around them was lost.
template <typename WriteOne>
int SucceededEachApart(std::span<const int> keys, std::vector<int>& failed, WriteOne& writeOne) noexcept
{
    if (keys.empty()) {
        return 1;
    }
    const int together = SucceededApart([&] {
        for (const int key : keys) {
            if (!writeOne(key)) {
                return false;
            }
        }
        return true;
    });
    if (together != 0) {
        return together;
    }
    if (keys.size() == 1) {
        failed.push_back(keys.front());
        return 1;
    }
    const std::size_t half = keys.size() / 2;
    if (SucceededEachApart(keys.first(half), failed, writeOne) < 0) {
        return -1;
    }
    return SucceededEachApart(keys.subspan(half), failed, writeOne);
}

// The keys of the employers or filers of a list, in list order.
template <typename Employer> std::vector<int> KeysOf(const std::vector<Employer>& employers)
{
    std::vector<int> keys;
    keys.reserve(employers.size());
    for (const Employer& employer : employers) {
        keys.push_back(employer.getPK());
    }
    return keys;
}

} // namespace lw::facade
