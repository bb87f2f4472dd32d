#pragma once
#include "console/ConsoleItem.h"
#include "console/ConsoleValue.h"
#include <cstddef>
#include <vector>

namespace Quill::GMConsole {

// Turns command-line items into parameter values. A failed conversion only means "no match";
// nothing here throws.
class ConsoleTypeConversion {
public:
    // Converts items[index] to `type`: on success fills `value`, advances `index` past the
    // items used and returns true; on failure leaves both alone.
    static bool ConvertToType(const std::vector<ConsoleItem>& items, size_t& index, const ParamType& type, ConsoleValue& value);

    // The standard text conversion of one parameter type.
    static bool ConvertText(const std::string& text, const ParamType& type, ConsoleValue& value);
};

}  // namespace Quill::GMConsole
