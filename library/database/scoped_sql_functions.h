#pragma once
// SQL functions defined on a connection for as long as an object lives: the
// migration's text rewrites and the new year's copy rules are statements'
// own helpers and must not outlast them on the program's connection.

#include "library/records/lw_export.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace lw {

class LW_API ScopedSqlFunctions {
public:
    using Call = void (*)(sqlite3_context*, int, sqlite3_value**);

    explicit ScopedSqlFunctions(sqlite3* connection) : connection_(connection) {}
    ScopedSqlFunctions(const ScopedSqlFunctions&) = delete;
    ScopedSqlFunctions& operator=(const ScopedSqlFunctions&) = delete;
    // Removes every function added.
    ~ScopedSqlFunctions();

    // Defines a deterministic UTF-8 function; `userData` must outlive this
    // object. Throws the wrapper's error when SQLite refuses.
    void add(const std::string& name, int arguments, Call call, void* userData);

private:
    struct Defined {
        std::string name;
        int arguments;
    };
    sqlite3* connection_;
    std::vector<Defined> defined_;
};

} // namespace lw
