#include "navrun/Navrun.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return navrun::RunNavrun(args, std::cerr, platform::ProfileFiles{});
}
