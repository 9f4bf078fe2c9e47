#pragma once

namespace scorertip {

// The whole program: start sequence, main menu loop and end.
void run();

}  // namespace scorertip
