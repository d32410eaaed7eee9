#pragma once
// The per-user settings tree that stands in for the registry, plus the shipped
// defaults installed beside the program.
//
// The tree lives in an INI-style file under the user's XDG config folder
// (~/.config/Larchwell/larchwell.ini). Each section is a key path with
// backslashes ("SOFTWARE\Larchwell\1095\2022"); its lines are `name=value`.
// Reads fall back to the shipped defaults file (larchwell-defaults.ini beside
// the executable, or the file named by LARCHWELL_DEFAULTS), which holds the
// deployment hosts and the values the code must not carry itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::settings {

// The user's value, else the shipped default, else nothing.
std::optional<std::string> Value(std::string_view key, std::string_view name);
std::string Value(std::string_view key, std::string_view name, std::string_view fallback);

// Writes into the user's tree; false when the file cannot be saved.
bool SetValue(std::string_view key, std::string_view name, std::string_view value);
bool DeleteValue(std::string_view key, std::string_view name);
// Removes the key and every key below it from the user's tree.
bool DeleteKey(std::string_view key);
// Creates the key without values when it does not exist yet; false when the
// file cannot be saved.
bool CreateKey(std::string_view key);
// Removes the key with its values, as the registry's own delete does: only
// while no key lies below it, and its parent key stays. False when the key
// does not exist, still has subkeys, or the file cannot be saved.
bool DeleteEmptyKey(std::string_view key);

// Enumeration covers the user's tree only, as the registry would.
bool KeyExists(std::string_view key);
std::vector<std::string> SubKeys(std::string_view key);
std::vector<std::string> ValueNames(std::string_view key);

// Where the files are, resolved at each call so that tests can move HOME.
std::string UserFilePath();
std::string DefaultsFilePath();

// A number that changes whenever a read may answer differently: after every
// write through this module and whenever the files move (HOME,
// XDG_CONFIG_HOME or LARCHWELL_DEFAULTS changed). Costs no file access, so a
// reader that keeps a value may ask it on every use. An edit of the files by
// another process is not seen.
unsigned long Generation();

} // namespace lw::settings
