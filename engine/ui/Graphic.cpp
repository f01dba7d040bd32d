/*
 * Describes the fields shared by graphics, for derived types to inherit.
 */
#include "engine/ui/Graphic.h"

namespace vellorin {

void Graphic::describe(Describe<Graphic>& d) {
    d.field<&Graphic::color>("color").field<&Graphic::raycastTarget>("raycastTarget");
}

} // namespace vellorin
