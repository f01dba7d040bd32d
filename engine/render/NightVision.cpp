// Scene fields of the night-vision effect.
#include "engine/render/NightVision.h"

namespace vellorin {

void NightVision::describe(Describe<NightVision>& d) {
    d.field<&NightVision::tint>("tint")
     .field<&NightVision::grain>("grain")
     .field<&NightVision::brightness>("brightness")
     .field<&NightVision::vignette>("vignette");
}

} // namespace vellorin
