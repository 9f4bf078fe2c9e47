/*
 * Exercises the toolkit's input fields by script: keys are queued in a ScriptedConsole, one edit
 * call consumes them, and the test then compares the returned value, the screen at the last wait
 * for a key, and the key that ended the field. Three tables cover edit_byte, edit_number and
 * edit_text, while the tests after them check colours, the insert mode shared between fields, and
 * the helpers for showing and parsing. The toolkit's settings and key state are globals that
 * outlast a field, so apply must run before each edit, and just_read supplies the first key of the
 * number fields.
 */
#include "toolkit/input_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"
#include "toolkit/screen.h"

namespace {

using testing_support::attribute;
using testing_support::ScriptedConsole;
namespace keys = testing_support::keys;

// Column and row differ, so exchanging them would put the field where the checks do not look.
constexpr int field_column = 10;
constexpr int field_row = 5;

// The four input-field settings; the defaults are those both programs run with.
struct Settings {
    // When false, the field opens blank and the old content is gone: Enter then gives 0, or blanks
    // in a text field.
    bool keep_value = true;
    // When false, a character typed at the last position is still taken but also ends the field,
    // and its code becomes the end code.
    bool stay_at_end = true;
    // Only the starting mode: Ins inside a field flips the toolkit's global, not this member.
    bool insert_mode = true;
    // When true, Up and Down end the field from wherever the cursor is, Left only from the first
    // position and Right only from the last.
    bool leave_by_arrows = false;
};

// Sets all four globals, even those at their defaults, because the previous row's values, and an
// insert mode changed by Ins, would otherwise carry over.
void apply(const Settings& settings) {
    toolkit::init_colours();
    toolkit::keep_value = settings.keep_value;
    toolkit::stay_at_end = settings.stay_at_end;
    toolkit::insert_mode = settings.insert_mode;
    toolkit::leave_by_arrows = settings.leave_by_arrows;
}

// Number fields take the key state as the caller's read_key left it for their first key.
std::uint8_t just_read(char first_key) {
    // Sets the character and the code alike, as for an ordinary key; key_scan is left alone.
    toolkit::key_char = static_cast<std::uint8_t>(first_key);
    toolkit::key_code = toolkit::key_char;
    return toolkit::key_char;
}

// The key that ended the field. scan is checked only for the arrow ends (code 0).
struct End {
    // 13 is Enter, 27 Escape; for a typed character it is the character itself, and 0 stands for a
    // key told apart by its scan code.
    int code = 13;
    // In the tables below 72 is Up, 75 Left, 77 Right and 80 Down.
    int scan = 0;
};

// What the field showed and where its cursor stood when it last waited for a key.
void expect_last_wait(const ScriptedConsole& console, const std::string& shown, int cursor) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps back() from
    // being used on an empty list.
    ASSERT_FALSE(console.frames().empty());
    // This frame was taken before the ending key was handled, so an ending key that changes the
    // text shows only in the returned value.
    const platform::ScreenBuffer& frame = console.frames().back();
    // Compares as many cells as the expected text has, so trailing blanks in a table row count.
    EXPECT_EQ(frame.text(field_column, field_row, static_cast<int>(shown.size())), shown);
    // Turns the screen column into a position counted from 1: column 10 is position 1, column 11
    // is position 2.
    EXPECT_EQ(frame.cursor_screen_column() - field_column + 1, cursor);
    EXPECT_EQ(frame.cursor_screen_row(), field_row);
}

void expect_end(const ScriptedConsole& console, const End& end) {
    // Leftover keys mean that the field ended earlier than the script intended.
    EXPECT_EQ(console.keys_left(), 0u) << "the field left keys unread";
    EXPECT_EQ(toolkit::key_code, end.code);
    // With code 0 the arrows can be told apart only by scan code; for the other ends key_scan may
    // be left from an earlier key, so it is not compared.
    if (end.code == 0) {
        EXPECT_EQ(toolkit::key_scan, end.scan);
    }
}

// One scripted run of edit_byte. The first key is handed over as already read, the rest come from
// the console, and shown and cursor describe the last wait rather than the closed field.
struct ByteCase {
    const char* name;
    int digits = 2;
    int start;
    char first;
    std::string keys;
    int value;
    std::string shown;
    int cursor;
    End end{};
    Settings settings{};
};

