/*
 * Builds a list of probes for each record class from its field table, then runs generic checks
 * over those lists. Each FieldProbe turns one field into strings: read shows the current value,
 * write stores a sample picked by a seed, and sample predicts what read shows after that write.
 * Snapshot reads every probe in list order. Filled writes seeds 0, 1, 2, ... in that same order,
 * and FilledSnapshot predicts the result, so the checks compare whole vectors. Each list is built
 * once, on the first call, in a function-local static. A test file expands LW_DEFINE_RECORD_PROBES
 * at global scope, because the macro opens the namespace itself.
 */
#pragma once
// Walks the field table of a record class: one probe per field, reaching it
// through its named getter and setter (and its indexed ones where it has them),
// so that generic checks can cover every field of every record.

#include "library/records/record_fields.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw::records::test {

// Values are shown with their type, so that a field of the wrong type shows up.
inline std::string Show(const std::string& value)
{
    // The brackets make leading and trailing blanks visible, so a trimmed text fails the
    // comparison.
    return "text:[" + value + "]";
}
inline std::string Show(int value)
{
    // The prefixes keep types apart: an int 0, a count 0 and a false flag all show differently.
    return "int:" + std::to_string(value);
}
inline std::string Show(bool value)
{
    return value ? "flag:true" : "flag:false";
}
inline std::string Show(std::uint64_t value)
{
    return "count:" + std::to_string(value);
}

// A value that depends on the seed; an odd seed never gives a field's initial
// value (texts keep their blanks: accessors must not trim).
template <typename T> T Sample(int seed);
template <> inline std::string Sample<std::string>(int seed)
{
    // Seed 3 gives " v3 "; the blanks on both sides catch any trimming.
    return " v" + std::to_string(seed) + " ";
}
template <> inline int Sample<int>(int seed)
{
    // Seed 3 gives 1003, so ints written with different seeds always differ.
    return 1000 + seed;
}
template <> inline std::uint64_t Sample<std::uint64_t>(int seed)
{
    // Seed 3 gives 5003.
    return 5000u + static_cast<std::uint64_t>(seed);
}
template <> inline bool Sample<bool>(int seed)
{
    // Even seeds give false, which can equal a flag's initial value.
    return seed % 2 == 1;
}

// Gives the table's init the field's type before Show sees it, so a 0 written for a count shows as
// count:0 through the matching overload.
template <typename T> T Initial(const T& value)
{
    return value;
}

template <typename R> struct FieldProbe {
    // Field label used in failure messages.
    std::string name;
    // The expected default, already passed through Show.
    std::string initial;
    // Shows the field through its named getter.
    std::function<std::string(const R&)> read;
    std::function<std::string(const R&)> readIndexed; // empty for a single field
    // Stores the seed's sample of the field's type through the setter.
    std::function<void(R&, int)> write;
    // Shows what read must give after write with the same seed.
    std::function<std::string(int)> sample;
};

// A second accessor pair on a field, checked against the first.
template <typename R> struct AliasProbe {
    // The label, taken from the alias getter's name.
    std::string name;
    // The alias pair goes through the row's extra getter and setter; writeMain and readMain use
    // the field's own get and set names.
    std::function<void(R&, int)> writeAlias;
    std::function<std::string(const R&)> readAlias;
    std::function<void(R&, int)> writeMain;
    std::function<std::string(const R&)> readMain;
    std::function<std::string(int)> sample;
};

// Declared only. LW_DEFINE_PROBE_LIST specialises them per record, so calling them for a record
// with no such expansion fails to link.
template <typename R> const std::vector<FieldProbe<R>>& Probes();
template <typename R> const std::vector<AliasProbe<R>>& Aliases();

template <typename R> std::vector<std::string> Snapshot(const R& record)
{
    // Values come in the order of Probes, so two snapshots compare field by field.
    std::vector<std::string> values;
    for (const auto& probe : Probes<R>()) {
        values.push_back(probe.read(record));
    }
    return values;
}

template <typename R> R Filled()
{
    R record;
    // Seeds rise by one per probe, so fields of the same type hold different values, and a copy
    // that mixes fields up is caught.
    int seed = 0;
    for (const auto& probe : Probes<R>()) {
        probe.write(record, seed++);
    }
    return record;
}

template <typename R> std::vector<std::string> FilledSnapshot()
{
    std::vector<std::string> values;
    // Must count seeds exactly as Filled does, or the predicted vector drifts from the written
    // one.
    int seed = 0;
    for (const auto& probe : Probes<R>()) {
        values.push_back(probe.sample(seed++));
    }
    return values;
}

// A default record holds the initial value of every field, and indexed
// getters agree with named ones.
template <typename R> void ExpectDefaults()
{
    // Every probe, and every indexed getter where one exists, is read from one untouched default
    // record.
    const R record;
    for (const auto& probe : Probes<R>()) {
        EXPECT_EQ(probe.read(record), probe.initial) << probe.name;
        if (probe.readIndexed) {
            EXPECT_EQ(probe.readIndexed(record), probe.initial) << probe.name;
        }
    }
}

