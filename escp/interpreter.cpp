#include "escp/interpreter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "escp/command_length.h"
#include "escp/printer.h"

namespace escp {

namespace {

constexpr char esc = 0x1B;

}  // namespace

// The stream in pieces: a command cut by the end of a piece waits for the next.
struct Interpreter::State {
    explicit State(PaperSize size) : printer(size) {}

    Printer printer;
    std::string pending;

    void feed(std::string_view bytes) {
        pending.append(bytes);
        const std::string_view all = pending;
        std::size_t i = 0;
        while (i < all.size()) {
            const auto byte = static_cast<std::uint8_t>(all[i]);
            if (byte != esc) {
                printer.data_byte(byte);
                ++i;
                continue;
            }
            const CommandLength length = command_length(all.substr(i));
            if (length.bytes == 0) {
                break;
            }
            const std::string_view command = all.substr(i, length.bytes);
            if (length.known) {
                printer.execute(command);
            } else if (command.size() >= 2 && command[1] == '*') {
                printer.warn("Befehl " + command_name(command) +
                             " mit unbekannter Dichte übersprungen");
            } else if (command.size() >= 2 && command[1] == '.') {
                printer.warn("Befehl " + command_name(command) +
                             " nicht unterstützt, übersprungen");
            } else {
                printer.warn("unbekannter Befehl " + command_name(command) + " übersprungen");
            }
            i += length.bytes;
        }
        pending.erase(0, i);
    }

    Document finish_job() {
        if (!pending.empty()) {
            printer.warn("unvollständiger Befehl " + command_name(pending) + " am Ende verworfen");
            pending.clear();
        }
        return printer.finish_job();
    }
};

Interpreter::Interpreter(PaperSize size) : state_(std::make_unique<State>(size)) {}
Interpreter::~Interpreter() = default;
Interpreter::Interpreter(Interpreter&&) noexcept = default;
Interpreter& Interpreter::operator=(Interpreter&&) noexcept = default;

void Interpreter::feed(std::string_view bytes) { state_->feed(bytes); }

std::vector<Page> Interpreter::take_pages() { return state_->printer.take_pages(); }

Document Interpreter::finish_job() { return state_->finish_job(); }

std::vector<std::string> Interpreter::take_warnings() {
    return std::exchange(state_->printer.warnings, {});
}

}  // namespace escp
