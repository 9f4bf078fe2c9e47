#pragma once

// The commands of the main menu.
namespace tabletip {

void enter_table();
void show_standings();
void show_tips();
void print_all();
void print_standings();
void write_web_page();

}  // namespace tabletip
