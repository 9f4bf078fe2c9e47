#include "platform/terminal.h"
#include "tabletip/shell.h"

int main() { return platform::run_on_terminal(tabletip::run); }
