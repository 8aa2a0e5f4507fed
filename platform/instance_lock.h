#pragma once
// Marks the first running instance of the program: a lock file named after
// the given text in the user's runtime folder. A lock left behind by an
// instance that crashed is taken over; a live one is never waited for.
#include <memory>
#include <string>

class QLockFile;

namespace platform {

class InstanceLock {
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();  // releases the lock when held
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool IsHeld() const { return held_; }
    const std::string& Path() const { return path_; }

    // The user's runtime folder ($XDG_RUNTIME_DIR, else a private temporary one).
    static std::string RuntimeFolder();

private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace platform
