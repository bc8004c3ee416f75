#include "cli/CodeCommand.h"
#include "platform/SystemText.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // The code's own CR LF line ends, byte for byte, wherever it is written.
    platform::WriteStandardOutputAsBytes();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    std::ostream& err = platform::StandardErrorText();
    const int status = cli::RunCodeCommand(args, std::cout, err, platform::ProfileFiles{});
    err.flush();
    return status;
}
