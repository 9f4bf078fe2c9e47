/*
 * Buffers incoming bytes and runs whole commands from them, one at a time, against a single
 * printer state. feed appends to what an earlier call left over and consumes from the front. The
 * state collects pages and warnings until the take calls or finish_job hand them out.
 */
#include "escp/interpreter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "escp/command_length.h"
#include "escp/commands.h"
#include "escp/state.h"

namespace escp {

// The stream in pieces: a command cut by the end of a piece waits for the next.
struct Interpreter::Stream {
    explicit Stream(PaperSize size) : state(size) {}

    State state;
    std::string pending;

    void feed(std::string_view bytes) {
        pending.append(bytes);
        const std::string_view all = pending;
        std::size_t i = 0;
        while (i < all.size()) {
            const std::size_t taken = run_next(state, all.substr(i));
            if (taken == 0) {
                break;
            }
            i += taken;
        }
        // Erasing once, after the loop, keeps the view valid while commands run. With 10 bytes and
        // i at 7, the last 3 stay for the next feed.
        pending.erase(0, i);
    }

    Document finish_job() {
        if (!pending.empty()) {
            state.warn("unvollständiger Befehl " + command_name(pending) + " am Ende verworfen");
            // Left in place, these bytes would be read as the start of the next job.
            pending.clear();
        }
        return state.finish_job();
    }
};

Interpreter::Interpreter(PaperSize size) : stream_(std::make_unique<Stream>(size)) {}
Interpreter::~Interpreter() = default;
Interpreter::Interpreter(Interpreter&&) noexcept = default;
Interpreter& Interpreter::operator=(Interpreter&&) noexcept = default;

void Interpreter::feed(std::string_view bytes) { stream_->feed(bytes); }

std::vector<Page> Interpreter::take_pages() { return stream_->state.take_pages(); }

Document Interpreter::finish_job() { return stream_->finish_job(); }

std::vector<std::string> Interpreter::take_warnings() {
    return std::exchange(stream_->state.warnings, {});
}

}  // namespace escp
