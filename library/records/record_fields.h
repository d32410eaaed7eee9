#pragma once
// The field tables of the record classes.
//
// Every record class lists its fields once, in declaration order, as a table
// macro taking one callback X. Each row starts with a shape:
//
//   X(Field,    kind, Name, init)                   one field, getName/setName
//   X(Named,    kind, Name, init, getter, setter)   one field whose accessors have other names
//   X(Alias,    kind, Name, getter, setter)         a second accessor pair on the field Name
//   X(Slots,    kind, Base, init)                   covered individuals 1 to 18: Base1 .. Base18
//   X(Members,  kind, Base, init)                   group members 1 to 30: Base1 .. Base30
//   X(Periods,  kind, Suffix, init)                 All, Jan .. Dec: AllSuffix .. DecSuffix
//   X(Coverage, kind, Group, init)                  periods x slots: All1 .. All18, Jan1 .. Dec18
//
// kind is Text (UTF-8 std::string), Int (int), Flag (bool) or Count (uint64).
// LW_RECORD_ACCESSORS and LW_RECORD_STORAGE turn a table into a class body;
// the tests and the database stores walk the same tables.
//
// A repeated group is held as an array. Next to its named accessors
// (getCName7, setJanAgg, getDec18) it has indexed ones: get<Base>(slot) with
// slot 1 to 18 (or 1 to 30), get<Suffix>(period) with period 0 for All and 1 to
// 12 for the months, and get<Group>(period, slot). An index out of range throws
// std::out_of_range.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace lw::records {

inline constexpr int kPeriodCount = 13;      // All, then Jan .. Dec
inline constexpr int kSlotCount = 18;        // covered individuals of a form
inline constexpr int kGroupMemberCount = 30; // other members of an aggregated group

// Prefixes of the periods, in field order; index 0 is All.
inline constexpr std::array<const char*, kPeriodCount> kPeriodNames = {
    "All", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <typename T, std::size_t N> std::array<T, N> Filled(const T& value)
{
    std::array<T, N> result;
    result.fill(value);
    return result;
}

template <typename T, std::size_t Periods, std::size_t Slots>
std::array<std::array<T, Slots>, Periods> Filled2(const T& value)
{
    return Filled<std::array<T, Slots>, Periods>(Filled<T, Slots>(value));
}

} // namespace lw::records

#define LW_TYPE_Text std::string
#define LW_TYPE_Int int
#define LW_TYPE_Flag bool
#define LW_TYPE_Count std::uint64_t

// Generators of the repeated names. Each calls X with its own values first,
// then the arguments passed through.
// clang-format off
#define LW_PERIODS(X, ...)                                                                                  \
    X(All, 0, __VA_ARGS__) X(Jan, 1, __VA_ARGS__) X(Feb, 2, __VA_ARGS__) X(Mar, 3, __VA_ARGS__)            \
    X(Apr, 4, __VA_ARGS__) X(May, 5, __VA_ARGS__) X(Jun, 6, __VA_ARGS__) X(Jul, 7, __VA_ARGS__)            \
    X(Aug, 8, __VA_ARGS__) X(Sep, 9, __VA_ARGS__) X(Oct, 10, __VA_ARGS__) X(Nov, 11, __VA_ARGS__)          \
    X(Dec, 12, __VA_ARGS__)

#define LW_SLOTS_18(X, ...)                                                                                 \
    X(1, __VA_ARGS__) X(2, __VA_ARGS__) X(3, __VA_ARGS__) X(4, __VA_ARGS__) X(5, __VA_ARGS__)              \
    X(6, __VA_ARGS__) X(7, __VA_ARGS__) X(8, __VA_ARGS__) X(9, __VA_ARGS__) X(10, __VA_ARGS__)             \
    X(11, __VA_ARGS__) X(12, __VA_ARGS__) X(13, __VA_ARGS__) X(14, __VA_ARGS__) X(15, __VA_ARGS__)         \
    X(16, __VA_ARGS__) X(17, __VA_ARGS__) X(18, __VA_ARGS__)

#define LW_MEMBERS_30(X, ...)                                                                               \
    LW_SLOTS_18(X, __VA_ARGS__)                                                                             \
    X(19, __VA_ARGS__) X(20, __VA_ARGS__) X(21, __VA_ARGS__) X(22, __VA_ARGS__) X(23, __VA_ARGS__)         \
    X(24, __VA_ARGS__) X(25, __VA_ARGS__) X(26, __VA_ARGS__) X(27, __VA_ARGS__) X(28, __VA_ARGS__)         \
    X(29, __VA_ARGS__) X(30, __VA_ARGS__)
// clang-format on

// --- accessors ----------------------------------------------------------------
#define LW_RECORD_ACCESSORS(shape, ...) LW_ACCESSORS_##shape(__VA_ARGS__)

