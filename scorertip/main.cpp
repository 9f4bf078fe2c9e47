#include "platform/terminal.h"
#include "scorertip/data.h"
#include "scorertip/shell.h"

int main() { return platform::run_on_terminal(scorertip::lock_file_name, scorertip::run); }