// Setting one field changes that field and nothing else.
template <typename R> void ExpectEachFieldAlone()
{
    // The baseline is a default record's snapshot; each field is then set on a fresh record.
    const auto probes = Probes<R>();
    const auto initial = Snapshot(R());
    for (std::size_t k = 0; k < probes.size(); ++k) {
        R record;
        // Seeds run 1, 3, 5, ... (k = 2 gives 5).
        const int seed = static_cast<int>(2 * k + 1);
        probes[k].write(record, seed);
        const auto after = Snapshot(record);
        for (std::size_t j = 0; j < probes.size(); ++j) {
            const std::string expected = j == k ? probes[k].sample(seed) : initial[j];
            // ASSERT leaves the whole check at the first stray field rather than reporting every
            // later one.
            ASSERT_EQ(after[j], expected) << "set " << probes[k].name << ", read " << probes[j].name;
        }
        // The indexed getter must see the same write as the named one.
        if (probes[k].readIndexed) {
            EXPECT_EQ(probes[k].readIndexed(record), probes[k].sample(seed)) << probes[k].name;
        }
    }
}

// Copy construction and copy assignment carry every field over.
template <typename R> void ExpectCopiesEveryField()
{
    const auto expected = FilledSnapshot<R>();
    const R source = Filled<R>();
    // Stops early if Filled itself does not give the predicted values, since the copy checks would
    // then mislead.
    ASSERT_EQ(Snapshot(source), expected);

    const R copied(source);
    EXPECT_EQ(Snapshot(copied), expected);

    R assigned;
    assigned = source;
    EXPECT_EQ(Snapshot(assigned), expected);

    // Self-assignment through a reference must leave every field as it was.
    R& same = assigned;
    assigned = same;
    EXPECT_EQ(Snapshot(assigned), expected);
}

// Moving takes the texts, leaving the source's empty, and copies the rest.
template <typename R> void ExpectMovesTakeTexts()
{
    const auto expected = FilledSnapshot<R>();
    std::vector<std::string> movedFrom;
    for (const auto& value : expected) {
        // rfind at position 0 tests for the text: prefix. Those entries are expected empty after a
        // move, and every other entry unchanged.
        movedFrom.push_back(value.rfind("text:", 0) == 0 ? Show(std::string()) : value);
    }

    R source = Filled<R>();
    R constructed(std::move(source));
    EXPECT_EQ(Snapshot(constructed), expected);
    // The moved-from source is read afterwards, so its state is part of what the record must keep.
    EXPECT_EQ(Snapshot(source), movedFrom);

    R again = Filled<R>();
    R assigned;
    assigned = std::move(again);
    EXPECT_EQ(Snapshot(assigned), expected);
    EXPECT_EQ(Snapshot(again), movedFrom);
}

template <typename R> void ExpectAliasesShareTheirField()
{
    for (const auto& alias : Aliases<R>()) {
        R record;
        // Seed 3 written through the alias must show through both getters, and then seed 5 written
        // through the main setter must show through the alias. This checks the sharing in both
        // directions.
        alias.writeAlias(record, 3);
        EXPECT_EQ(alias.readMain(record), alias.sample(3)) << alias.name;
        EXPECT_EQ(alias.readAlias(record), alias.sample(3)) << alias.name;
        alias.writeMain(record, 5);
        EXPECT_EQ(alias.readAlias(record), alias.sample(5)) << alias.name;
    }
}

} // namespace lw::records::test

// --- probes from a field table: LW_RECORD_PROBES(TABLE) inside a function that
// --- declares `using R = <record>;` and `std::vector<FieldProbe<R>> probes;`
#define LW_PROBE(shape, ...) LW_PROBE_##shape(__VA_ARGS__)

