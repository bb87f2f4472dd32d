/*
 * Repaints the level buttons and marks from one saved index, on enabling and on every frame, so a
 * changed choice shows without a notification.
 */
#include "meta/ChosenLevel.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "meta/GameKeys.h"

void ChosenLevel::Fields(engine::FieldVisitor& f) {
    f.Type("ChosenLevel");
    f("levels", levels);
    f("marks", marks);
    f("chosenColor", chosenColor);
    f("otherColor", otherColor);
}

// The two lists are walked separately and may differ in length. An index outside a list leaves
// that list with nothing chosen.
void ChosenLevel::Show() {
    const int chosen = engine::PlayerPrefs::GetInt(GameKeys::TournamentLevels);
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]) levels[i]->color = int(i) == chosen ? chosenColor : otherColor;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->SetActive(int(i) == chosen);
}
