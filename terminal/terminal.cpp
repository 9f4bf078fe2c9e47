#include "terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "files/descriptor.h"
#include "files/program_lock.h"
#include "runtime/run_time_error.h"
#include "terminal/console.h"
#include "terminal/key_decoder.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminal_style.h"
#include "text/cp437.h"

// Only the functions of ncurses, not its macros, whose names clash with ours.
#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace platform {

namespace {

// How long a lone Escape waits for the rest of a key's sequence.
constexpr int escape_delay_ms = 25;
// How long a terminal asked to grow to the screen's size may take before the notice shows: a
// window is resized by the window manager, and a terminal that resizes no windows never does.
constexpr std::chrono::milliseconds grow_wait{1000};

// State the signal handlers reach: they may only use async-signal-safe calls.
int signal_tty_fd = -1;
termios signal_original_mode{};
std::array<char, 256> signal_reset_sequence{};
std::size_t signal_reset_length = 0;
int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resize_pending = 0;

void restore_from_signal() {
    if (signal_tty_fd < 0) {
        return;
    }
    ssize_t ignored = ::write(signal_tty_fd, signal_reset_sequence.data(), signal_reset_length);
    (void)ignored;
    ::tcsetattr(signal_tty_fd, TCSADRAIN, &signal_original_mode);
}

extern "C" void on_terminate(int signal_number) {
    restore_from_signal();
    ::_exit(128 + signal_number);
}

extern "C" void on_resize(int) {
    resize_pending = 1;
    const int saved = errno;
    ssize_t ignored = ::write(wake_pipe[1], "r", 1);
    (void)ignored;
    errno = saved;
}

void install_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
}

void append_capability(std::string& sequence, const char* name) {
    const char* value = tigetstr(name);
    // tigetstr answers (char*)-1 for a name that is no string capability.
    if (value != nullptr &&
        value != reinterpret_cast<const char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        sequence += value;
    }
}

// Only the character type is taken from the environment: it is what ncurses writes the glyphs
// with. The programs format their numbers and texts themselves, so the other categories would
// only cost a file each to load at every start.
void use_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

class TerminalBackend final : public Backend {
public:
    TerminalBackend();
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const ScreenBuffer& buffer) override;
    bool key_available() override;
    std::uint8_t read_byte() override;

private:
    void set_up_colours();
    void wait_for_input(int timeout_ms);
    void read_input();
    void ask_to_grow();
    void adopt_terminal_size();
    void draw_notice();
    [[noreturn]] void hang_up();

    FILE* tty_ = nullptr;
    int fd_ = -1;
    SCREEN* curses_ = nullptr;
    ColourDepth depth_ = ColourDepth::none;
    attr_t blink_ = A_BLINK;
    KeyDecoder decoder_;
    std::array<Cell, std::size_t{screen_columns} * screen_rows> shown_{};
    bool repaint_ = true;
    int left_ = 0, top_ = 0;
    bool too_small_ = false;
    int cursor_state_ = -1;
};

