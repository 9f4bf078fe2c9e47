#pragma once

#include "common/tip_form.h"

namespace tabletip {

// The tip form of the season in the tables, and writing it into D/HTML/.
common::TipForm tip_form();
void write_tip_form();

}  // namespace tabletip
