/*
 * Registers Back under its name and, when called, loads the first scene, logging a failure.
 */
#include "meta/BackButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"

void BackButton::Fields(engine::FieldVisitor& f) {
    f.Type("BackButton");
    f.Method("Back", [this] { Back(); });
}

void BackButton::Back() { engine::LoadScene(0).OrLog(); }
