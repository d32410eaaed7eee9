#pragma once
// Every field of a record as "name=value" lines, walked from the record's
// own field table, so that tests compare whole records and name the fields
// that differ.

#include "library/records/records.h"

#include <string>
#include <vector>

namespace lw::test {

inline std::string FieldText(const std::string& value)
{
    return value;
}
inline std::string FieldText(int value)
{
    return std::to_string(value);
}
inline std::string FieldText(bool value)
{
    return value ? "true" : "false";
}

// clang-format off
#define LW_TEST_DUMP(shape, ...) LW_TEST_DUMP_##shape(__VA_ARGS__)
#define LW_TEST_DUMP_Field(kind, name, init) out.push_back(#name "=" + FieldText(record.get##name()));
#define LW_TEST_DUMP_Named(kind, name, init, getter, setter) out.push_back(#name "=" + FieldText(record.getter()));
#define LW_TEST_DUMP_Alias(...)
#define LW_TEST_DUMP_Periods(kind, suffix, init)                                                            \
    for (int period = 0; period < lw::records::kPeriodCount; ++period)                                      \
        out.push_back(#suffix + std::to_string(period) + "=" + FieldText(record.get##suffix(period)));
#define LW_TEST_DUMP_Slots(kind, base, init)                                                                \
    for (int slot = 1; slot <= lw::records::kSlotCount; ++slot)                                             \
        out.push_back(#base + std::to_string(slot) + "=" + FieldText(record.get##base(slot)));
#define LW_TEST_DUMP_Members(kind, base, init)                                                              \
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member)                                \
        out.push_back(#base + std::to_string(member) + "=" + FieldText(record.get##base(member)));
#define LW_TEST_DUMP_Coverage(kind, group, init)                                                            \
    for (int period = 0; period < lw::records::kPeriodCount; ++period)                                      \
        for (int slot = 1; slot <= lw::records::kSlotCount; ++slot)                                         \
            out.push_back(#group + std::to_string(period) + "." + std::to_string(slot) + "=" +              \
                          FieldText(record.get##group(period, slot)));
// clang-format on

// The lines in which two dumps of records differ, as "name=value" of each.
inline std::vector<std::string> Differences(const std::vector<std::string>& left,
                                            const std::vector<std::string>& right)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        if (left[i] != right[i]) {
            out.push_back(left[i] + " / " + right[i]);
        }
    }
    return out;
}

} // namespace lw::test
