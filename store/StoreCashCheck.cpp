// The buy button's balance check, made before the purchase so the dialogue opens only when it would fail.
#include "store/StoreCashCheck.h"

#include "engine/base/Log.h"
#include "store/StoreController.h"

namespace vellorin {

void StoreCashCheck::describe(Describe<StoreCashCheck>& d) {
    d.field<&StoreCashCheck::store>("store").op<&StoreCashCheck::BuyClicked>("BuyClicked");
}

void StoreCashCheck::BuyClicked() {
    if (!store) return Log::error("StoreCashCheck on \"" + gameObject().name() + "\": store is not set");
    if (store->canAffordShownItem()) store->buyButtonPressed();
    else store->notEnoughCash();
}

} // namespace vellorin
