/*
 * Turns ordinary C++ functions into the method records that the command registry calls.
 * ConsoleParam maps a C++ type to its declared console type and reads it back from a converted
 * value, while CommandMethods uses that mapping twice: Declare fills in the parameter list when a
 * function is added, and Call unpacks the arguments when the stored invoke runs. Since both sides
 * come from the same signature, the declared types and the types read cannot drift apart.
 */
#pragma once
#include "console/CommandProvider.h"
#include "console/ConsoleCommandException.h"
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quill::GMConsole {

// How one C++ parameter type is declared and read from a converted value.
template <class T>
struct ConsoleParam;
// The primary template has no body, so a command with an unsupported parameter type fails to
// compile. Each From expects a value already converted to its own kind; std::get throws on a
// different one.
template <>
struct ConsoleParam<int32_t> {
    static ParamType Type() { return ParamType::Of(ParamType::Kind::Int32); }
    static int32_t From(const ConsoleValue& v) { return std::get<int32_t>(v.value); }
};
template <>
struct ConsoleParam<float> {
    static ParamType Type() { return ParamType::Of(ParamType::Kind::Single); }
    static float From(const ConsoleValue& v) { return std::get<float>(v.value); }
};
template <>
struct ConsoleParam<bool> {
    static ParamType Type() { return ParamType::Of(ParamType::Kind::Boolean); }
    static bool From(const ConsoleValue& v) { return std::get<bool>(v.value); }
};
template <>
struct ConsoleParam<std::string> {
    static ParamType Type() { return ParamType::Of(ParamType::Kind::String); }
    static std::string From(const ConsoleValue& v) { return std::get<std::string>(v.value); }
};
template <>
struct ConsoleParam<glm::vec2> {
    static ParamType Type() { return ParamType::Of(ParamType::Kind::Vector2); }
    static glm::vec2 From(const ConsoleValue& v) { return std::get<glm::vec2>(v.value); }
};
// Works recursively through the element type, so a vector of vectors is declared as an array of
// arrays. Every element must already hold the element kind.
template <class E>
struct ConsoleParam<std::vector<E>> {
    static ParamType Type() { return ParamType::ArrayOf(ConsoleParam<E>::Type()); }
    static std::vector<E> From(const ConsoleValue& v) {
        std::vector<E> out;
        for (const ConsoleValue& e : std::get<ConsoleValue::Array>(v.value)) out.push_back(ConsoleParam<E>::From(e));
        return out;
    }
};

// Builds a provider's method list from member and static functions, so that each command's
// parameter types come from its C++ signature and only names and texts are written by hand:
//
//     CommandMethods<GMCommand>()
//         .Static("Help", &GMCommand::Help, {}, "Display all available command")
//         .Member("AdsFull", &GMCommand::AdsFull, {}, "AdsFull")
//         .list
template <class Provider>
class CommandMethods {
public:
    std::vector<MethodInfo> list;

    // The names array takes its size from the signature, so too many names do not compile. Too few
    // do compile and leave null pointers, so give one name per parameter.
    template <class R, class... A>
    CommandMethods& Static(std::string name, R (*fn)(A...), std::array<const char*, sizeof...(A)> names, std::string description,
                           std::string detail = {}) {
        MethodInfo m = Declare<A...>(std::move(name), names, std::move(description), std::move(detail));
        m.isStatic = true;
        m.invoke = [fn](CommandProvider*, const std::vector<ConsoleValue>& args) {
            return Call<R, A...>([&](auto&&... a) { return fn(a...); }, args, std::index_sequence_for<A...>{});
        };
        list.push_back(std::move(m));
        return *this;
    }

    template <class R, class... A>
    CommandMethods& Member(std::string name, R (Provider::*fn)(A...), std::array<const char*, sizeof...(A)> names,
                           std::string description, std::string detail = {}) {
        MethodInfo m = Declare<A...>(std::move(name), names, std::move(description), std::move(detail));
        // The closure needs its own copy of the name, because m is moved into the list below.
        std::string shown = m.name;
        m.invoke = [fn, shown](CommandProvider* self, const std::vector<ConsoleValue>& args) {
            // The cast gives null both for a missing provider and for one of another class, so
            // either ends in the exception rather than a call on the wrong object.
            auto* provider = dynamic_cast<Provider*>(self);
            if (!provider) throw ConsoleCommandException("Command \"" + shown + "\" needs its provider object");
            return Call<R, A...>([&](auto&&... a) { return (provider->*fn)(a...); }, args, std::index_sequence_for<A...>{});
        };
        list.push_back(std::move(m));
        return *this;
    }

private:
    template <class... A>
    static MethodInfo Declare(std::string name, const std::array<const char*, sizeof...(A)>& names, std::string description,
                              std::string detail) {
        MethodInfo m;
        m.name = std::move(name);
        m.description = std::move(description);
        m.detail = std::move(detail);
        // Decay strips const and references, so a const std::string& parameter uses the
        // std::string mapping. The braces keep the types in signature order, matching names by
        // index.
        std::vector<ParamType> types = {ConsoleParam<std::decay_t<A>>::Type()...};
        for (size_t i = 0; i < types.size(); ++i) m.parameters.push_back({types[i], names[i]});
        return m;
    }

    template <class R, class... A, class F, size_t... I>
    static std::optional<std::string> Call(F&& f, const std::vector<ConsoleValue>& args, std::index_sequence<I...>) {
        // A void function has no reply text, which nullopt keeps distinct from an empty reply.
        if constexpr (std::is_void_v<R>) {
            f(ConsoleParam<std::decay_t<A>>::From(args.at(I))...);
            return std::nullopt;
        } else {
            return std::optional<std::string>(f(ConsoleParam<std::decay_t<A>>::From(args.at(I))...));
        }
    }
};

}  // namespace Quill::GMConsole