// The value opens right-aligned and typing starts at position 1. In insert mode a 7 typed into
// "12" makes "712", cut to "71"; into " 5" it makes "7 5", cut to "7 ". Overwriting gives "72"
// instead. Blanks are typed like digits and skipped when the field is read, so " 1" counts as 1. A
// minus is taken only where nothing but blanks stands before it.
TEST(InputFieldsEditByte, KeyScripts) {
    // Results are reduced to one byte: -5 becomes 251, -1 becomes 255, and 300 becomes 300 - 256 =
    // 44. A value with more digits than the field, such as 255 in two positions, opens blank; it
    // survives Enter as long as nothing is typed, and Escape in any case. With stay_at_end off,
    // the row typing 7 and 3 shows "71" at its last wait although it returns 73, because the 3
    // itself ended the field.
    const std::vector<ByteCase> cases = {
        {.name = "insert before a lone digit",
         .start = 5,
         .first = '7',
         .keys = keys::enter,
         .value = 7,
         .shown = "7 ",
         .cursor = 2},
        {.name = "insert pushes the last digit out",
         .start = 12,
         .first = '7',
         .keys = keys::enter,
         .value = 71,
         .shown = "71",
         .cursor = 2},
        {.name = "two digits, the cursor stays on the last",
         .start = 12,
         .first = '7',
         .keys = "3" + keys::enter,
         .value = 73,
         .shown = "73",
         .cursor = 2},
        {.name = "overwrite",
         .start = 12,
         .first = '7',
         .keys = keys::enter,
         .value = 72,
         .shown = "72",
         .cursor = 2,
         .settings = {.insert_mode = false}},
        {.name = "Ins switches to overwrite inside the field",
         .start = 12,
         .first = 'x',
         .keys = keys::insert + "7" + keys::enter,
         .value = 72,
         .shown = "72",
         .cursor = 2},
        {.name = "a space is typed like a digit",
         .start = 12,
         .first = ' ',
         .keys = keys::enter,
         .value = 1,
         .shown = " 1",
         .cursor = 2},
        {.name = "minus at the first position",
         .start = 5,
         .first = '-',
         .keys = "5" + keys::enter,
         .value = 251,
         .shown = "-5",
         .cursor = 2},
        {.name = "a lone minus reads as 0",
         .start = 5,
         .first = '-',
         .keys = keys::enter,
         .value = 0,
         .shown = "- ",
         .cursor = 2},
        {.name = "minus after a digit is ignored",
         .start = 0,
         .first = '1',
         .keys = "-" + keys::enter,
         .value = 1,
         .shown = "1 ",
         .cursor = 2},
        {.name = "letters are ignored, Home and End do nothing",
         .start = 12,
         .first = 'x',
         .keys = keys::right + "a" + keys::home + keys::end + "9" + keys::enter,
         .value = 19,
         .shown = "19",
         .cursor = 2},
        {.name = "arrows stay inside the field",
         .start = 12,
         .first = 'x',
         .keys = keys::left + keys::up + keys::down + keys::right + keys::right + "5" + keys::enter,
         .value = 15,
         .shown = "15",
         .cursor = 2},
        {.name = "Backspace at the first position does nothing",
         .start = 12,
         .first = 'x',
         .keys = keys::backspace + keys::enter,
         .value = 12,
         .shown = "12",
         .cursor = 1},
        {.name = "Backspace deletes left of the cursor",
         .start = 12,
         .first = 'x',
         .keys = keys::right + keys::backspace + keys::enter,
         .value = 2,
         .shown = "2 ",
         .cursor = 1},
        {.name = "Del deletes at the cursor",
         .start = 12,
         .first = 'x',
         .keys = keys::del + keys::enter,
         .value = 2,
         .shown = "2 ",
         .cursor = 1},
        {.name = "Escape brings back the value on entry",
         .start = 12,
         .first = '7',
         .keys = keys::escape,
         .value = 12,
         .shown = "71",
         .cursor = 2,
         .end = {27}},
        {.name = "-1 is stored as 255",
         .digits = 3,
         .start = 0,
         .first = '-',
         .keys = "1" + keys::enter,
         .value = 255,
         .shown = "-1 ",
         .cursor = 3},
        {.name = "300 is stored as 44",
         .digits = 3,
         .start = 0,
         .first = '3',
         .keys = "00" + keys::enter,
         .value = 44,
         .shown = "300",
         .cursor = 3},
        {.name = "a value too long for the field opens blank and is kept",
         .start = 255,
         .first = 'x',
         .keys = keys::enter,
         .value = 255,
         .shown = "  ",
         .cursor = 1},
        {.name = "a value too long for the field is replaced by what is typed",
         .start = 255,
         .first = '7',
         .keys = keys::enter,
         .value = 7,
         .shown = "7 ",
         .cursor = 2},
        {.name = "a value too long for the field survives Escape",
         .start = 255,
         .first = '7',
         .keys = keys::escape,
         .value = 255,
         .shown = "7 ",
         .cursor = 2,
         .end = {27}},
        {.name = "keep_value 0: opens blank, Enter stores 0",
         .start = 12,
         .first = 'x',
         .keys = keys::enter,
         .value = 0,
         .shown = "  ",
         .cursor = 1,
         .settings = {.keep_value = false}},
        {.name = "stay_at_end 0: typing at the last position ends the field",
         .start = 12,
         .first = '7',
         .keys = "3",
         .value = 73,
         .shown = "71",
         .cursor = 2,
         .end = {'3'},
         .settings = {.stay_at_end = false}},
        {.name = "leave_by_arrows 1: Right at the last position",
         .start = 12,
         .first = '7',
         .keys = keys::right,
         .value = 71,
         .shown = "71",
         .cursor = 2,
         .end = {0, 77},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Left at the first position",
         .start = 12,
         .first = 'x',
         .keys = keys::left,
         .value = 12,
         .shown = "12",
         .cursor = 1,
         .end = {0, 75},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Left elsewhere only moves",
         .start = 12,
         .first = '7',
         .keys = keys::left + "9" + keys::enter,
         .value = 97,
         .shown = "97",
         .cursor = 2,
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Up",
         .start = 12,
         .first = '7',
         .keys = keys::up,
         .value = 71,
         .shown = "71",
         .cursor = 2,
         .end = {0, 72},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Down",
         .start = 12,
         .first = 'x',
         .keys = keys::down,
         .value = 12,
         .shown = "12",
         .cursor = 1,
         .end = {0, 80},
         .settings = {.leave_by_arrows = true}},
    };
    for (const ByteCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A console for each row, so that frames and unread keys of the row before cannot be
        // mistaken for this one's.
        ScriptedConsole console;
        apply(row.settings);
        // All keys are queued before the call, because edit_byte returns only once one of them has
        // ended the field.
        console.type(row.keys);
        // The table holds plain ints; the field edits a single unsigned byte, so start must lie
        // between 0 and 255.
        auto value = static_cast<std::uint8_t>(row.start);
        toolkit::edit_byte(field_column, field_row, row.digits, value, just_read(row.first));
        EXPECT_EQ(value, row.value);
        expect_last_wait(console, row.shown, row.cursor);
        expect_end(console, row.end);
    }
}

