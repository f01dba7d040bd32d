// The magnifier panel: a picture of the mission (`LevelImage`) shown enlarged on `MagnifierScreen`, with its
// backing plane, a stand-in cross and a blur sheet behind, until its cross is touched.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Image;

class MagnifierController : public Component {
public:
    static void describe(Describe<MagnifierController>& d);

    Ref<Image> LevelImage;     // the picture to enlarge
    Ref<Image> MagnifierScreen; // shows it
    Ref<GameObject> magnifierBackupPlane, fakeCross, blurSheetGO;

    void MagnifierClicked();
    void MagnifierCrossClicked();

private:
    void showPanel(bool visible);
};

} // namespace vellorin
