#pragma once

namespace engine {

// The data folder as lasting storage. On a desktop a file written is kept by the file system;
// in the browser the folder lives in the page's memory over its IndexedDB storage, and what
// changed is copied there (once a copy under way has finished, the next one starts).
class SyncedFolder {
public:
    // Something in the data folder was written; the browser form keeps it past a closed tab.
    static void Changed();
};

}  // namespace engine
