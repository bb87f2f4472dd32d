#include "app/Commands.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Printable.h"
#include <memory>
#include <cstdio>
#include <filesystem>
#include "engine/platform/Application.h"
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The stand-ins' record files, by the back end they stand for.
struct Backend {
    const char* name;
    const char* file;
    const char* eventCall;
    bool userProperties;  // its file also holds the user properties
};
const Backend kBackends[] = {
    {"engine", "engine_analytics", "customEvent", false},
    {"firebase", "analytics", "logEvent", true},
    {"appsflyer", "attribution", "trackRichEvent", false},
    {"tracker", "event_tracker", "trackEvent", false},
};

// The records of one file; a file not written yet holds none. Lines that are not JSON objects
// (a torn last line, a hand-edited one) are skipped.
engine::Result<std::vector<nlohmann::json>> ReadRecords(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::string path = engine::Application::persistentDataPath() + "/sdk/" + file + ".jsonl";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return out;
    auto text = engine::OutsideFile::Read(path, engine::OutsideFile::kMaxRecordBytes, true);
    if (!text) return engine::Failure{text.error()};
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        auto j = engine::OutsideJson::Parse(line, path);
        if (j && j->is_object()) out.push_back(std::move(*j));
    }
    return out;
}

// A member as text whatever its JSON type, "" when absent: the files are outside input, and a
// hand-edited or foreign line must not stop the report.
std::string TextOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

nlohmann::json EventOf(const nlohmann::json& record) {
    std::string name = TextOf(record, "name");
    nlohmann::json e = {{"name", name.empty() ? TextOf(record, "eventToken") : name}};
    if (record.contains("parameters")) e["parameters"] = record["parameters"];
    if (record.contains("values")) e["parameters"] = record["values"];
    if (record.contains("at")) e["at"] = record["at"];
    return e;
}

std::string ParametersText(const nlohmann::json& p) {
    if (p.is_object()) {
        std::string s;
        for (auto& [k, v] : p.items()) s += (s.empty() ? "" : ", ") + k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
        return s;
    }
    if (p.is_array()) {  // the vendor analytics keeps typed parameters in order
        std::string s;
        for (auto& q : p) {
            const auto& v = q.contains("value") ? q["value"] : nlohmann::json();
            s += (s.empty() ? "" : ", ") + TextOf(q, "name") + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
        }
        return s;
    }
    return "";
}

}  // namespace

namespace {
struct AnalyticsOptions {
    bool json = false;
};
}  // namespace

void AddServiceCommands(CLI::App& app, AppContext& ctx) {
    auto opt = std::make_shared<AnalyticsOptions>();  // lives as long as the commands' callbacks
    auto* cmd = app.add_subcommand("analytics", "What the game sent to each analytics back end, and the user properties");
    cmd->add_flag("--json", opt->json, "One JSON document");
    cmd->callback([&ctx, opt] {
        auto fail = [&ctx](const std::string& error) {
            std::fprintf(stderr, "tennis analytics: %s\n", error.c_str());
            ctx.exitCode = 1;
        };
        engine::Application::Init(ctx.dataDir);
        if (auto usable = engine::Application::CheckDataPath(); !usable) return fail(usable.error());
        // Each file is read once: the stand-ins may append while the report is made, and the
        // user properties come from the same reading of the analytics file as its events.
        nlohmann::json backends = nlohmann::json::object();
        std::map<std::string, std::string> properties;
        for (const Backend& b : kBackends) {
            auto records = ReadRecords(b.file);
            if (!records) return fail(records.error());
            nlohmann::json events = nlohmann::json::array();
            for (auto& r : *records) {
                const std::string call = TextOf(r, "call");
                if (call == b.eventCall) events.push_back(EventOf(r));
                else if (b.userProperties && call == "setUserProperty" && r.contains("name"))
                    properties[TextOf(r, "name")] = TextOf(r, "value");
            }
            backends[b.name] = events;
        }
        if (opt->json) {
            // Recorded texts may hold bytes that are not UTF-8; they are replaced, never fatal.
            std::cout << nlohmann::json{{"backends", backends}, {"userProperties", properties}}.dump(
                             -1, ' ', false, nlohmann::json::error_handler_t::replace)
                      << "\n";
            return;
        }
        // The recorded names and values are shown escaped: a record cannot rewrite the terminal.
        for (auto& [name, events] : backends.items()) {
            std::cout << name << ": " << events.size() << " event" << (events.size() == 1 ? "" : "s") << "\n";
            for (auto& e : events) {
                std::string params = e.contains("parameters") ? ParametersText(e["parameters"]) : "";
                std::cout << "  " << engine::Printable(e["name"].get<std::string>() + (params.empty() ? "" : " (" + params + ")"))
                          << "\n";
            }
        }
        std::cout << "user properties: " << properties.size() << "\n";
        for (auto& [k, v] : properties) std::cout << "  " << engine::Printable(k + " = " + v) << "\n";
    });
}
