#pragma once

#include <string>

// The commands of the main menu.
namespace tabletip {

void enter_table();
void show_standings();
void show_tips();
void print_all();
void print_standings();
void write_web_page();
// The pages under a date given (CP437), without asking for it.
void write_dated_web_page(const std::string& date);

}  // namespace tabletip
