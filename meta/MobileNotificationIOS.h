#pragma once
#include "engine/core/Behaviour.h"

// Stands where phone builds schedule local notifications; a desktop has none.
class MobileNotificationIOS : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("MobileNotificationIOS"); }
};
