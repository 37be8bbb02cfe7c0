// vellumor [--data-dir DIR] [--res-dir DIR] [--headless] [--realtime] [--script FILE] [--host-log FILE]
#include <string>
#include <vector>

#include "app/driver_main.h"

int main(int argc, char** argv) { return runDriverMain(std::vector<std::string>(argv + 1, argv + argc)); }
