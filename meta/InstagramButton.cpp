/*
 * Opens one of two addresses from the settings record, read at each press, and offers both actions
 * by name through Fields.
 */
#include "meta/InstagramButton.h"
#include "engine/net/OpenUrl.h"
#include "meta/MetaSettings.h"

void InstagramButton::Fields(engine::FieldVisitor& f) {
    f.Type("InstagramButton");
    f.Method("Instagram", [this] { Instagram(); });
    f.Method("RateUs", [this] { RateUs(); });
}

void InstagramButton::Instagram() { engine::OpenUrl(MetaSettings::Read().instagramUrl); }
void InstagramButton::RateUs() { engine::OpenUrl(MetaSettings::Read().rateUsUrl); }
