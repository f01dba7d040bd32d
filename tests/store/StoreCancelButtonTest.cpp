// The dialogue's 3D cancel button: a release over it closes the dialogue through the store's controller;
// a release elsewhere, a 3D button of another name, or a scene without the controller do nothing.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "store/GObuttons.h"
#include "store/StoreFixture.h"

namespace vellorin::testing {
namespace {

class StoreCancelButton : public StoreWorld {
protected:
    void openDialogue() {
        open();
        store().notEnoughCash();
        ASSERT_TRUE(shown("BuyDialogue"));
    }
};

TEST_F(StoreCancelButton, AReleaseOverItClosesTheDialogueAndShowsTheArmourPlane) {
    openDialogue();
    play("at 0 " + tapOn("CancelBtn"));
    EXPECT_FALSE(shown("BuyDialogue"));
    EXPECT_TRUE(shown("StoreModels"));
    EXPECT_TRUE(store().armourPlaneGO->activeSelf());
}

TEST_F(StoreCancelButton, APressDraggedOffItBeforeTheReleaseDoesNothing) {
    openDialogue();
    const std::string on = tapOn("CancelBtn").substr(4); // "X Y"
    play("frame 0 touch down 0 " + on + "\nframe 1 touch move 0 20 20\nframe 2 touch up 0 20 20");
    EXPECT_TRUE(shown("BuyDialogue"));
}

TEST_F(StoreCancelButton, AButtonOfAnotherNameDoesNothing) {
    openDialogue();
    GameObject& cancel = object("CancelBtn");
    cancel.setName("OtherBtn");
    play("at 0 " + tapOn("OtherBtn"));
    EXPECT_TRUE(shown("BuyDialogue"));
    EXPECT_TRUE(shown("OtherBtn"));
}

TEST_F(StoreCancelButton, WithoutAStoreControllerItDoesNothing) {
    GameObject& camera = world.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    GameObject& button = world.createObject("CancelBtn");
    button.transform().setPosition({0, 0, 5});
    button.addComponent<BoxCollider>();
    button.addComponent<GObuttons>();
    play("at 0 " + tapOn("CancelBtn"));
    EXPECT_TRUE(shown("CancelBtn"));
    EXPECT_FALSE(log.contains("rror"));
}

} // namespace
} // namespace vellorin::testing
