#include "pdf/renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "pdf/fills.h"
#include "pdf/fonts.h"
#include "text/utf8.h"

namespace pdf {

namespace {

// The page model counts in 1/360 inch, PDF in points of 1/72 inch.
constexpr double points_per_unit = 72.0 / 360.0;
// The share of a character cell above its baseline, as the page model has it.
constexpr double baseline_share = 5.0 / 6.0;
// The slant of italic: the face has no oblique of its own in every installation.
constexpr double italic_slant = 0.2;
// Score lines: their thickness per em, the heights of the strike-through and of the overscore
// (just over the ascenders) above the baseline as shares of the cell's part above it, and the
// share of a cell a dash of a broken line takes.
constexpr double score_thickness = 0.06;
constexpr double strike_through_height = 0.35;
constexpr double overscore_height = 0.9;
constexpr double broken_share = 2.0 / 3.0;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("PDF: ") + cairo_status_to_string(status));
    }
}

// The code points of UTF-8 text, each with the bytes it takes; a broken sequence stands for
// one U+FFFD so that every byte still belongs to a cell.
struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

std::vector<CodePoint> decode(std::string_view text) {
    std::vector<CodePoint> decoded;
    for (std::size_t at = 0; at < text.size();) {
        const platform::utf8::Character c = platform::utf8::read(text, at);
        decoded.push_back({c.code_point, text.substr(at, c.length)});
        at += c.length;
    }
    return decoded;
}

// The printout face's proportions per em: every cell is scaled from these.
struct Metrics {
    double ascent;
    double descent;
    double advance;
};

Metrics measure(Fonts& fonts) {
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(scratch));
    cairo_surface_destroy(scratch);
    constexpr double em = 1000;
    cairo_set_font_face(context.get(), fonts.face_for(U'0', false));
    cairo_set_font_size(context.get(), em);
    cairo_font_extents_t font;
    cairo_font_extents(context.get(), &font);
    cairo_text_extents_t digit;
    cairo_text_extents(context.get(), "0", &digit);
    return {font.ascent / em, font.descent / em, digit.x_advance / em};
}

class PageDrawer {
public:
    PageDrawer(cairo_t* context, Fonts& fonts)
        : context_(context), fonts_(fonts), metrics_(measure(fonts)) {}

    // Fills of one darkness in a row are one path: a page of many dots stays small in memory
    // and in the file, and touching fills show no seam between them. Within it, the pieces of a
    // box line (two arms in every cell) are joined into one across their cells.
    void fills(const std::vector<escp::Fill>& fills) {
        for (std::size_t first = 0; first < fills.size();) {
            const double darkness = fills[first].darkness;
            std::size_t end = first;
            while (end < fills.size() && fills[end].darkness == darkness) {
                ++end;
            }
            const std::span<const escp::Fill> group(fills.data() + first, end - first);
            for (const escp::Fill& piece : joined(group)) {
                cairo_rectangle(context_, piece.x, piece.y, piece.width, piece.height);
            }
            const double grey = 1 - darkness;
            cairo_set_source_rgb(context_, grey, grey, grey);
            cairo_fill(context_);
            first = end;
        }
    }

    // Each character one cell: the glyph is placed at its cell and the face scaled so that its
    // advance is the cell width and its ascent reaches from the baseline to the top of the cell
    // (descenders go as far below the baseline as the face has them).
    void text(const escp::TextRun& run) {
        const std::vector<CodePoint> cells = decode(run.text);
        if (cells.empty()) {
            return;
        }
        const double above_baseline = run.height * baseline_share;
        const Line line{run.x, run.cell_width, above_baseline / metrics_.ascent,
                        run.top + above_baseline, run.italic};
        cairo_set_source_rgb(context_, 0, 0, 0);
        const bool heavy = run.bold || run.double_strike;
        std::size_t first = 0;
        while (first < cells.size()) {
            cairo_font_face_t* face = fonts_.face_for(cells[first].value, heavy);
            std::size_t end = first + 1;
            while (end < cells.size() && fonts_.face_for(cells[end].value, heavy) == face) {
                ++end;
            }
            cairo_set_font_face(context_, face);
            show(cells, first, end, line);
            first = end;
        }
        // Under the baseline, through the middle of the small letters, over the ascenders; a
        // second line lies beyond the first, away from the letters.
        const double thickness = score_thickness * line.em;
        const escp::Score under = run.under_score != escp::Score::none ? run.under_score
                                  : run.underline                      ? escp::Score::single
                                                                       : escp::Score::none;
        score(run, cells.size(), under, line.baseline + 0.5 * metrics_.descent * line.em,
              2 * thickness);
        score(run, cells.size(), run.strike_through,
              line.baseline - strike_through_height * above_baseline, 2 * thickness);
        score(run, cells.size(), run.overscore, line.baseline - overscore_height * above_baseline,
              -2 * thickness);
    }

private:
    // A score line along the run's cells from y down (or up) by `step` for the second line of a
    // double score; a broken line leaves a gap at the end of every cell.
    void score(const escp::TextRun& run, std::size_t cells, escp::Score kind, double y,
               double step) {
        if (kind == escp::Score::none) {
            return;
        }
        const double thickness = std::abs(step) / 2;
        const double top = step < 0 ? y - thickness : y;
        for (int line = 0; line < escp::lines_of(kind); ++line) {
            const double at = top + line * step;
            if (escp::broken(kind)) {
                for (std::size_t cell = 0; cell < cells; ++cell) {
                    cairo_rectangle(context_, run.x + static_cast<double>(cell) * run.cell_width,
                                    at, broken_share * run.cell_width, thickness);
                }
            } else {
                cairo_rectangle(context_, run.x, at, run.cell_width * static_cast<double>(cells),
                                thickness);
            }
        }
        cairo_fill(context_);
    }

