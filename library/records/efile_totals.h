#pragma once
// Running counts of one filing: a state code, the payees, the type of return
// and sixteen totals. Sums wrap around modulo 2^64.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_EFILETOTALS_FIELDS(X)                                                                            \
    X(Field, Text, StateCode, {})                                                                           \
    X(Field, Count, NumPayees, 0)                                                                           \
    X(Field, Count, TypeOfReturn, 1)

// The totals have no setter: X(suffix, index) gives addToTotal<suffix> and getTotal<suffix>.
#define LW_EFILETOTALS_TOTALS(X)                                                                            \
    X(1, 0) X(2, 1) X(3, 2) X(4, 3) X(5, 4) X(6, 5) X(7, 6) X(8, 7) X(9, 8)                                 \
    X(A, 9) X(B, 10) X(C, 11) X(D, 12) X(E, 13) X(F, 14) X(G, 15)
// clang-format on

#define LW_EFILETOTALS_TOTAL_ACCESSORS(suffix, index)                                                        \
    void addToTotal##suffix(std::uint64_t amount)                                                            \
    {                                                                                                        \
        Totals_[index] += amount;                                                                            \
    }                                                                                                        \
    std::uint64_t getTotal##suffix() const                                                                   \
    {                                                                                                        \
        return Totals_[index];                                                                               \
    }

class LW_API EFileTotals {
public:
    static constexpr std::size_t kTotalCount = 16;

    EFileTotals();
    EFileTotals(const EFileTotals&) = default;
    EFileTotals& operator=(const EFileTotals&) = default;
    LW_RECORD_MOVE_OPERATIONS(EFileTotals, LW_EFILETOTALS_FIELDS(LW_RECORD_MOVE) Totals_ = other.Totals_;)
    ~EFileTotals() = default;

    LW_EFILETOTALS_FIELDS(LW_RECORD_ACCESSORS)
    void addPayee() { ++NumPayees_; }
    LW_EFILETOTALS_TOTALS(LW_EFILETOTALS_TOTAL_ACCESSORS)

private:
    LW_EFILETOTALS_FIELDS(LW_RECORD_STORAGE)
    std::array<std::uint64_t, kTotalCount> Totals_{};
};