// One scripted run of edit_number. With decimals the field is whole + 1 + decimals wide, so the
// default 3 and 2 give six positions: 1 to 3 whole, 4 the comma, 5 and 6 the decimals. Without
// decimals there is no comma and the width is just whole.
struct NumberCase {
    const char* name;
    int whole = 3;
    int decimals = 2;
    double start;
    char first;
    std::string keys;
    double value;
    std::string shown;
    int cursor;
    End end{};
    Settings settings{};
};

// The cursor does not stop on the comma: Right goes from 3 to 5, Left and Backspace from 5 to 3,
// and Backspace deletes nothing on that step. A typed comma in the whole part jumps to 5. The
// whole part and the decimals shift separately, so a 9 inserted into "  1,25" gives "9  ,25" with
// the decimals intact, and Del in " 12,34" at position 2 gives " 2 ,34".
TEST(InputFieldsEditNumber, KeyScripts) {
    // The last whole position overwrites even in insert mode and then jumps the comma: with "
    // 0,00" and the cursor at 3, a 4 gives "  4,00" and moves to 5, and a 2 then gives "  4,20".
    // In the decimals, inserting drops the last one, so a 7 at position 5 turns 25 into 72. A
    // value too long for the field, like 1234.5 in 3 and 1, opens with the comma alone and is kept
    // unless something is typed.
    const std::vector<NumberCase> cases = {
        {.name = "comma at position 1 goes to the first decimal",
         .start = 0,
         .first = ',',
         .keys = "5" + keys::enter,
         .value = 0.5,
         .shown = "  0,50",
         .cursor = 6},
        {.name = "Right skips the comma",
         .start = 1.25,
         .first = 'x',
         .keys = keys::right + keys::right + keys::right + "7" + keys::enter,
         .value = 1.72,
         .shown = "  1,72",
         .cursor = 6},
        {.name = "Left skips the comma",
         .start = 1.25,
         .first = ',',
         .keys = keys::left + "9" + keys::enter,
         .value = 9.25,
         .shown = "  9,25",
         .cursor = 5},
        {.name = "typing on the last whole digit overwrites and jumps the comma",
         .start = 0,
         .first = 'x',
         .keys = keys::right + keys::right + "4" + "2" + keys::enter,
         .value = 4.2,
         .shown = "  4,20",
         .cursor = 6},
        {.name = "insert in the whole part loses its last digit, not a decimal",
         .start = 1.25,
         .first = '9',
         .keys = keys::enter,
         .value = 9.25,
         .shown = "9  ,25",
         .cursor = 2},
        {.name = "typing at the last decimal stays there",
         .start = 1.25,
         .first = ',',
         .keys = keys::right + "9" + "8" + keys::enter,
         .value = 1.28,
         .shown = "  1,28",
         .cursor = 6},
        {.name = "negative number",
         .start = 0,
         .first = '-',
         .keys = "3" + keys::enter,
         .value = -3,
         .shown = "-3 ,00",
         .cursor = 3},
        {.name = "minus in the decimals is ignored",
         .start = 1.25,
         .first = ',',
         .keys = "-" + keys::enter,
         .value = 1.25,
         .shown = "  1,25",
         .cursor = 5},
        {.name = "comma in the decimals, Home and End are ignored",
         .start = 1.25,
         .first = ',',
         .keys = keys::right + "," + keys::home + keys::end + keys::enter,
         .value = 1.25,
         .shown = "  1,25",
         .cursor = 6},
        {.name = "Backspace on the first decimal only moves",
         .start = 1.25,
         .first = ',',
         .keys = keys::backspace + keys::enter,
         .value = 1.25,
         .shown = "  1,25",
         .cursor = 3},
        {.name = "Backspace in the decimals",
         .start = 1.25,
         .first = ',',
         .keys = keys::right + keys::backspace + keys::enter,
         .value = 1.5,
         .shown = "  1,5 ",
         .cursor = 5},
        {.name = "Del in the whole part stops at the comma",
         .start = 12.34,
         .first = 'x',
         .keys = keys::right + keys::del + keys::enter,
         .value = 2.34,
         .shown = " 2 ,34",
         .cursor = 2},
        {.name = "Del in the decimals",
         .start = 12.34,
         .first = ',',
         .keys = keys::del + keys::enter,
         .value = 12.4,
         .shown = " 12,4 ",
         .cursor = 5},
        {.name = "Escape brings back the value on entry",
         .start = 1.25,
         .first = '9',
         .keys = keys::escape,
         .value = 1.25,
         .shown = "9  ,25",
         .cursor = 2,
         .end = {27}},
        {.name = "minus after leading spaces, without decimals",
         .whole = 4,
         .decimals = 0,
         .start = 0,
         .first = 'x',
         .keys = keys::right + keys::right + "-5" + keys::enter,
         .value = -5,
         .shown = "  -5",
         .cursor = 4},
        {.name = "without decimals the value opens rounded",
         .whole = 2,
         .decimals = 0,
         .start = 2.6,
         .first = 'x',
         .keys = keys::enter,
         .value = 3,
         .shown = " 3",
         .cursor = 1},
        {.name = "a value too long for the field opens blank and is kept",
         .whole = 3,
         .decimals = 1,
         .start = 1234.5,
         .first = 'x',
         .keys = keys::enter,
         .value = 1234.5,
         .shown = "   , ",
         .cursor = 1},
        {.name = "a value too long for the field is replaced by what is typed",
         .whole = 3,
         .decimals = 1,
         .start = 1234.5,
         .first = '7',
         .keys = keys::enter,
         .value = 7,
         .shown = "7  , ",
         .cursor = 2},
        {.name = "keep_value 0: opens blank, Enter gives 0",
         .start = 1.25,
         .first = 'x',
         .keys = keys::enter,
         .value = 0,
         .shown = "   ,  ",
         .cursor = 1,
         .settings = {.keep_value = false}},
        {.name = "stay_at_end 0: typing at the last decimal ends the field",
         .start = 1.25,
         .first = ',',
         .keys = keys::right + "9",
         .value = 1.29,
         .shown = "  1,25",
         .cursor = 6,
         .end = {'9'},
         .settings = {.stay_at_end = false}},
        {.name = "leave_by_arrows 1: Right at the last decimal",
         .start = 1.25,
         .first = ',',
         .keys = keys::right + "3" + keys::right,
         .value = 1.23,
         .shown = "  1,23",
         .cursor = 6,
         .end = {0, 77},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Left crosses the comma and ends at position 1",
         .start = 1.25,
         .first = ',',
         .keys = keys::left + keys::left + keys::left + keys::left,
         .value = 1.25,
         .shown = "  1,25",
         .cursor = 1,
         .end = {0, 75},
         .settings = {.leave_by_arrows = true}},
    };
    for (const NumberCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedConsole console;
        apply(row.settings);
        console.type(row.keys);
        double value = row.start;
        toolkit::edit_number(field_column, field_row, row.whole, row.decimals, value,
                             just_read(row.first));
        // Compared with a few units of tolerance in the last place, since values such as 1.72 have
        // no exact binary form.
        EXPECT_DOUBLE_EQ(value, row.value);
        expect_last_wait(console, row.shown, row.cursor);
        expect_end(console, row.end);
    }
}

