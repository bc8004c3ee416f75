#include "navrun/Navrun.h"
#include "platform/SystemText.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // On Windows argv is made from the ANSI command line, where a folder
    // outside the code page is already a row of "?".
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    std::ostream& err = platform::StandardErrorText();
    const int status = navrun::RunNavrun(args, err, platform::ProfileFiles{});
    err.flush();
    return status;
}
