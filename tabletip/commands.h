#pragma once

#include <cstddef>

// The commands of the main menu.
namespace tabletip {

void enter_table();
void show_standings();
void show_tips();
void show_tipper_tips(std::size_t tipper);
void print_all();
void print_standings();
void write_web_page();

}  // namespace tabletip
