/*
 * Chooses a cairo font face for each character, falling back through the fonts that fontconfig
 * offers. A regular and a bold family are set up at construction, each with its own sorted font
 * list. A lookup searches that list once per code point, remembers the position found and makes
 * the cairo face when it is first needed. The faces stay owned by their family, so callers get
 * borrowed pointers.
 */
#include "pdf/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <unordered_map>

namespace pdf {

namespace {

// Every CP437 glyph, box and block characters included, is in this face.
constexpr const char* face_name = "DejaVu Sans Mono";

}  // namespace

// The faces fontconfig sorts for one request, best first, each made into a cairo face on first
// use.
struct Fonts::Family {
    // Kept as long as the family, since preparing a font for use needs the request again.
    FcPattern* request = nullptr;
    FcFontSet* sorted = nullptr;
    // Runs parallel to sorted->fonts; an entry is null until face() fills it.
    std::vector<cairo_font_face_t*> faces;
    std::unordered_map<char32_t, std::size_t> face_of;
    cairo_font_face_t* stand_in = nullptr;

    explicit Family(bool bold) {
        request = FcPatternCreate();
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(face_name));
        FcPatternAddInteger(request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitutions have to come before the sort, which expects a request completed with
        // the configuration's rules and defaults.
        FcConfigSubstitute(nullptr, request, FcMatchPattern);
        FcDefaultSubstitute(request);
        FcResult result;
        // FcTrue drops fonts that add no characters to those sorted before them, which keeps the
        // search short.
        sorted = FcFontSort(nullptr, request, FcTrue, nullptr, &result);
        faces.assign(sorted != nullptr ? static_cast<std::size_t>(sorted->nfont) : 0, nullptr);
    }
    ~Family() {
        for (cairo_font_face_t* face : faces) {
            if (face != nullptr) {
                cairo_font_face_destroy(face);
            }
        }
        if (stand_in != nullptr) {
            cairo_font_face_destroy(stand_in);
        }
        if (sorted != nullptr) {
            FcFontSetDestroy(sorted);
        }
        FcPatternDestroy(request);
    }
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    // The character set belongs to the font's pattern and is not freed here; a font without one
    // counts as lacking the character.
    bool has(std::size_t index, char32_t code_point) const {
        FcCharSet* characters = nullptr;
        return FcPatternGetCharSet(sorted->fonts[index], FC_CHARSET, 0, &characters) ==
                   FcResultMatch &&
               FcCharSetHasChar(characters, code_point);
    }

    // The same index gives the same pointer each time, so PageDrawer::text can compare pointers to
    // find runs in one face.
    cairo_font_face_t* face(std::size_t index) {
        if (faces[index] == nullptr) {
            FcPattern* prepared = FcFontRenderPrepare(nullptr, request, sorted->fonts[index]);
            faces[index] = cairo_ft_font_face_create_for_pattern(prepared);
            FcPatternDestroy(prepared);
        }
        return faces[index];
    }

    cairo_font_face_t* face_for(char32_t code_point) {
        if (faces.empty()) {
            // No font is configured at all: cairo's own choice still shows the text.
            if (stand_in == nullptr) {
                stand_in = cairo_toy_font_face_create(face_name, CAIRO_FONT_SLANT_NORMAL,
                                                      CAIRO_FONT_WEIGHT_NORMAL);
            }
            return stand_in;
        }
        auto known = face_of.find(code_point);
        if (known == face_of.end()) {
            // If fonts 0 and 1 lack the character and font 2 has it, 2 is stored, and later calls
            // skip the search.
            std::size_t index = 0;
            while (index < faces.size() && !has(index, code_point)) {
                ++index;
            }
            // A character no face has is shown as the first face's missing-glyph box.
            known = face_of.emplace(code_point, index < faces.size() ? index : 0).first;
        }
        return face(known->second);
    }
};

Fonts::Fonts() : regular_(std::make_unique<Family>(false)), bold_(std::make_unique<Family>(true)) {}

// Defined here because unique_ptr needs the complete Family to delete it, and the header only
// declares it.
Fonts::~Fonts() = default;

cairo_font_face_t* Fonts::face_for(char32_t code_point, bool bold) {
    return (bold ? bold_ : regular_)->face_for(code_point);
}

}  // namespace pdf