// One scripted run of edit_text. The text and shown members differ where the ending key matters:
// after Escape, text is the restored content while shown is still what had been typed.
struct TextCase {
    const char* name;
    int width;
    std::string start;
    char first;
    std::string keys;
    std::string text;
    std::string shown;
    int cursor;
    End end{};
    Settings settings{};
};

// Enter returns the text padded with blanks to the width, so "ab" in four positions comes back as
// "ab  ". Escape returns it as passed in, without padding, except with keep_value off, where the
// old text is already lost and blanks come back. A first key of Enter or Escape is ignored, so a
// key still held in the caller's hand cannot close the field at once.
TEST(InputFieldsEditText, KeyScripts) {
    // End goes to the last position of the field, not of the text: in "ab" of width 5 an x lands
    // at 5, and the y then inserted at 1 pushes it out again, leaving "yab  ". Characters past the
    // width take no part in the shifting: in "abcdefg" of width 4 an inserted x drops the d, and
    // "efg" stays, giving "xabcefg". The expected screen text there is one cell longer than the
    // field, to show that the e is not drawn.
    const std::vector<TextCase> cases = {
        {.name = "empty text and an accepted first key",
         .width = 20,
         .start = "",
         .first = 'x',
         .keys = keys::enter,
         .text = "x" + std::string(19, ' '),
         .shown = "x" + std::string(19, ' '),
         .cursor = 2},
        {.name = "a first key of Enter does not end the field",
         .width = 4,
         .start = "",
         .first = '\r',
         .keys = "ab" + keys::enter,
         .text = "ab  ",
         .shown = "ab  ",
         .cursor = 3},
        {.name = "a first key of Escape does not end the field",
         .width = 4,
         .start = "ab",
         .first = '\x1b',
         .keys = "c" + keys::enter,
         .text = "cab ",
         .shown = "cab ",
         .cursor = 2},
        {.name = "characters not accepted are ignored",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys = "Z9" + keys::enter,
         .text = "abc",
         .shown = "abc",
         .cursor = 1},
        {.name = "insert into a full field loses the last character",
         .width = 5,
         .start = "abcde",
         .first = 'x',
         .keys = keys::enter,
         .text = "xabcd",
         .shown = "xabcd",
         .cursor = 2},
        {.name = "overwrite",
         .width = 5,
         .start = "abc",
         .first = 'x',
         .keys = keys::enter,
         .text = "xbc  ",
         .shown = "xbc  ",
         .cursor = 2,
         .settings = {.insert_mode = false}},
        {.name = "Ins switches to overwrite inside the field",
         .width = 3,
         .start = "abc",
         .first = 'x',
         .keys = keys::insert + "y" + keys::enter,
         .text = "xyb",
         .shown = "xyb",
         .cursor = 3},
        {.name = "End goes to the last position, past the text; Home to the first",
         .width = 5,
         .start = "ab",
         .first = '1',
         .keys = keys::end + "x" + keys::home + "y" + keys::enter,
         .text = "yab  ",
         .shown = "yab  ",
         .cursor = 2},
        {.name = "Left and Right stop at the field's ends",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys =
             keys::left + keys::right + keys::right + keys::right + keys::left + "x" + keys::enter,
         .text = "axb",
         .shown = "axb",
         .cursor = 3},
        {.name = "Backspace deletes left of the cursor",
         .width = 5,
         .start = "abcde",
         .first = '1',
         .keys = keys::end + keys::backspace + keys::enter,
         .text = "abce ",
         .shown = "abce ",
         .cursor = 4},
        {.name = "Backspace at the first position does nothing",
         .width = 5,
         .start = "abc",
         .first = '1',
         .keys = keys::backspace + keys::enter,
         .text = "abc  ",
         .shown = "abc  ",
         .cursor = 1},
        {.name = "Del deletes at the cursor",
         .width = 5,
         .start = "abcde",
         .first = '1',
         .keys = keys::right + keys::right + keys::del + keys::enter,
         .text = "abde ",
         .shown = "abde ",
         .cursor = 3},
        {.name = "Del at the last position blanks it",
         .width = 5,
         .start = "abcde",
         .first = '1',
         .keys = keys::end + keys::del + keys::enter,
         .text = "abcd ",
         .shown = "abcd ",
         .cursor = 5},
        {.name = "characters beyond the width are neither shown nor edited",
         .width = 4,
         .start = "abcdefg",
         .first = 'x',
         .keys = keys::enter,
         .text = "xabcefg",
         .shown = "xabc ",
         .cursor = 2},
        {.name = "Escape brings back the text exactly as passed in",
         .width = 4,
         .start = "ab",
         .first = 'x',
         .keys = keys::escape,
         .text = "ab",
         .shown = "xab ",
         .cursor = 2,
         .end = {27}},
        {.name = "keep_value 0: opens empty",
         .width = 4,
         .start = "ab",
         .first = '1',
         .keys = keys::enter,
         .text = "    ",
         .shown = "    ",
         .cursor = 1,
         .settings = {.keep_value = false}},
        {.name = "keep_value 0: Escape leaves it empty",
         .width = 4,
         .start = "ab",
         .first = 'x',
         .keys = keys::escape,
         .text = "    ",
         .shown = "x   ",
         .cursor = 2,
         .end = {27},
         .settings = {.keep_value = false}},
        {.name = "stay_at_end 0: typing at the last position ends the field",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys = keys::end + "x",
         .text = "abx",
         .shown = "abc",
         .cursor = 3,
         .end = {'x'},
         .settings = {.stay_at_end = false}},
        {.name = "leave_by_arrows 1: Left at the first position",
         .width = 3,
         .start = "abc",
         .first = 'x',
         .keys = keys::left + keys::left,
         .text = "xab",
         .shown = "xab",
         .cursor = 1,
         .end = {0, 75},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Right at the last position",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys = keys::end + keys::right,
         .text = "abc",
         .shown = "abc",
         .cursor = 3,
         .end = {0, 77},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Up",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys = keys::up,
         .text = "abc",
         .shown = "abc",
         .cursor = 1,
         .end = {0, 72},
         .settings = {.leave_by_arrows = true}},
        {.name = "leave_by_arrows 1: Down",
         .width = 3,
         .start = "abc",
         .first = '1',
         .keys = keys::down,
         .text = "abc",
         .shown = "abc",
         .cursor = 1,
         .end = {0, 80},
         .settings = {.leave_by_arrows = true}},
    };
    // Digits and capitals stay outside the set, which is why rows can use '1' as a first key that
    // changes nothing.
    toolkit::CharacterSet lower_case_and_space;
    for (int c = 'a'; c <= 'z'; ++c) {
        lower_case_and_space.set(static_cast<std::size_t>(c));
    }
    lower_case_and_space.set(' ');
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedConsole console;
        apply(row.settings);
        console.type(row.keys);
        std::string text = row.start;
        // The first key goes in as an argument alone, without just_read, so the key globals may
        // still hold the end of the previous row.
        toolkit::edit_text(field_column, field_row, row.width, text, lower_case_and_space,
                           static_cast<std::uint8_t>(row.first));
        // An exact comparison, so padding and untouched characters past the width count as well.
        EXPECT_EQ(text, row.text);
        expect_last_wait(console, row.shown, row.cursor);
        expect_end(console, row.end);
    }
}

