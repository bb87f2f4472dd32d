#pragma once
#include "console/CommandProvider.h"
#include <string>

namespace Quill::GMConsole {

// One registered overload of a command: the operation and the provider object it is called on
// (none for a shared operation).
struct CmdMethodInfo {
    CommandProvider* instance = nullptr;
    const MethodInfo* methodInfo = nullptr;  // owned by the provider's method list

    // "Help()", or "Quality (Int32 value)".
    std::string declaration() const;
    const std::string& briefDescription() const { return methodInfo->description; }
    const std::string& detailDescription() const { return methodInfo->detail; }
};

}  // namespace Quill::GMConsole