TerminalBackend::TerminalBackend() {
    use_utf8_locale();
    tty_ = std::fopen("/dev/tty", "r+");
    if (tty_ == nullptr) {
        fail(error_number::no_terminal, "/dev/tty");
    }
    fd_ = ::fileno(tty_);
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    if (::tcgetattr(fd_, &signal_original_mode) != 0 || !terminal_can_hold_a_screen(fd_)) {
        std::fclose(tty_);
        fail(error_number::no_terminal, "/dev/tty");
    }
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fclose(tty_);
        fail(error_number::internal_error, "");
    }
    // Our handlers go in first, so that ncurses leaves these signals to us.
    install_handler(SIGWINCH, on_resize);
    install_handler(SIGTERM, on_terminate);
    install_handler(SIGHUP, on_terminate);
    install_handler(SIGINT, on_terminate);
    install_handler(SIGQUIT, on_terminate);
    std::signal(SIGPIPE, SIG_IGN);

    curses_ = newterm(nullptr, tty_, tty_);
    if (curses_ == nullptr) {
        std::fclose(tty_);
        fail(error_number::no_terminal, "/dev/tty");
    }
    set_term(curses_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    set_up_colours();
    // Ctrl-S and Ctrl-Q are keys like any other, not flow control that would freeze the screen.
    termios mode{};
    if (::tcgetattr(fd_, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        ::tcsetattr(fd_, TCSANOW, &mode);
        def_prog_mode();
    }

    std::string reset;
    append_capability(reset, "sgr0");
    append_capability(reset, "cnorm");
    append_capability(reset, "rmcup");
    signal_reset_length = std::min(reset.size(), signal_reset_sequence.size());
    std::memcpy(signal_reset_sequence.data(), reset.data(), signal_reset_length);
    signal_tty_fd = fd_;
    ask_to_grow();
    adopt_terminal_size();
}

TerminalBackend::~TerminalBackend() {
    signal_tty_fd = -1;
    curs_set(1);
    endwin();
    delscreen(curses_);
    std::fclose(tty_);
    for (int& end : wake_pipe) {
        const platform::Descriptor closing(std::exchange(end, -1));
    }
}

void TerminalBackend::set_up_colours() {
    // A terminal that cannot blink underlines instead, so a blinking marker still shows.
    const char* blink = tigetstr("blink");
    if (blink == nullptr ||
        blink == reinterpret_cast<const char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        blink_ = A_UNDERLINE;
    }
    if (!has_colors() || start_color() == ERR) {
        depth_ = ColourDepth::none;
        return;
    }
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        depth_ = ColourDepth::sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        depth_ = ColourDepth::eight;
    } else {
        depth_ = ColourDepth::none;
        return;
    }
    const int foregrounds = depth_ == ColourDepth::sixteen ? 16 : 8;
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            const short pair = pair_for(foreground, background);
            if (pair < COLOR_PAIRS) {
                init_pair(pair, terminal_colour(foreground), terminal_colour(background));
            }
        }
    }
}

// Whether the kernel knows the terminal's size and it is smaller than the screen; the size then.
bool smaller_than_screen(int fd, winsize& size) {
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
           (size.ws_row < screen_rows || size.ws_col < screen_columns);
}

// A terminal smaller than the screen (80 x 24 is many a terminal's standard) is first asked to
// grow, with the window operation that xterm and several other emulators honour, and given a
// moment to do so: only a terminal that stays small gets the notice.
void TerminalBackend::ask_to_grow() {
    winsize size{};
    if (!smaller_than_screen(fd_, size)) {
        return;
    }
    // CSI 8 ; rows ; columns t, never smaller than the terminal is in either direction.
    const std::string request = "\x1b[8;" +
                                std::to_string(std::max<int>(size.ws_row, screen_rows)) + ";" +
                                std::to_string(std::max<int>(size.ws_col, screen_columns)) + "t";
    std::fflush(tty_);
    if (::write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        return;
    }
    // The answer is a new size, told by SIGWINCH; the keys typed meanwhile wait in the terminal.
    const auto deadline = std::chrono::steady_clock::now() + grow_wait;
    while (smaller_than_screen(fd_, size)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd wake{wake_pipe[0], POLLIN, 0};
        if (::poll(&wake, 1, static_cast<int>(left.count())) > 0) {
            char drained[64];
            while (::read(wake_pipe[0], drained, sizeof drained) > 0) {
            }
            resize_pending = 0;
        }
    }
}

void TerminalBackend::adopt_terminal_size() {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    too_small_ = LINES < screen_rows || COLS < screen_columns;
    left_ = too_small_ ? 0 : (COLS - screen_columns) / 2;
    top_ = too_small_ ? 0 : (LINES - screen_rows) / 2;
    repaint_ = true;
}

