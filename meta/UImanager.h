#pragma once
#include "meta/StartPanel.h"

// The match's start panel: the help button and the instructions panel.
class UImanager : public StartPanel {
public:
    void Fields(engine::FieldVisitor& f) override {
        f.Type("UImanager");
        f("helpBtn", _help);
        f("instructions", _instructions);
        Methods(f);
    }
};
