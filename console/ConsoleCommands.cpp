/*
 * Keeps the registry of console commands and runs typed command lines against it. A line is split
 * into items (words, quoted texts, bracketed commands and parenthesised groups), bracketed
 * commands are run first and replaced by their replies, and the first item then names the command.
 * Its overloads are tried in registration order until one converts all the items. Failures travel
 * as exceptions through Execute, and ExecuteCommand turns them into "ERROR: " replies. Providers
 * must be registered before their commands can be found.
 */
#include "console/ConsoleCommands.h"
#include "engine/core/Context.h"
#include "console/ConsoleCommandException.h"
#include "console/ConsoleTypeConversion.h"
#include "engine/core/Log.h"
#include <algorithm>
#include <cctype>
#include <locale>

namespace Quill::GMConsole {
namespace {

// The cast matters because isspace is undefined for negative char values, such as bytes of UTF-8
// text.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The result is a view into the same characters, so it is valid only as long as the text it came
// from.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Hyphens(size_t n) { return std::string(n, '-') + "\n"; }

// The text between the quotes, every backslash-quote pair read as a quote.
std::string Unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash right before a quote is dropped; one before anything else stays in the
        // text.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') ++i;
        out += s[i];
    }
    return out;
}

// Rule 1: a quoted text, or nothing when the quote is not closed.
bool TakeQuoted(std::string_view& rest, ConsoleItem& item) {
    // The search starts past the opening quote and skips quotes that follow a backslash. For
    // "a\"b" 5 the quote at index 3 is skipped and the one at 5 closes, giving a"b and leaving 5.
    size_t close = rest.find('"', 1);
    while (close != std::string::npos && rest[close - 1] == '\\') close = rest.find('"', close + 1);
    if (close == std::string::npos) return false;
    item = Unescaped(rest.substr(1, close - 1));
    rest = Trim(rest.substr(close + 1));
    return true;
}

// Rule 2: a bracketed command, counting only its own kind of bracket.
bool TakeNested(std::string_view& rest, ConsoleItem& item) {
    // For [a [b] c] d the depth goes 1, 2, 1, 0, so the item is the command a [b] c and d is left.
    // The inner brackets are parsed only when that command itself runs.
    char open = rest[0], close = open == '[' ? ']' : '}';
    int depth = 1;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == open) ++depth;
        else if (rest[i] == close && --depth == 0) {
            item = ConsoleCommandWrapper{std::string(Trim(rest.substr(1, i - 1)))};
            rest = Trim(rest.substr(i + 1));
            return true;
        }
    }
    return false;
}

// Rule 3: a group up to the first closing parenthesis; groups do not nest.
bool TakeGroup(std::string_view& rest, ConsoleItem& item) {
    size_t close = rest.find(')');
    if (close == std::string::npos) return false;
    item = ConsoleCommands::SplitParams(rest.substr(1, close - 1));
    rest = Trim(rest.substr(close + 1));
    return true;
}

// How deep the command being run sits inside brackets.
thread_local int nesting = 0;
// Restores the count even when the nested command throws, so a failed line does not use up levels
// for later ones.
struct NestingLevel {
    NestingLevel() { ++nesting; }
    ~NestingLevel() { --nesting; }
};

// The items with every nested command replaced by its reply.
std::vector<ConsoleItem> RunNested(std::vector<ConsoleItem> items, CommandProvider* instance) {
    for (ConsoleItem& item : items) {
        const ConsoleCommandWrapper* w = item.wrapper();
        if (!w) continue;
        if (nesting >= ConsoleCommands::kMaxNesting)
            throw ConsoleCommandException("Commands nested deeper than " + std::to_string(ConsoleCommands::kMaxNesting) +
                                          " levels");
        NestingLevel level;
        // The reply becomes a single text item and is not split again, even if it contains spaces.
        item = ConsoleCommands::Execute(w->command, instance);
    }
    return items;
}

