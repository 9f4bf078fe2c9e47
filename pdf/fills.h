#pragma once

#include <span>
#include <vector>

#include "page/page_model.h"

namespace pdf {

// The fills joined where they touch or overlap along a band: fills of one darkness and the same
// top and height side by side, then those of one darkness and the same left edge and width one
// above the other, become one. A box line, which the page model has as two arms in every cell,
// becomes one piece across its cells; what is covered stays the same, the order is lost.
std::vector<escp::Fill> joined(std::span<const escp::Fill> fills);

}  // namespace pdf
