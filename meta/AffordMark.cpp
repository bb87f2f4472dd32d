/*
 * Compares the saved balance with the costs at the start and on every frame, so the mark follows
 * earning and spending without being notified.
 */
#include "meta/AffordMark.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"

void AffordMark::Fields(engine::FieldVisitor& f) {
    f.Type("AffordMark");
    f("mark", mark);
    f("costs", costs);
}

void AffordMark::Show() {
    // A balance equal to the costs is enough.
    if (mark) mark->SetActive(SavedNumbers::Balance() >= costs);
}