bool TryOverloads(const ConsoleCommands::Overloads& overloads, const std::vector<ConsoleItem>& items, CommandProvider* instance,
                  std::string& reply) {
    for (const CmdMethodInfo& overload : overloads) {
        std::vector<ConsoleValue> args;
        // A failed match may leave some converted arguments behind, so each overload starts with
        // its own list.
        if (!ConsoleCommands::ParametersMatch(*overload.methodInfo, items, args)) continue;
        // A provider passed by the caller takes precedence over the one registered with the
        // overload.
        CommandProvider* self = overload.methodInfo->isStatic ? nullptr : (instance ? instance : overload.instance);
        reply = overload.methodInfo->invoke(self, args).value_or("");
        return true;
    }
    return false;
}

}  // namespace

namespace {
// Held by the current engine context, so the commands belong to that context rather than to the
// whole process.
struct Registry {
    std::map<std::string, ConsoleCommands::Overloads> methods;
};
}  // namespace

std::map<std::string, ConsoleCommands::Overloads>& ConsoleCommands::consoleMethods() {
    return engine::Context::Current().Get<Registry>().methods;
}

// The registry stores pointers into the method list, so the list must outlive it and must not be
// reallocated. Without an instance only shared operations are added, since the others would have
// no object to run on.
void ConsoleCommands::AddCommandProvider(CommandProvider* instance, const std::vector<MethodInfo>* methods) {
    const std::vector<MethodInfo>* list = instance ? &instance->Methods() : methods;
    if (!list) return;
    for (const MethodInfo& m : *list) {
        if (!instance && !m.isStatic) continue;
        // The lower-case key makes lookup ignore case and gathers overloads of one name from
        // several providers.
        consoleMethods()[Lower(m.name)].push_back({m.isStatic ? nullptr : instance, &m});
    }
}

std::vector<const ConsoleCommands::Overloads*> ConsoleCommands::GetAllCommands() {
    std::vector<const Overloads*> all;
    // Empty entries are left out because the sort below reads the front of each list.
    for (const auto& [name, overloads] : consoleMethods())
        if (!overloads.empty()) all.push_back(&overloads);
    const auto& collate = std::use_facet<std::collate<char>>(std::locale());
    std::stable_sort(all.begin(), all.end(), [&](const Overloads* a, const Overloads* b) {
        const std::string& x = a->front().methodInfo->name;
        const std::string& y = b->front().methodInfo->name;
        return collate.compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size()) < 0;
    });
    return all;
}

// Null means the name is not registered.
const ConsoleCommands::Overloads* ConsoleCommands::GetCommand(const std::string& cmd) {
    auto it = consoleMethods().find(Lower(cmd));
    return it == consoleMethods().end() ? nullptr : &it->second;
}

std::string ConsoleCommands::GetAllCommandHelps() {
    std::string out = Hyphens(23);
    bool first = true;
    for (const Overloads* overloads : GetAllCommands())
        for (const CmdMethodInfo& m : *overloads) {
            if (!first) out += "\n";
            first = false;
            out += "> " + m.declaration() + "\n";
            out += "> " + m.briefDescription() + "\n";
        }
    return out + Hyphens(22);
}

std::string ConsoleCommands::GetCommandHelp(const std::string& cmd) {
    const Overloads* overloads = GetCommand(cmd);
    if (!overloads) return "Command \"" + cmd + "\" not found.";
    std::string out = Hyphens(89);
    for (size_t i = 0; i < overloads->size(); ++i) {
        const CmdMethodInfo& m = (*overloads)[i];
        if (i) out += "\n";
        out += "> " + m.declaration() + "\n";
        out += "> " + m.briefDescription() + "\n";
        if (!m.detailDescription().empty()) out += "> " + m.detailDescription() + "\n";
    }
    return out + Hyphens(89);
}

