#include "platform/terminal.h"
#include "scorertip/shell.h"

int main() { return platform::run_on_terminal(scorertip::run); }