    struct Line {
        double x;
        double cell_width;
        double em;
        double baseline;
        bool italic;
    };

    // Shows cells [first, end) in the current face, each cluster's glyphs at the cell of its
    // first character, with the text attached so that it can be extracted from the PDF.
    void show(const std::vector<CodePoint>& cells, std::size_t first, std::size_t end,
              const Line& line) {
        const char* text = cells[first].bytes.data();
        const char* stop = cells[end - 1].bytes.data() + cells[end - 1].bytes.size();
        cairo_matrix_t matrix = font_matrix(line, line.em);
        cairo_set_font_matrix(context_, &matrix);
        cairo_scaled_font_t* font = cairo_get_scaled_font(context_);
        cairo_glyph_t* glyphs = nullptr;
        int glyph_count = 0;
        cairo_text_cluster_t* clusters = nullptr;
        int cluster_count = 0;
        cairo_text_cluster_flags_t flags{};
        check(cairo_scaled_font_text_to_glyphs(font, 0, 0, text, static_cast<int>(stop - text),
                                               &glyphs, &glyph_count, &clusters, &cluster_count,
                                               &flags));
        std::vector<double> advances;  // per cluster
        std::size_t cell = first;
        for (int c = 0, glyph = 0; c < cluster_count; ++c) {
            advances.push_back(clusters[c].num_glyphs > 0 ? advance_of(font, glyphs[glyph], line.em)
                                                          : metrics_.advance);
            for (int g = 0; g < clusters[c].num_glyphs; ++g, ++glyph) {
                glyphs[glyph].x = line.x + static_cast<double>(cell) * line.cell_width;
                glyphs[glyph].y = line.baseline;
            }
            for (int bytes = clusters[c].num_bytes; bytes > 0; ++cell) {
                bytes -= static_cast<int>(cells[cell].bytes.size());
            }
        }
        // Clusters of glyphs with the same advance share one scale: in the printout's own face
        // that is the whole run, a face standing in for it may differ from glyph to glyph.
        cairo_glyph_t* group_glyphs = glyphs;
        for (int c = 0; c < cluster_count;) {
            int group_end = c;
            int group_glyph_count = 0;
            int group_bytes = 0;
            while (group_end < cluster_count && advances[group_end] == advances[c]) {
                group_glyph_count += clusters[group_end].num_glyphs;
                group_bytes += clusters[group_end].num_bytes;
                ++group_end;
            }
            matrix = font_matrix(line, line.cell_width / advances[c]);
            cairo_set_font_matrix(context_, &matrix);
            cairo_show_text_glyphs(context_, text, group_bytes, group_glyphs, group_glyph_count,
                                   clusters + c, group_end - c, flags);
            text += group_bytes;
            group_glyphs += group_glyph_count;
            c = group_end;
        }
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }

    // The font matrix of a line with the given horizontal scale.
    static cairo_matrix_t font_matrix(const Line& line, double horizontal) {
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, horizontal, 0, line.italic ? -italic_slant * line.em : 0,
                          line.em, 0, 0);
        return matrix;
    }

    // A glyph's advance per em; one without advance (a combining mark) takes the face's cell.
    double advance_of(cairo_scaled_font_t* font, cairo_glyph_t glyph, double em) const {
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
        return extents.x_advance > 0 ? extents.x_advance / em : metrics_.advance;
    }

    cairo_t* context_;
    Fonts& fonts_;
    Metrics metrics_{};
};

}  // namespace

struct Writer::State {
    Sink sink;
    std::exception_ptr sink_failure;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    Fonts fonts;
    std::unique_ptr<cairo_t, ContextDeleter> context;
    std::unique_ptr<PageDrawer> drawer;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* state = static_cast<State*>(closure);
        if (state->sink_failure) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        try {
            state->sink({reinterpret_cast<const char*>(data), length});
        } catch (...) {
            state->sink_failure = std::current_exception();
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    // The sink's own failure first: it says more than cairo's write error.
    void check_all(cairo_status_t status) const {
        if (sink_failure) {
            std::rethrow_exception(sink_failure);
        }
        check(status);
    }
};

Writer::Writer(const escp::Paper& paper, Sink sink) : state_(std::make_unique<State>()) {
    state_->sink = std::move(sink);
    state_->surface.reset(cairo_pdf_surface_create_for_stream(
        State::write, state_.get(), paper.width * points_per_unit, paper.height * points_per_unit));
    state_->check_all(cairo_surface_status(state_->surface.get()));
    state_->context.reset(cairo_create(state_->surface.get()));
    cairo_scale(state_->context.get(), points_per_unit, points_per_unit);
    state_->drawer = std::make_unique<PageDrawer>(state_->context.get(), state_->fonts);
}

Writer::~Writer() = default;

void Writer::add(const escp::Page& page) {
    state_->drawer->fills(page.fills);
    for (const escp::TextRun& run : page.runs) {
        state_->drawer->text(run);
    }
    cairo_show_page(state_->context.get());
    state_->check_all(cairo_status(state_->context.get()));
}

void Writer::finish() {
    state_->check_all(cairo_status(state_->context.get()));
    state_->drawer.reset();
    state_->context.reset();
    cairo_surface_finish(state_->surface.get());
    state_->check_all(cairo_surface_status(state_->surface.get()));
}

std::string render(const escp::Document& document) {
    std::string bytes;
    Writer writer(document.paper, [&bytes](std::string_view part) { bytes.append(part); });
    for (const escp::Page& page : document.pages) {
        writer.add(page);
    }
    writer.finish();
    return bytes;
}

}  // namespace pdf
