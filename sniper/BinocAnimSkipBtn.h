// The intro's skip button: the same skip as the intro camera's, removing the button itself shortly after.
#pragma once

#include "sniper/BinocularIntroObjects.h"

namespace vellorin {

class BinocAnimSkipBtn : public BinocularIntroObjects {
public:
    static void describe(Describe<BinocAnimSkipBtn>& d);
};

} // namespace vellorin
