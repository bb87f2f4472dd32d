// The page mounts the data folder on emscripten's IndexedDB-backed file system and fills it
// from IndexedDB before the game starts (web/index.html). A write lands in the page's memory;
// this copies the folder's changes to IndexedDB. The page's `tennisStorage` tells whether every
// write so far is stored (`pending` 0) and how many copies finished or failed.
#include "engine/storage/SyncedFolder.h"
#include <emscripten.h>

namespace engine {
namespace {

EM_JS(void, CopyToIndexedDb, (), {
    var s = Module.tennisStorage || (Module.tennisStorage = {pending : 0, running : false, synced : 0, failed : 0});
    s.pending++;
    if (s.running) return;
    var copy = function() {
        s.running = true;
        var covered = s.pending;
        FS.syncfs(
            false, function(error) {
                if (error) {
                    s.failed++;
                    console.error("storage: the data folder could not be stored in IndexedDB: " + error);
                } else {
                    s.synced++;
                    s.pending -= covered;
                }
                s.running = false;
                if (s.pending > 0 && !error) copy();
            });
    };
    copy();
});

}  // namespace

void SyncedFolder::Changed() { CopyToIndexedDb(); }

}  // namespace engine
