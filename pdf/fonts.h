#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>
#include <vector>

// The monospace face of the printout, found by name through fontconfig, and the faces that stand
// in for it where it lacks a character.
namespace pdf {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face for a code point: the printout's face (bold or not) when it has the character,
    // else the first face fontconfig sorts after it that has one; never null.
    cairo_font_face_t* face_for(char32_t code_point, bool bold);

private:
    struct Family;
    std::unique_ptr<Family> regular_;
    std::unique_ptr<Family> bold_;
};

}  // namespace pdf
