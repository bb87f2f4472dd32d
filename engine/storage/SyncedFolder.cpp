#include "engine/storage/SyncedFolder.h"

namespace engine {

void SyncedFolder::Changed() {}  // the file system keeps what was written

}  // namespace engine