std::vector<ConsoleItem> ConsoleCommands::SplitParams(std::string_view text) {
    std::vector<ConsoleItem> items;
    // Each call removes at least one character from rest, so the loop ends.
    for (std::string_view rest = Trim(text); !rest.empty();) items.push_back(ParseCommandParameter(rest));
    return items;
}

ConsoleItem ConsoleCommands::ParseCommandParameter(std::string_view& rest) {
    rest = Trim(rest);
    ConsoleItem item;
    if (rest.empty()) return item;
    // When a quote, bracket or group is never closed, its rule leaves rest untouched and the text
    // is read as a plain word: "abc def without a closing quote gives "abc and then def.
    if (rest[0] == '"' && TakeQuoted(rest, item)) return item;
    if ((rest[0] == '[' || rest[0] == '{') && TakeNested(rest, item)) return item;
    if (rest[0] == '(' && TakeGroup(rest, item)) return item;
    size_t blank = rest.find(' ');
    item = std::string(rest.substr(0, blank));
    rest = blank == std::string::npos ? std::string_view() : Trim(rest.substr(blank + 1));
    return item;
}

bool ConsoleCommands::ParametersMatch(const MethodInfo& method, const std::vector<ConsoleItem>& items,
                                      std::vector<ConsoleValue>& args) {
    args.clear();
    // Item 0 is the command name. The conversion moves index past the items it uses, and a match
    // must use them all: with one parameter taking one item, three items leave index at 2 and the
    // overload is refused.
    size_t index = 1;
    for (const ParamInfo& p : method.parameters) {
        ConsoleValue value;
        if (!ConsoleTypeConversion::ConvertToType(items, index, p.type, value)) return false;
        args.push_back(std::move(value));
    }
    return index == items.size();
}

std::string ConsoleCommands::Execute(const std::string& command, CommandProvider* instance) {
    std::vector<ConsoleItem> items = SplitParams(command);
    if (items.empty()) return "";
    // Nested commands run before the name is looked up, so their effects stay even if the outer
    // command is unknown. A bracketed first item can supply the name through its reply.
    items = RunNested(std::move(items), instance);

    // A name with one "." is not looked up among the program's classes: it is unknown like any
    // other unregistered name, so no text typed here can reach code that was not registered.
    const std::string* word = items[0].text();
    const Overloads* overloads = word ? GetCommand(*word) : nullptr;
    if (!overloads) throw ConsoleCommandException("Unknown command \"" + items[0].ToString() + "\"");

    std::string reply;
    if (TryOverloads(*overloads, items, instance, reply)) return reply;
    // A group is first offered whole, as one argument. If no overload takes it, its members are
    // tried as separate arguments, so Cmd (1 2) can also match as Cmd 1 2.
    if (items.size() >= 2 && items[1].group()) {
        std::vector<ConsoleItem> spread{items[0]};
        const ConsoleItem::Group& group = *items[1].group();
        spread.insert(spread.end(), group.begin(), group.end());
        if (TryOverloads(*overloads, spread, instance, reply)) return reply;
    }
    std::string params;
    for (size_t i = 1; i < items.size(); ++i) params += (i > 1 ? " " : "") + items[i].ToString();
    throw ConsoleCommandException("Could not find matching parameter list for command \"" + items[0].ToString() +
                                  "\" with parameters [" + params + "].");
}

// Nested commands go through Execute instead, so a failure inside brackets stops the whole line
// rather than passing an error text on as an argument.
std::string ConsoleCommands::ExecuteCommand(const std::string& cmd, CommandProvider* instance) {
    try {
        return Execute(cmd, instance);
    } catch (const std::exception& e) {
        // The registry's own ConsoleCommandException, and also an operation's own failure,
        // which would otherwise escape the frame that ran the command.
        return std::string("ERROR: ") + e.what();
    }
}

std::string ConsoleCommands::ExecuteCommand(const std::string& cmd) {
    engine::Log::Info("Execute:" + cmd);
    return ExecuteCommand(cmd, nullptr);
}

}  // namespace Quill::GMConsole
