#pragma once

// One running copy of the program per data folder: a lock file in the
// user's runtime folder, named after the folder the copy works on and held
// for the life of this object. A lock left by a copy that died is taken
// over.

#include <memory>
#include <string>

class QLockFile;

namespace process {

class SingleInstance
{
public:
    // `folder` empty: the user's runtime folder ($XDG_RUNTIME_DIR, else a
    // private per-user folder).
    explicit SingleInstance(const std::string& name, const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The lock's name for a copy working on `folder`: `base` and a digest of
    // the folder's canonical path, so that every spelling of one folder (a
    // link, a trailing slash) names one lock and other folders others.
    static std::string nameFor(const std::string& base, const std::string& folder);

    // True when this object holds the lock: no other copy runs.
    bool acquired() const { return m_acquired; }
    const std::string& lockPath() const { return m_path; }

private:
    std::unique_ptr<QLockFile> m_lock;
    std::string m_path;
    bool m_acquired = false;
};

} // namespace process