void TerminalBackend::draw_notice() {
    erase();
    curs_set(0);
    cursor_state_ = 0;
    int row = 0;
    for (const std::string& line : size_notice(COLS, LINES)) {
        mvaddstr(row++, 0, line.c_str());
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::present(const ScreenBuffer& buffer) {
    if (too_small_) {
        draw_notice();
        return;
    }
    if (repaint_) {
        erase();
        clearok(stdscr, TRUE);
    }
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& cell = buffer.cell(column, row);
            Cell& shown = shown_[static_cast<std::size_t>(row - 1) * screen_columns +
                                 static_cast<std::size_t>(column - 1)];
            if (!repaint_ && cell == shown) {
                continue;
            }
            shown = cell;
            const TerminalStyle style = style_for(cell.attribute, depth_);
            attr_t attributes = A_NORMAL;
            if (style.bold)
                attributes |= A_BOLD;
            if (style.reverse)
                attributes |= A_REVERSE;
            if (style.blink)
                attributes |= blink_;
            const wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.character)),
                                      L'\0'};
            cchar_t character;
            // A terminal with 8 colours and only 64 pairs lacks the last one (grey on grey).
            const short pair =
                depth_ == ColourDepth::none || style.pair >= COLOR_PAIRS ? 0 : style.pair;
            setcchar(&character, glyph, attributes, pair, nullptr);
            mvadd_wch(top_ + row - 1, left_ + column - 1, &character);
        }
    }
    repaint_ = false;
    const int cursor = buffer.cursor_visible() ? 1 : 0;
    if (cursor != cursor_state_) {
        curs_set(cursor);
        cursor_state_ = cursor;
    }
    // A hidden cursor may stay wherever the last change left it, which saves moving it.
    leaveok(stdscr, cursor == 0 ? TRUE : FALSE);
    if (cursor != 0) {
        move(top_ + buffer.cursor_screen_row() - 1, left_ + buffer.cursor_screen_column() - 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

bool TerminalBackend::key_available() {
    if (!decoder_.has_key()) {
        wait_for_input(0);
    }
    return decoder_.has_key();
}

std::uint8_t TerminalBackend::read_byte() {
    while (!decoder_.has_key()) {
        wait_for_input(decoder_.pending() ? escape_delay_ms : -1);
    }
    return decoder_.next_key();
}

void TerminalBackend::wait_for_input(int timeout_ms) {
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeout_ms);
    if (ready < 0) {
        if (errno != EINTR) {
            hang_up();
        }
        return;
    }
    if (ready == 0) {
        if (timeout_ms > 0) {
            decoder_.time_out();
        }
        return;
    }
    if ((watched[1].revents & POLLIN) != 0) {
        char drained[64];
        while (::read(wake_pipe[0], drained, sizeof drained) > 0) {
        }
        if (resize_pending != 0) {
            resize_pending = 0;
            adopt_terminal_size();
            present(screen());
        }
    }
    if ((watched[0].revents & POLLIN) != 0) {
        read_input();
    } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        hang_up();
    }
}

void TerminalBackend::read_input() {
    std::uint8_t bytes[4096];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        hang_up();
    }
    // Keys typed while the notice hides the screen would act unseen: they are dropped.
    for (ssize_t i = 0; i < got && !too_small_; ++i) {
        decoder_.feed(bytes[i]);
    }
}

// The terminal went away: end as on SIGHUP.
void TerminalBackend::hang_up() {
    restore_from_signal();
    ::_exit(128 + SIGHUP);
}

}  // namespace

int run_on_terminal(const std::string& lock_file_name, const std::function<void()>& program) {
    std::string report;
    int status = 0;
    try {
        const ProgramLock lock(lock_file_name);
        TerminalBackend terminal;
        install_backend(&terminal);
        try {
            program();
        } catch (const RunTimeError& error) {
            report = error.lines();
            status = error.number();
        } catch (const std::exception& error) {
            report = RunTimeError(error_number::internal_error, error.what()).lines();
            status = error_number::internal_error;
        }
        install_backend(nullptr);
    } catch (const RunTimeError& error) {
        report = error.lines();
        status = error.number();
    }
    if (!report.empty()) {
        std::cerr << report << std::flush;
    }
    return status;
}

}  // namespace platform
