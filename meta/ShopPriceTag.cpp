/*
 * Reads the shop anew on each update, so the lock and price follow whichever character is current
 * without the shop telling them.
 */
#include "meta/ShopPriceTag.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "meta/PlayerShop.h"
#include <string>

void ShopPriceTag::Fields(engine::FieldVisitor& f) {
    f.Type("ShopPriceTag");
    f("shop", shop);
    f("tag", tag);
    f("price", price);
}

void ShopPriceTag::Update() {
    if (!shop) return;
    if (tag) tag->SetActive(!shop->unlocked(shop->current));
    if (price) price->text = std::to_string(shop->costs);
}
