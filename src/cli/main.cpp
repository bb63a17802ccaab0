// kwixel-cli entry point (being written).
#include <cstdio>
#include "app/Program.h"
int main() { std::puts(BuildVersionText().c_str()); return 0; }
