#pragma once

namespace tabletip {

// The whole program: start sequence and main menu loop.
void run();

}  // namespace tabletip
