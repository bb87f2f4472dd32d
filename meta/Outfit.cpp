#include "meta/Outfit.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include <stdexcept>

void Outfit::Fields(engine::FieldVisitor& f) {
    f("hatType", hatType);
    f("glasses", glasses);
    f("female", female);
    f("hairType", hairType);
    f("skin", skin);
    f("hatMat", hatMat);
    f("shirt", shirt);
    f("pants", pants);
    f("shoes", shoes);
    f("racket", racket);
    f("hair", hair);
}

std::optional<Outfit> Outfit::Load(const std::string& name) {
    try {
        return engine::Resources::Load<Outfit>(name);
    } catch (const std::exception& e) {
        // A record naming a missing material: the model keeps its look, and a designer hears of it.
        engine::Log::Warning("outfit " + name + ": " + e.what());
        return std::nullopt;
    }
}
