/*
 * Adds the prefs subcommands list, get and set, which read and write the SQLite preference store.
 * A typed text goes through ParseValue to a variant of int, float or string; on the way out the
 * variant goes through ToJson, TypeOf and ToText to standard output. Each callback opens the store
 * for its own run, and failures go through Fail to standard error and into ctx.exitCode. set
 * parses before it opens the store, so a refused value leaves the store unopened.
 */
#include "app/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Result.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// A float widens to the double that JSON numbers use, so a stored 0.1f comes out as
// 0.10000000149011612.
nlohmann::json ToJson(const engine::PreferenceStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    // std::get throws on any other alternative, so a new one in Value needs its own branch here,
    // and one in TypeOf, which would call it a string.
    return std::get<std::string>(v);
}

const char* TypeOf(const engine::PreferenceStore::Value& v) {
    return std::holds_alternative<int>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "string";
}

// Numbers take their JSON form, so get prints the same digits with and without --json.
std::string ToText(const engine::PreferenceStore::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return engine::Printable(*s);
    return ToJson(v).dump();
}

// Bytes that are not UTF-8 are replaced, so a stored text never stops the document.
void PrintJson(const nlohmann::json& j) { std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"; }

int Fail(const std::string& why) {
    std::fprintf(stderr, "tennis prefs: %s\n", engine::Printable(why).c_str());
    return 1;
}

// The store on disk or nothing: a command never answers from, or writes to, a store in memory
// that vanishes when it ends. The store's own log lines go to the log file only; the command
// says what went wrong once.
std::unique_ptr<engine::SqlitePreferenceStore> OpenStore(const AppContext& ctx, std::string& error) {
    engine::Log::SetEchoToStderr(false);
    engine::Application::Init(ctx.dataDir);
    auto store = std::make_unique<engine::SqlitePreferenceStore>(engine::PlayerPrefs::DefaultPath());
    if (!store->ok()) {
        error = store->error();
        return nullptr;
    }
    return store;
}

// The value as the store keeps it, or why it cannot be: a float that would be stored as 0 or
// as infinity is refused rather than changed.
engine::Result<engine::PreferenceStore::Value> ParseValue(const std::string& text, const std::string& type) {
    const char* end = text.data() + text.size();
    const std::string quoted = "'" + text + "'";
    if (type == "int") {
        int n = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, n);
        // from_chars stops at the first character it cannot use, so ptr != end refuses 12abc.
        // 3000000000 is consumed whole but reports result_out_of_range, which ec catches.
        if (ec != std::errc() || ptr != end || text.empty()) return engine::Failure{quoted + " is not a 32-bit integer"};
        return engine::PreferenceStore::Value(n);
    }
    if (type == "float") {
        float f = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, f);
        // Out of range is let through here because it gets its own message below; 1.5x already
        // fails on ptr.
        if (ptr != end || text.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return engine::Failure{quoted + " is not a number"};
        if (ec == std::errc::result_out_of_range) {
            // from_chars leaves `f` alone here; the double tells too large from too small.
            double d = 0;
            std::from_chars(text.data(), end, d);
            return engine::Failure{quoted + (std::fabs(d) > 1
                                                 ? " is beyond the range of a float (about ±3.4e38)"
                                                 : " is too close to 0 for a float (the nearest to 0 is about ±1.4e-45)")};
        }
        // from_chars accepts inf and nan, so they get this far without an error code.
        if (!std::isfinite(f)) return engine::Failure{quoted + " is not a finite number"};
        return engine::PreferenceStore::Value(f);
    }
    return engine::PreferenceStore::Value(text);
}

// One instance serves all three commands; require_subcommand(1) lets just one of them run, so
// their keys and flags do not mix. Without --type a value is read as an int, so hello is refused
// until --type string is given.
struct PrefsOptions {
    bool json = false;
    std::string key, value, type = "int";
};

}  // namespace

void AddPrefsCommands(CLI::App& app, AppContext& ctx) {
    auto opt = std::make_shared<PrefsOptions>();  // lives as long as the commands' callbacks
    auto* prefs = app.add_subcommand("prefs", "Read and write the preference store");
    prefs->require_subcommand(1);

    auto* list = prefs->add_subcommand("list", "Every key with its type and value");
    list->add_flag("--json", opt->json, "One JSON document");
    list->callback([&ctx, opt] {
        std::string error;
        auto store = OpenStore(ctx, error);
        // The cast to void lets a callback that returns nothing set the exit code and leave in one
        // statement.
        if (!store) return void(ctx.exitCode = Fail(error));
        auto all = store->All();
        if (opt->json) {
            nlohmann::json out = nlohmann::json::object();
            // Each braced pair that starts with a string becomes a member. An empty store still
            // prints {}, because out starts as an object and not as null.
            for (auto& [k, v] : all) out[k] = {{"type", TypeOf(v)}, {"value", ToJson(v)}};
            PrintJson(out);
        } else {
            for (auto& [k, v] : all) std::cout << engine::Printable(k) << " (" << TypeOf(v) << ") = " << ToText(v) << "\n";
        }
    });

    auto* get = prefs->add_subcommand("get", "One key's value");
    get->add_option("key", opt->key, "Key")->required();
    get->add_flag("--json", opt->json, "One JSON document");
    get->callback([&ctx, opt] {
        std::string error;
        auto store = OpenStore(ctx, error);
        if (!store) return void(ctx.exitCode = Fail(error));
        auto v = store->Get(opt->key);
        if (!v) return void(ctx.exitCode = Fail("no key '" + opt->key + "'"));
        if (opt->json) PrintJson({{"key", opt->key}, {"type", TypeOf(*v)}, {"value", ToJson(*v)}});
        else std::cout << ToText(*v) << "\n";
    });

    auto* set = prefs->add_subcommand("set", "Write one key");
    set->add_option("key", opt->key, "Key")->required();
    set->add_option("value", opt->value, "Value")->required();
    set->add_option("--type", opt->type, "int, float or string")->check(CLI::IsMember({"int", "float", "string"}));
    set->add_flag("--json", opt->json, "One JSON document");
    set->callback([&ctx, opt] {
        auto v = ParseValue(opt->value, opt->type);
        if (!v) return void(ctx.exitCode = Fail(v.error()));
        std::string error;
        auto store = OpenStore(ctx, error);
        if (!store) return void(ctx.exitCode = Fail(error));
        if (!store->Set(opt->key, *v)) return void(ctx.exitCode = Fail(store->error()));
        // The reply holds the parsed value, so 007 typed as an int comes back as 7.
        if (opt->json) PrintJson({{"key", opt->key}, {"type", opt->type}, {"value", ToJson(*v)}});
    });
}