// One probe row: LW_TYPE_ followed by kind names the field's type, and indexedRead is either
// nullptr or a lambda through the indexed getter.
#define LW_PROBE_ONE(kind, label, getter, setter, indexedRead, init)                                         \
    probes.push_back({label, Show(Initial<LW_TYPE_##kind>(init)),                                            \
                      [](const R& r) { return Show(r.getter()); }, indexedRead,                              \
                      [](R& r, int seed) { r.setter(Sample<LW_TYPE_##kind>(seed)); },                        \
                      [](int seed) { return Show(Sample<LW_TYPE_##kind>(seed)); }});

// A Field row uses the getter and setter made by prefixing get and set to its name.
#define LW_PROBE_Field(kind, name, init) LW_PROBE_ONE(kind, #name, get##name, set##name, nullptr, init)
// A Named row supplies its own getter and setter, whose names do not follow the get/set pattern.
#define LW_PROBE_Named(kind, name, init, getter, setter)                                                     \
    LW_PROBE_ONE(kind, #name, getter, setter, nullptr, init)
// Alias rows make no field probe, so a field reached by two accessor pairs is counted once; the
// alias list covers them instead.
#define LW_PROBE_Alias(kind, name, getter, setter)

// The label and accessors join base and number, as EIN17 through getEIN17, with getEIN(17) as the
// indexed read.
#define LW_PROBE_NUMBERED(n, kind, base, init)                                                               \
    LW_PROBE_ONE(                                                                                            \
        kind, #base #n, get##base##n, set##base##n, [](const R& r) { return Show(r.get##base(n)); }, init)
// Slots rows expand through LW_SLOTS_18 and Members rows through LW_MEMBERS_30, giving one
// numbered probe for each number.
#define LW_PROBE_Slots(kind, base, init) LW_SLOTS_18(LW_PROBE_NUMBERED, kind, base, init)
#define LW_PROBE_Members(kind, base, init) LW_MEMBERS_30(LW_PROBE_NUMBERED, kind, base, init)

// The label joins period and suffix, as DecOffCov, and is checked against getOffCov with that
// period's index.
#define LW_PROBE_PERIOD(period, index, kind, suffix, init)                                                   \
    LW_PROBE_ONE(                                                                                            \
        kind, #period #suffix, get##period##suffix, set##period##suffix,                                     \
        [](const R& r) { return Show(r.get##suffix(index)); }, init)
#define LW_PROBE_Periods(kind, suffix, init) LW_PERIODS(LW_PROBE_PERIOD, kind, suffix, init)

// One probe per period and slot, as Jan5, checked against the group getter with both indexes, as
// getCovered(1, 5).
#define LW_PROBE_COVERAGE(n, period, index, kind, group, init)                                               \
    LW_PROBE_ONE(                                                                                            \
        kind, #period #n, get##period##n, set##period##n,                                                    \
        [](const R& r) { return Show(r.get##group(index, n)); }, init)
// Expands every slot number for one period.
#define LW_PROBE_COVERAGE_PERIOD(period, index, kind, group, init)                                           \
    LW_SLOTS_18(LW_PROBE_COVERAGE, period, index, kind, group, init)
#define LW_PROBE_Coverage(kind, group, init) LW_PERIODS(LW_PROBE_COVERAGE_PERIOD, kind, group, init)

// --- alias probes: only the Alias rows of a table give one
#define LW_ALIAS(shape, ...) LW_ALIAS_##shape(__VA_ARGS__)
// Every shape other than Alias expands to nothing in the alias list.
#define LW_ALIAS_Field(...)
#define LW_ALIAS_Named(...)
#define LW_ALIAS_Slots(...)
#define LW_ALIAS_Members(...)
#define LW_ALIAS_Periods(...)
#define LW_ALIAS_Coverage(...)
// The alias pair writes and reads through the row's getter and setter, and the main pair through
// get and set of name.
#define LW_ALIAS_Alias(kind, name, getter, setter)                                                           \
    probes.push_back({#getter, [](R& r, int seed) { r.setter(Sample<LW_TYPE_##kind>(seed)); },               \
                      [](const R& r) { return Show(r.getter()); },                                           \
                      [](R& r, int seed) { r.set##name(Sample<LW_TYPE_##kind>(seed)); },                     \
                      [](const R& r) { return Show(r.get##name()); },                                        \
                      [](int seed) { return Show(Sample<LW_TYPE_##kind>(seed)); }});

// Defines Function<Record>(), the list of Probe<Record> that the rows of TABLE
// give when ROW is applied to each.
#define LW_DEFINE_PROBE_LIST(Probe, Function, Record, TABLE, ROW)                                            \
    namespace lw::records::test {                                                                            \
    template <> const std::vector<Probe<Record>>& Function<Record>()                                         \
    {                                                                                                        \
        using R = Record;                                                                                    \
        static const std::vector<Probe<R>> all = [] {                                                        \
            std::vector<Probe<R>> probes;                                                                    \
            TABLE(ROW)                                                                                       \
            return probes;                                                                                   \
        }();                                                                                                 \
        return all;                                                                                          \
    }                                                                                                        \
    }

// Probes<Record>() and Aliases<Record>() from the record's table.
#define LW_DEFINE_RECORD_PROBES(Record, TABLE)                                                               \
    LW_DEFINE_PROBE_LIST(FieldProbe, Probes, Record, TABLE, LW_PROBE)                                        \
    LW_DEFINE_PROBE_LIST(AliasProbe, Aliases, Record, TABLE, LW_ALIAS)

// Probes of a record whose fields are public: X(kind, member, init).
#define LW_PUBLIC_PROBE(kind, member, init)                                                                  \
    probes.push_back({#member, Show(Initial<LW_TYPE_##kind>(init)),                                          \
                      [](const R& r) { return Show(r.member); }, nullptr,                                    \
                      [](R& r, int seed) { r.member = Sample<LW_TYPE_##kind>(seed); },                       \
                      [](int seed) { return Show(Sample<LW_TYPE_##kind>(seed)); }});

// Defines only Probes for the record, with no Aliases list; its members are read and assigned
// directly.
#define LW_DEFINE_PUBLIC_PROBES(Record, TABLE)                                                               \
    LW_DEFINE_PROBE_LIST(FieldProbe, Probes, Record, TABLE, LW_PUBLIC_PROBE)
