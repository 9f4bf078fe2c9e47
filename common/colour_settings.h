#pragma once

#include <string>

#include "common/pool_files.h"

// The colour settings menu and the colour file that keeps the colour slots between runs.
namespace common {

// Fills the colour slots from the colour file, or sets the first-start colours without one or
// when it cannot be read: colours publish nothing, so their loss is no error.
void load_colour_file(const std::string& file_name);
// Writes the 60 bytes of the colour slots to the colour file.
void save_colour_file(const std::string& file_name);
// The menu behind "Farben einstellen": runs until "Zurück" is chosen.
void colour_settings();
// "Farben einstellen": the colour settings, then the colours kept in the pool's colour file.
template <const PoolFiles& files>
void set_colours() {
    colour_settings();
    save_colour_file(files.colour);
}

}  // namespace common
