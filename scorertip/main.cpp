#include "scorertip/pool.h"

int main() { return common::run_program(scorertip::pool); }
