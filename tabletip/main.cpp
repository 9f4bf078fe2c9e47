#include "platform/terminal.h"
#include "tabletip/data.h"
#include "tabletip/shell.h"

int main() { return platform::run_on_terminal(tabletip::lock_file_name, tabletip::run); }
