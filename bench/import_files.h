#pragma once
// What the benchmarks that import share: a Form 1095-C employee file of many
// valid lines, and its import through the dialog as a clerk answers it.

#include "app/common/error_dialog.h"
#include "app/import/import_dialog.h"
#include "app/import/recipient_conflict_import.h"
#include "bench/sqlite_baseline.h"
#include "platform/ui/modal_script.h"

#include <QKeyCombination>
#include <QString>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace lw::bench {

// A number written with the letters a to j for its digits: a person's name
// takes no digit, as the filing takes none.
inline std::string Letters(int n)
{
    std::string letters = std::to_string(n);
    for (char& c : letters) {
        c = static_cast<char>('a' + (c - '0'));
    }
    return letters;
}

// Whether the files name people with an accented letter in every name
// (import_bench --accented): such a name is judged past its plain bytes.
inline bool accentedNames = false;

// A person's name of the files: `plain` as it stands, or, with
// accentedNames, its second letter written "\u00E9", "\u00F1" or "\u00EB" by
// turn ("Ann" as "A\u00F1n").
inline std::string PersonName(std::string plain, int n)
{
    if (accentedNames && plain.size() > 1) {
        static const char* const kAccented[] = {"\u00E9", "\u00F1", "\u00EB"};
        plain.replace(1, 1, kAccented[n % 3]);
    }
    return plain;
}

// Whether the files hold, by turns, the odd states and ZIP codes files come
// with (import_bench --odd): an APO address's, a code with periods, a ZIP of
// four digits, of letters, a Canadian one, one ending in "-". Each listed
// line is kept with Continue Anyway, so that two builds' stored rows can be
// compared.
inline bool oddValues = false;

// The state and the ZIP code of line n: "oh" and "45402", or with oddValues
// one of the odd ones by turns.
inline std::string StateItem(int n)
{
    static const char* const kStates[] = {"oh", "AE", "AP", "N.Y.", "mn", "MN.", "N-Y"};
    return oddValues ? kStates[n % 7] : "oh";
}
inline std::string ZipItem(int n)
{
    static const char* const kZips[] = {"45402",  "9740",       "ABCDE",    "J3B 1A1",
                                        "97401-", "97401-1234", "974011234"};
    return oddValues ? kZips[(n / 7) % 7] : "45402";
}

inline std::string Ssn(int n)
{
    const std::string digits = std::to_string(100000000 + n);
    return digits.substr(0, 3) + "-" + digits.substr(3, 2) + "-" + digits.substr(5);
}

// Valid items for the covered individual k of line n: names, initial, SSN,
// date of birth and the 13 coverage flags.
inline void CoveredItems(std::vector<std::string>& items, int n, int k)
{
    items.push_back(PersonName("Kid" + Letters(k), n + k));
    items.push_back("Q");
    items.push_back(PersonName("Doe" + Letters(n % 97), n + k + 1));
    items.push_back(Ssn(500000000 + n * 20 + k));
    items.push_back("2010-01-0" + std::to_string(k));
    for (int month = 0; month < 13; ++month) {
        items.push_back((month + k + n) % 2 == 0 ? "1" : "0");
    }
}

inline std::string Join(const std::vector<std::string>& items)
{
    std::string line;
    for (const std::string& item : items) {
        line += (line.empty() ? "" : ",") + item;
    }
    return line + "\n";
}

// Form 1095-C: fields 0 to 98, 297, 298.
inline std::string AleEmployeeLine(int n)
{
    std::vector<std::string> items = {PersonName("Ann" + Letters(n), n),
                                      "Q",
                                      PersonName("Lee" + Letters(n % 97), n + 1),
                                      std::to_string(n % 900) + " Main St",
                                      "Dayton",
                                      StateItem(n),
                                      ZipItem(n),
                                      Ssn(n),
                                      "01",
                                      "42",
                                      "1E",
                                      "102.50",
                                      "2C",
                                      "45402"};
    for (int month = 1; month <= 12; ++month) {
        items.insert(items.end(), {"1E", "102.50", "2C", "45402"});
    }
    items.push_back("1");
    CoveredItems(items, n, 1);
    CoveredItems(items, n, 2);
    items.insert(items.end(), {"US", "0"});
    return Join(items);
}

// Fields `from` to `to`, then `more`.
inline std::vector<int> Range(int from, int to, std::initializer_list<int> more = {})
{
    std::vector<int> fields;
    for (int field = from; field <= to; ++field) {
        fields.push_back(field);
    }
    fields.insert(fields.end(), more);
    return fields;
}

inline std::string WriteLines(const std::string& path, int lines, std::string (*line)(int))
{
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < lines; ++n) {
        out << line(n);
    }
    return path;
}

// Runs `command`, which opens an import dialog: presses Import CSV there,
// chooses the file and answers OK to what follows; with `conflicts`, chooses
// every row of the conflict dialog first. Gives the seconds the command took.
inline double ImportThrough(const std::function<void()>& command, const std::string& path, int conflicts = 0)
{
    lw::ui::testing::ModalScript script;
    script.Then([](lw::ui::testing::ModalRun& run) {
        auto* dialog = dynamic_cast<lw::import::ImportDialog*>(run.Target());
        if (dialog != nullptr) {
            dialog->SetFocus(dialog->Ids().importCsv);
            lw::ui::testing::Click(*dialog, dialog->Ids().importCsv);
        }
    });
    script.ChooseFile(QString::fromStdString(path));
    if (conflicts > 0) {
        script.Then([conflicts](lw::ui::testing::ModalRun& run) {
            lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
            run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
            const auto chosen = run.Target()->GetSelItems(lw::import::kConflictList).size();
            if (chosen != static_cast<std::size_t>(conflicts)) {
                std::fprintf(stderr, "%zu of %d conflicts chosen\n", chosen, conflicts);
            }
            run.Click(lw::import::kConflictOk);
        });
    }
    const auto complete = [](lw::ui::testing::ModalRun& run) {
        if (run.Caption() != QStringLiteral("Import Complete")) {
            std::fprintf(stderr, "unexpected \"%s\"\n", run.Caption().toUtf8().constData());
        }
        run.Click(lw::ui::IDOK);
    };
    if (oddValues) {
        // The list of lines to review, where one shows, kept as the clerk keeps it.
        script.Then([complete](lw::ui::testing::ModalRun& run) {
            if (run.IsVisible(lw::kContinueAnyway)) {
                run.Click(lw::kContinueAnyway);
            } else {
                complete(run);
            }
        });
        script.ThenIfShown(complete);
    } else {
        script.Then(complete);
    }
    const double seconds = Seconds(command);
    if (!script.Problems().empty()) {
        throw std::runtime_error(script.Problems().front());
    }
    return seconds;
}

inline double ImportThroughDialog(lw::import::ImportDialog& dialog, const std::string& path,
                                  int conflicts = 0)
{
    return ImportThrough([&dialog] { dialog.DoModal(); }, path, conflicts);
}

} // namespace lw::bench
