#pragma once
// The guard that lets one copy of the program run per user: an exclusive
// lock (flock) on a file named after the guard in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder under the system's temporary
// folder). The lock lasts as long as the object, or the process.

#include <string>

namespace lw::system {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object now holds the guard `name`; false when another
    // process holds it or the lock file cannot be made.
    bool Acquire(const std::string& name);
    bool Held() const { return fd_ >= 0; }
    // After a failed Acquire: true when another process holds the guard,
    // false when the lock file could not be made or opened.
    bool HeldElsewhere() const { return heldElsewhere_; }
    void Release();

    // The lock file of a guard.
    static std::string LockFilePath(const std::string& name);

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace lw::system