// Each field drawn open in slot 3, then closed in slot 1 with the value it returns.
struct ColourCase {
    const char* name;
    int width;
    std::string keys;
    std::string closed;
    // A plain function pointer is enough because the lambdas capture nothing; each keeps its own
    // value, which is gone on return, so only the screen can be checked.
    void (*open)(std::uint8_t first_key);
};

// Compares the first waiting frame, when the field is open, with the live screen after the call
// has returned. The closed field is redrawn from the returned value, so it can be longer than the
// open one: 255 in two positions opens blank and closes as three characters.
TEST(InputFields, OpenInSlot3ClosedInSlot1) {
    const std::vector<ColourCase> cases = {
        {"edit_text", 4, "b" + keys::enter, "ab  ",
         [](std::uint8_t first_key) {
             std::string text;
             toolkit::CharacterSet letters;
             // Both letters are needed: 'a' arrives as the first key and 'b' from the script,
             // giving "ab  ".
             letters.set('a').set('b');
             toolkit::edit_text(field_column, field_row, 4, text, letters, first_key);
         }},
        {"edit_number", 6, keys::escape, "  1,25",
         [](std::uint8_t first_key) {
             double value = 1.25;
             toolkit::edit_number(field_column, field_row, 3, 2, value, first_key);
         }},
        {"edit_byte holding a value too long for it", 2, keys::escape, "255",
         [](std::uint8_t first_key) {
             std::uint8_t value = 255;
             toolkit::edit_byte(field_column, field_row, 2, value, first_key);
         }},
    };
    // The expectations name each pair of colours in the opposite order from the define_colour
    // calls below.
    const std::uint8_t normal = attribute(2, 1);
    const std::uint8_t editing = attribute(14, 4);
    for (const ColourCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedConsole console;
        apply({});
        // Defined after apply, which calls init_colours. The two slots get different pairs so that
        // the open and closed states can be told apart.
        toolkit::define_colour(toolkit::slot::normal, 1, 2);
        toolkit::define_colour(toolkit::slot::input_field, 4, 14);
        console.type(row.keys);
        // The same first key serves all rows: edit_text accepts the 'a', the number fields ignore
        // it.
        row.open(just_read('a'));

        const platform::ScreenBuffer& open = console.frames().front();
        for (int k = 0; k < row.width; ++k) {
            EXPECT_EQ(open.cell(field_column + k, field_row).attribute, editing) << k;
        }
        // The cell just behind the field must not have the editing colour, which bounds the
        // coloured area to the width.
        EXPECT_NE(open.cell(field_column + row.width, field_row).attribute, editing);

        const platform::ScreenBuffer& closed = platform::screen();
        EXPECT_EQ(closed.text(field_column, field_row, static_cast<int>(row.closed.size())),
                  row.closed);
        for (int k = 0; k < static_cast<int>(row.closed.size()); ++k) {
            EXPECT_EQ(closed.cell(field_column + k, field_row).attribute, normal) << k;
        }
        // The current colour is left at normal too, so whatever the caller writes next does not
        // come out in the editing colour.
        EXPECT_EQ(closed.attribute(), normal);
    }
}

