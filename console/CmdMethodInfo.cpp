/*
 * Renders an overload as a one-line signature for help texts, with a space before the parenthesis
 * only when parameters follow.
 */
#include "console/CmdMethodInfo.h"

namespace Quill::GMConsole {

std::string CmdMethodInfo::declaration() const {
    const auto& params = methodInfo->parameters;
    if (params.empty()) return methodInfo->name + "()";
    std::string out = methodInfo->name + " (";
    for (size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + params[i].type.Name() + " " + params[i].name;
    return out + ")";
}

}  // namespace Quill::GMConsole
