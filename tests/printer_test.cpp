/*
 * Exercises the printer stream of printer/lpt1.h against different things standing under the name
 * LPT1 in a temporary directory: plain files, links to devices, a directory and FIFOs. The calls
 * follow one order: open_printer, then print_first_line, whose result tells whether the printer is
 * ready, then print for the rest of the report. A printer that is absent before a report gives
 * false; one lost after an accepted first line gives a run-time error. Spooler plays the reader of
 * the FIFO, and closing it simulates the loss.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "files/descriptor.h"
#include "printer/lpt1.h"
#include "runtime/run_time_error.h"
#include "support/printer_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PrinterDirectory;

// The reading end of LPT1 as a FIFO, as a spooler holds it.
class Spooler {
public:
    // Without O_NONBLOCK, opening the FIFO would wait for a writer, and the tests open the reader
    // before anything is printed.
    Spooler() : fd_(::open(platform::printer_name, O_RDONLY | O_NONBLOCK)) {}
    ~Spooler() { stop(); }
    // A second holder of the reading end would keep the FIFO alive after stop(), so there are no
    // copies.
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    bool reading() const { return fd_.open(); }
    int fd() const { return fd_.get(); }
    // Reads until the FIFO is empty or has no writer; neither case blocks. It therefore returns
    // just the bytes already written when it is called.
    std::string take() {
        std::string bytes;
        char chunk[4096];
        ssize_t got;
        while ((got = ::read(fd_.get(), chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    // Once the last reading end is closed, writing to the FIFO fails with EPIPE.
    void stop() { fd_.reset(); }

private:
    platform::Descriptor fd_;
};

void make_fifo() { ASSERT_EQ(::mkfifo(platform::printer_name, 0600), 0); }

// ADD_FAILURE records the failure without leaving the test, so the code after this call still
// runs, which the test with a thread needs for its join.
void expect_printer_failure(const std::function<void()>& printing) {
    try {
        printing();
        ADD_FAILURE() << "the failing printer went unnoticed";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number(), platform::error_number::printer_failed);
        EXPECT_EQ(error.file(), "LPT1");
    }
}

TEST(PrinterStream, WhatTheEntryLpt1IsDecidesWhetherThePrinterIsSwitchedOn) {
    struct Case {
        const char* what;
        std::function<void()> make_entry;
        bool switched_on;
    };
    // /dev/full can be opened but fails each write with ENOSPC, so opening the entry is not enough
    // to call the printer ready. A FIFO without a reader already refuses a non-blocking open for
    // writing.
    const Case cases[] = {
        {"a plain file", [] { PrinterDirectory::plain_file(); }, true},
        {"a link to a device", [] { fs::create_symlink("/dev/null", "LPT1"); }, true},
        {"no entry", [] {}, false},
        {"a link to a device that is not there", [] { fs::create_symlink("/dev/no-lp", "LPT1"); },
         false},
        {"a FIFO nobody reads", [] { make_fifo(); }, false},
        {"a device that refuses data", [] { fs::create_symlink("/dev/full", "LPT1"); }, false},
        {"a directory", [] { fs::create_directory("LPT1"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterDirectory directory;
        // The entry is made before open_printer, in a new directory for each case, so no LPT1 is
        // carried over from the case before.
        c.make_entry();
        platform::open_printer();
        EXPECT_EQ(platform::print_first_line("\x1bU\x01\r\n"), c.switched_on);
    }
}

TEST(PrinterStream, PlainFileCollectsEveryByteUnchangedBehindWhatItHeld) {
    PrinterDirectory directory;
    PrinterDirectory::plain_file("earlier report\r\n");
    platform::open_printer();
    // The string includes NUL, line ends and 0x1A, so stopping at a terminator or translating line
    // ends would show in the comparison.
    std::string every_byte;
    for (int b = 0; b < 256; ++b) {
        every_byte += static_cast<char>(b);
    }
    ASSERT_TRUE(platform::print_first_line("first\r\n"));
    platform::print(every_byte);
    platform::print("\n\r\x1a");
    EXPECT_EQ(PrinterDirectory::printed(), "earlier report\r\nfirst\r\n" + every_byte + "\n\r\x1a");
}

// open_printer runs once, while there is no entry. The file made afterwards is found by the next
// print_first_line, without another open_printer.
TEST(PrinterStream, MissingEntryIsNotCreatedAndAPrinterSwitchedOnLaterIsUsed) {
    PrinterDirectory directory;
    platform::open_printer();
    EXPECT_FALSE(platform::print_first_line("A\r\n"));
    EXPECT_FALSE(PrinterDirectory::exists());

    PrinterDirectory::plain_file();
    ASSERT_TRUE(platform::print_first_line("A\r\n"));
    platform::print("B");
    EXPECT_EQ(PrinterDirectory::printed(), "A\r\nB");
}

TEST(PrinterStream, FifoIsNotReadyUntilASpoolerReadsIt) {
    PrinterDirectory directory;
    make_fifo();
    platform::open_printer();
    EXPECT_FALSE(platform::print_first_line("A\r\n"));

    Spooler spooler;
    ASSERT_TRUE(spooler.reading());
    ASSERT_TRUE(platform::print_first_line("A\r\n"));
    platform::print("B\r\n");
    EXPECT_EQ(spooler.take(), "A\r\nB\r\n");
}

// The reader is lost between reports, so the next first line returns false instead of throwing.
// The second spooler receives "report 2" exactly once, so the refused attempt left nothing behind.
TEST(PrinterStream, SpoolerGoneBetweenReportsIsNotReadyAndANewOneIsUsed) {
    PrinterDirectory directory;
    make_fifo();
    Spooler first;
    platform::open_printer();
    ASSERT_TRUE(platform::print_first_line("report 1\r\n"));
    EXPECT_EQ(first.take(), "report 1\r\n");
    first.stop();

    EXPECT_FALSE(platform::print_first_line("report 2\r\n"));

    Spooler second;
    ASSERT_TRUE(platform::print_first_line("report 2\r\n"));
    EXPECT_EQ(second.take(), "report 2\r\n");
}

TEST(PrinterStream, SpoolerGoneMidReportIsARunTimeError) {
    PrinterDirectory directory;
    make_fifo();
    Spooler spooler;
    platform::open_printer();
    ASSERT_TRUE(platform::print_first_line("first\r\n"));
    spooler.stop();
    expect_printer_failure([] { platform::print("second\r\n"); });
}

TEST(PrinterStream, SpoolerGoneWhileThePrinterWaitsForItEndsTheWaitWithARunTimeError) {
    PrinterDirectory directory;
    make_fifo();
    Spooler spooler;
    // With 4096 bytes of room, the 100000 bytes printed below cannot fit, so print cannot finish
    // while nobody reads.
    ASSERT_GE(::fcntl(spooler.fd(), F_SETPIPE_SZ, 4096), 0);
    platform::open_printer();
    ASSERT_TRUE(platform::print_first_line("first\r\n"));

    // The small pipe fills up, and the stream then waits for the spooler, which goes away.
    std::atomic<bool> printing_over = false;
    // FIONREAD gives the unread bytes. The first line accounts for 7 of them, so a count above 7
    // means the long print has started writing, and only then is the reader closed. The
    // printing_over flag ends the loop should print return without having written anything.
    std::thread spooler_going([&] {
        int waiting = 0;
        while (!printing_over && waiting <= 7) {
            ::ioctl(spooler.fd(), FIONREAD, &waiting);
            std::this_thread::yield();
        }
        spooler.stop();
    });
    expect_printer_failure([] { platform::print(std::string(100000, 'x')); });
    printing_over = true;
    // The thread uses the local spooler and flag, so it must end before they go out of scope;
    // destroying a thread that is still joinable would also terminate the program.
    spooler_going.join();
}

}  // namespace
