// The skip button takes every field and the skip from the intro's shared objects.
#include "sniper/BinocAnimSkipBtn.h"

namespace vellorin {

void BinocAnimSkipBtn::describe(Describe<BinocAnimSkipBtn>& d) { d.inherit<BinocularIntroObjects>(); }

} // namespace vellorin
