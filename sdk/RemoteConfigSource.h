#pragma once
#include "engine/core/Result.h"
#include <string>

namespace sdk {

// Where the remote-configuration stand-in reads its values: an http:// or https:// address, a
// file:// address or a path. Called on a worker thread; it blocks until the document is read.
class RemoteConfigSource {
public:
    // The document's text; a failure names the source as the log may show it (an address's
    // query may carry a token).
    static engine::Result<std::string> Read(const std::string& source);
};

}  // namespace sdk
