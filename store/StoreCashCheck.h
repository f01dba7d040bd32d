// The store's buy button: with enough coins for the item shown it buys it; otherwise it opens the
// not-enough-coins dialogue and nothing is bought.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class StoreController;

class StoreCashCheck : public Component {
public:
    static void describe(Describe<StoreCashCheck>& d);

    Ref<StoreController> store;

    void BuyClicked();
};

} // namespace vellorin
