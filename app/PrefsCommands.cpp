#include "app/Commands.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json ToJson(const engine::PreferenceStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    return std::get<std::string>(v);
}

const char* TypeOf(const engine::PreferenceStore::Value& v) {
    return std::holds_alternative<int>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "string";
}

std::string ToText(const engine::PreferenceStore::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return ToJson(v).dump();
}

} // namespace

void AddPrefsCommands(CLI::App& app, AppContext& ctx) {
    auto* prefs = app.add_subcommand("prefs", "Read and write the preference store");
    prefs->require_subcommand(1);
    static bool json = false;
    static std::string key, value, type = "int";

    auto* list = prefs->add_subcommand("list", "Every key with its type and value");
    list->add_flag("--json", json, "One JSON document");
    list->callback([&ctx] {
        engine::Application::Init(ctx.dataDir);
        auto all = engine::PlayerPrefs::Store().All();
        if (json) {
            nlohmann::json out = nlohmann::json::object();
            for (auto& [k, v] : all) out[k] = {{"type", TypeOf(v)}, {"value", ToJson(v)}};
            std::cout << out.dump() << "\n";
        } else {
            for (auto& [k, v] : all) std::cout << k << " (" << TypeOf(v) << ") = " << ToText(v) << "\n";
        }
    });

    auto* get = prefs->add_subcommand("get", "One key's value");
    get->add_option("key", key, "Key")->required();
    get->add_flag("--json", json, "One JSON document");
    get->callback([&ctx] {
        engine::Application::Init(ctx.dataDir);
        auto v = engine::PlayerPrefs::Store().Get(key);
        if (!v) {
            std::fprintf(stderr, "tennis prefs: no key '%s'\n", key.c_str());
            ctx.exitCode = 1;
            return;
        }
        if (json) std::cout << nlohmann::json{{"key", key}, {"type", TypeOf(*v)}, {"value", ToJson(*v)}}.dump() << "\n";
        else std::cout << ToText(*v) << "\n";
    });

    auto* set = prefs->add_subcommand("set", "Write one key");
    set->add_option("key", key, "Key")->required();
    set->add_option("value", value, "Value")->required();
    set->add_option("--type", type, "int, float or string")->check(CLI::IsMember({"int", "float", "string"}));
    set->add_flag("--json", json, "One JSON document");
    set->callback([&ctx] {
        engine::Application::Init(ctx.dataDir);
        engine::PreferenceStore::Value v;
        try {
            size_t used = 0;
            if (type == "int") {
                long long n = std::stoll(value, &used);
                if (used != value.size() || n < INT32_MIN || n > INT32_MAX) throw std::invalid_argument("range");
                v = int(n);
            } else if (type == "float") {
                v = std::stof(value, &used);
                if (used != value.size()) throw std::invalid_argument("trailing");
            } else {
                v = value;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "tennis prefs: '%s' is not a valid %s\n", value.c_str(), type.c_str());
            ctx.exitCode = 1;
            return;
        }
        if (!engine::PlayerPrefs::Store().Set(key, v)) {
            std::fprintf(stderr, "tennis prefs: the write failed (see the log)\n");
            ctx.exitCode = 1;
            return;
        }
        if (json) std::cout << nlohmann::json{{"key", key}, {"type", type}, {"value", ToJson(v)}}.dump() << "\n";
    });
}
