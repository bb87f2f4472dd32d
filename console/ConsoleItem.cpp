/*
 * Renders a parsed item back to command-line text, recursing through groups: a, 1 and [b] grouped
 * together read "(a 1 [b])".
 */
#include "console/ConsoleItem.h"

namespace Quill::GMConsole {

std::string ConsoleItem::ToString() const {
    if (const std::string* t = text()) return *t;
    if (const ConsoleCommandWrapper* w = wrapper()) return "[" + w->command + "]";
    std::string out = "(";
    const Group& items = *group();
    for (size_t i = 0; i < items.size(); ++i) out += (i ? " " : "") + items[i].ToString();
    return out + ")";
}

}  // namespace Quill::GMConsole
