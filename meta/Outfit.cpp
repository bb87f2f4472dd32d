/*
 * Hands the outfit's fields to the engine's visitor by name, the link between a designer's record
 * and the struct.
 */
#include "meta/Outfit.h"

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
