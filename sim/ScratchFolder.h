#pragma once
#include "engine/core/Result.h"
#include <filesystem>
#include <string>

// A folder of one run's own under the temporary folder. /tmp is shared with every user, so a
// name known in advance could already be there (a link planted by someone else, which would
// receive what the run writes): the folder gets a fresh name, made by mkdtemp, readable by its
// owner only. A run that dies cannot remove its folder; the next run removes those of runs
// that no longer exist (the name holds the process id), when they are this user's own folders.
class ScratchFolder {
public:
    // "<temp>/<prefix>-<pid>-XXXXXX", made; or why it could not be.
    static engine::Result<std::filesystem::path> Make(const std::string& prefix);
    // Removes the folders of `prefix` whose process has ended; links and other users' are left.
    static void RemoveLeftovers(const std::string& prefix);
};