TEST(InputFields, InsModeLastsIntoTheNextField) {
    ScriptedConsole console;
    apply({});
    // One queue serves both fields: the first takes Ins and Enter, the second the 7 and the other
    // Enter.
    console.type(keys::insert + keys::enter + "7" + keys::enter);
    std::uint8_t goals = 12;
    toolkit::edit_byte(field_column, field_row, 2, goals, just_read('x'));
    // The first field has switched the global off, and apply is not called again before the second
    // one opens.
    EXPECT_FALSE(toolkit::insert_mode);
    std::uint8_t next = 34;
    toolkit::edit_byte(field_column, field_row + 1, 2, next, just_read('x'));
    EXPECT_EQ(goals, 12);
    EXPECT_EQ(next, 74);  // overwritten, not inserted (which would give 73)
}

// Short text is padded, long text cut, and an empty one blanks the whole width, so nothing drawn
// there before stays visible.
TEST(InputFields, ShowFieldWritesExactlyTheWidth) {
    struct Case {
        int width;
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {5, "ab", "ab   "},
        {3, "abcdef", "abc"},
        {4, "", "    "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        ScriptedConsole console;
        apply({});
        toolkit::show_field(field_column, field_row, row.width, row.text);
        // Reads one cell more than the width; it must still be blank.
        EXPECT_EQ(platform::screen().text(field_column, field_row, row.width + 1),
                  row.written + " ");
        // The cursor is left directly behind the field, at column 15 for a width of 5.
        EXPECT_EQ(platform::screen().cursor_screen_column(), field_column + row.width);
    }
}

TEST(InputFields, ShowNumber) {
    struct Case {
        int whole;
        int decimals;
        double value;
        std::string written;
    };
    const std::vector<Case> cases = {
        {2, 0, 5, " 5"},         {2, 0, 2.6, " 3"},        {2, 0, -0.4, " 0"},
        {2, 0, 255, "255"},      {3, 2, 1.5, "  1,50"},    {3, 2, -1.5, " -1,50"},
        {3, 2, 0.005, "  0,01"}, {3, 1, 1234.5, "1234,5"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.written);
        ScriptedConsole console;
        apply({});
        // Selected beforehand because show_number takes no colour argument; the attribute of the
        // first written cell is checked below.
        toolkit::use_colour(toolkit::slot::input_field);
        toolkit::show_number(field_column, field_row, row.whole, row.decimals, row.value);
        const auto length = static_cast<int>(row.written.size());
        EXPECT_EQ(platform::screen().text(field_column, field_row, length + 1), row.written + " ");
        EXPECT_EQ(platform::screen().cell(field_column, field_row).attribute, attribute(0, 7));
    }
}

// Blanks are skipped wherever they stand, so " 1 2" is 12, and text without a usable number, such
// as "- " or "3-", gives 0. Only the field's own positions are read: "12345" with two whole digits
// is 12. With decimals, the position after the whole part is stepped over whatever it holds, so "1
// 2x34" reads as 12.34 and a point does as well as a comma.
TEST(InputFields, TextToNumber) {
    struct Case {
        int whole;
        int decimals;
        std::string text;
        double value;
    };
    const std::vector<Case> cases = {
        {4, 0, " 1 2", 12},      {2, 0, "-5", -5},       {2, 0, "- ", 0},
        {2, 0, "  ", 0},         {2, 0, "3-", 0},        {2, 0, "12345", 12},
        {3, 2, "  1,50", 1.5},   {3, 2, "   ,5 ", 0.5},  {3, 2, "  5,  ", 5},
        {3, 2, "   ,  ", 0},     {3, 2, "-1 ,2 ", -1.2}, {3, 2, "-  ,  ", 0},
        {3, 2, "1 2x34", 12.34}, {3, 2, "  1.50", 1.5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE("'" + row.text + "'");
        EXPECT_DOUBLE_EQ(toolkit::text_to_number(row.whole, row.decimals, row.text), row.value);
    }
}

// Positions count from 1 and the one asked about is not included, so 0 and 1 have nothing before
// them and are blank. For "  x", position 3 is still blank before, while 4 has the x. Positions
// past the end of the text count as blank. The minus cases of the number fields follow the same
// rule.
TEST(InputFields, BlankBefore) {
    struct Case {
        int position;
        std::string text;
        bool blank;
    };
    const std::vector<Case> cases = {
        {0, "x", true},   {1, "x", true},    {2, "x", false},
        {3, "  x", true}, {4, "  x", false}, {5, "  ", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.position) + " '" + row.text + "'");
        EXPECT_EQ(toolkit::blank_before(row.position, row.text), row.blank);
    }
}

}  // namespace
