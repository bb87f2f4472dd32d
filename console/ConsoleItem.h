#pragma once
#include "console/ConsoleCommandWrapper.h"
#include <string>
#include <variant>
#include <vector>

namespace Quill::GMConsole {

// One item of a split command line: a text (a word or a quoted text), a nested command, or a
// parenthesised group of items.
struct ConsoleItem {
    using Group = std::vector<ConsoleItem>;
    std::variant<std::string, ConsoleCommandWrapper, Group> value;

    ConsoleItem() = default;
    ConsoleItem(std::string text) : value(std::move(text)) {}
    ConsoleItem(const char* text) : value(std::string(text)) {}
    ConsoleItem(ConsoleCommandWrapper wrapper) : value(std::move(wrapper)) {}
    ConsoleItem(Group group) : value(std::move(group)) {}

    const std::string* text() const { return std::get_if<std::string>(&value); }
    const ConsoleCommandWrapper* wrapper() const { return std::get_if<ConsoleCommandWrapper>(&value); }
    const Group* group() const { return std::get_if<Group>(&value); }

    // The item as error texts show it; a group as its items in parentheses.
    std::string ToString() const;
    bool operator==(const ConsoleItem&) const = default;
};

}  // namespace Quill::GMConsole
