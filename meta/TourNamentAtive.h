#pragma once
#include "meta/StartPanel.h"

// The tournament menu's start panel: its button and the level menu it opens.
class TourNamentAtive : public StartPanel {
public:
    void Fields(engine::FieldVisitor& f) override {
        f.Type("TourNamentAtive");
        f("TournamentButton", _help);
        f("TournamentLevel", _instructions);
        Methods(f);
    }
};