#define LW_ACCESSOR_PAIR(kind, member, getter, setter)                                                       \
    LW_TYPE_##kind getter() const                                                                            \
    {                                                                                                        \
        return member;                                                                                       \
    }                                                                                                        \
    void setter(LW_TYPE_##kind value)                                                                        \
    {                                                                                                        \
        member = std::move(value);                                                                           \
    }

#define LW_ACCESSORS_Field(kind, name, init) LW_ACCESSOR_PAIR(kind, name##_, get##name, set##name)
#define LW_ACCESSORS_Named(kind, name, init, getter, setter) LW_ACCESSOR_PAIR(kind, name##_, getter, setter)
#define LW_ACCESSORS_Alias(kind, name, getter, setter) LW_ACCESSOR_PAIR(kind, name##_, getter, setter)

#define LW_NUMBERED_ACCESSOR(n, kind, base)                                                                  \
    LW_ACCESSOR_PAIR(kind, base##Group_[n - 1], get##base##n, set##base##n)
#define LW_INDEXED_ACCESSORS(kind, base)                                                                     \
    LW_TYPE_##kind get##base(int index) const                                                                \
    {                                                                                                        \
        return base##Group_.at(index - 1);                                                                   \
    }                                                                                                        \
    void set##base(int index, LW_TYPE_##kind value)                                                          \
    {                                                                                                        \
        base##Group_.at(index - 1) = std::move(value);                                                       \
    }
#define LW_ACCESSORS_Slots(kind, base, init)                                                                 \
    LW_INDEXED_ACCESSORS(kind, base) LW_SLOTS_18(LW_NUMBERED_ACCESSOR, kind, base)
#define LW_ACCESSORS_Members(kind, base, init)                                                               \
    LW_INDEXED_ACCESSORS(kind, base) LW_MEMBERS_30(LW_NUMBERED_ACCESSOR, kind, base)

#define LW_PERIOD_ACCESSOR(period, index, kind, suffix)                                                      \
    LW_ACCESSOR_PAIR(kind, suffix##ByPeriod_[index], get##period##suffix, set##period##suffix)
#define LW_ACCESSORS_Periods(kind, suffix, init)                                                             \
    LW_TYPE_##kind get##suffix(int period) const                                                             \
    {                                                                                                        \
        return suffix##ByPeriod_.at(period);                                                                 \
    }                                                                                                        \
    void set##suffix(int period, LW_TYPE_##kind value)                                                       \
    {                                                                                                        \
        suffix##ByPeriod_.at(period) = std::move(value);                                                     \
    }                                                                                                        \
    LW_PERIODS(LW_PERIOD_ACCESSOR, kind, suffix)

#define LW_COVERAGE_ACCESSOR(n, period, index, kind, group)                                                  \
    LW_ACCESSOR_PAIR(kind, group##_[index][n - 1], get##period##n, set##period##n)
#define LW_COVERAGE_PERIOD(period, index, kind, group)                                                       \
    LW_SLOTS_18(LW_COVERAGE_ACCESSOR, period, index, kind, group)
#define LW_ACCESSORS_Coverage(kind, group, init)                                                             \
    LW_TYPE_##kind get##group(int period, int slot) const                                                    \
    {                                                                                                        \
        return group##_.at(period).at(slot - 1);                                                             \
    }                                                                                                        \
    void set##group(int period, int slot, LW_TYPE_##kind value)                                              \
    {                                                                                                        \
        group##_.at(period).at(slot - 1) = std::move(value);                                                 \
    }                                                                                                        \
    LW_PERIODS(LW_COVERAGE_PERIOD, kind, group)

// --- storage ------------------------------------------------------------------
#define LW_RECORD_STORAGE(shape, ...) LW_STORAGE_##shape(__VA_ARGS__)

#define LW_STORAGE_Field(kind, name, init) LW_TYPE_##kind name##_ = init;
#define LW_STORAGE_Named(kind, name, init, getter, setter) LW_TYPE_##kind name##_ = init;
#define LW_STORAGE_Alias(kind, name, getter, setter)
#define LW_STORAGE_ARRAY(kind, member, count, init)                                                          \
    std::array<LW_TYPE_##kind, count> member = lw::records::Filled<LW_TYPE_##kind, count>(init);
#define LW_STORAGE_Slots(kind, base, init) LW_STORAGE_ARRAY(kind, base##Group_, lw::records::kSlotCount, init)
#define LW_STORAGE_Members(kind, base, init)                                                                 \
    LW_STORAGE_ARRAY(kind, base##Group_, lw::records::kGroupMemberCount, init)
#define LW_STORAGE_Periods(kind, suffix, init)                                                               \
    LW_STORAGE_ARRAY(kind, suffix##ByPeriod_, lw::records::kPeriodCount, init)
#define LW_STORAGE_Coverage(kind, group, init)                                                               \
    std::array<std::array<LW_TYPE_##kind, lw::records::kSlotCount>, lw::records::kPeriodCount> group##_ =    \
        lw::records::Filled2<LW_TYPE_##kind, lw::records::kPeriodCount, lw::records::kSlotCount>(init);

// --- moves of the small records: texts are taken, numbers and flags copied ------
#define LW_MOVE_Text(member) member = std::exchange(other.member, {});
#define LW_MOVE_Int(member) member = other.member;
#define LW_MOVE_Flag(member) member = other.member;
#define LW_MOVE_Count(member) member = other.member;
#define LW_RECORD_MOVE(shape, kind, name, ...) LW_MOVE_##kind(name##_)

// Move construction and assignment of Class, made of the statements MOVE_FIELDS
// that move each field from `other`.
#define LW_RECORD_MOVE_OPERATIONS(Class, MOVE_FIELDS)                                                        \
    Class(Class&& other) noexcept                                                                            \
    {                                                                                                        \
        *this = std::move(other);                                                                            \
    }                                                                                                        \
    Class& operator=(Class&& other) noexcept                                                                 \
    {                                                                                                        \
        if (this != &other) {                                                                                \
            MOVE_FIELDS                                                                                      \
        }                                                                                                    \
        return *this;                                                                                        \
    }
