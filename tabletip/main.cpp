#include "tabletip/pool.h"

int main() { return common::run_program(tabletip::pool); }
