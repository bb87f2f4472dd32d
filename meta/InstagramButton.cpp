#include "meta/InstagramButton.h"
#include "engine/net/OpenUrl.h"
#include "meta/MetaSettings.h"

bool InstagramButton::CallMethod(std::string_view method) {
    if (method == "Instagram") Instagram();
    else if (method == "RateUs") RateUs();
    else return false;
    return true;
}

void InstagramButton::Instagram() { engine::OpenUrl(MetaSettings::Load().instagramUrl); }
void InstagramButton::RateUs() { engine::OpenUrl(MetaSettings::Load().rateUsUrl); }
