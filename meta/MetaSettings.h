#pragma once
#include "engine/core/FieldVisitor.h"
#include <string>

// Addresses the game reaches outside itself, a record under assets/resources ("MetaSettings").
struct MetaSettings {
    // The time endpoint the daily reward trusts; by default `tennis timeserver` on its own port.
    std::string timeUrl = "http://127.0.0.1:8642/";
    std::string instagramUrl;
    std::string rateUsUrl;

    void Fields(engine::FieldVisitor& f) {
        f("timeUrl", timeUrl);
        f("instagramUrl", instagramUrl);
        f("rateUsUrl", rateUsUrl);
    }

    // The record, or these defaults when it is missing or cannot be read (a warning then says why).
    static MetaSettings Read();
    // The port `tennis timeserver` listens on unless told otherwise.
    static constexpr int defaultTimeServerPort = 8642;
};
