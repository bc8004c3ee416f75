// The launcher's address: from any command text, either a refusal or a file
// address that is well formed and names exactly the path the text carried.

#include "FuzzCheck.h"
#include "navrun/Navrun.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

constexpr std::string_view FileScheme = "file:///";

bool IsPathCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
               std::string_view::npos;
}

int UpperHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes an address's path stands for; nothing when it is not well formed:
// a byte outside RFC 3986's path characters, a "%" not followed by two
// upper-case hex digits, or a path character written as %XX.
std::optional<std::string> DecodedPath(std::string_view encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        if (c != '%') {
            if (!IsPathCharacter(c))
                return std::nullopt;
            out += static_cast<char>(c);
            continue;
        }
        if (encoded.size() - i < 3)
            return std::nullopt;
        const int high = UpperHexValue(encoded[i + 1]);
        const int low = UpperHexValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        if (IsPathCharacter(byte))
            return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The paths the text after "file:///" may have meant, in the order they are
// preferred: the colon that became the first "|" may have been any "|" before
// the path's first colon; last, the text as it came.
std::vector<std::string> Readings(std::string_view carried, std::string_view currentDir) {
    std::string base;
    if (carried.front() != '/') {
        base = currentDir;
        if (base.empty() || base.back() != '/')
            base += '/';
    }
    std::vector<std::string> readings;
    const std::size_t colon = carried.find(':');
    for (std::size_t i = 0; i < carried.size() && i < colon; ++i) {
        if (carried[i] == '|') {
            std::string reading = base + std::string(carried);
            reading[base.size() + i] = ':';
            readings.push_back(std::move(reading));
        }
    }
    readings.push_back(base + std::string(carried));
    return readings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    const auto existingMask = input.ConsumeIntegral<std::uint16_t>();
    const std::string currentDir =
        (flags & 1) ? input.ConsumeRandomLengthString(64) : std::string("/home/user");
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Which of the readings exist is up to the input.
    std::vector<std::string> readings;
    navrun::FileSystemView files;
    files.currentDir = currentDir;
    if (!(flags & 2)) {
        files.exists = [&readings, existingMask](const std::string& path) {
            for (std::size_t i = 0; i < readings.size() && i < 16; ++i) {
                if (readings[i] == path)
                    return ((existingMask >> i) & 1) != 0;
            }
            return false;
        };
    }

    // What the text must give, worked out from the rules.
    std::optional<std::string> expected;
    const std::size_t mark = text.find('>');
    if (mark != std::string::npos &&
        text.substr(0, mark).find_first_not_of(' ') == std::string::npos &&
        StartsWithIgnoringCase(std::string_view(text).substr(mark + 1), FileScheme) &&
        text.size() > mark + 1 + FileScheme.size()) {
        const std::string carried = text.substr(mark + 1 + FileScheme.size());
        if (carried.size() >= 2 && IsLetter(carried[0]) &&
            (carried[1] == '|' || carried[1] == ':') &&
            (carried.size() == 2 || carried[2] == '/')) {
            expected = carried;
            (*expected)[1] = ':';
        } else {
            readings = Readings(carried, currentDir);
            expected = readings.front();
            if (readings.size() > 1 && files.exists) {
                for (const std::string& reading : readings) {
                    if (files.exists(reading)) {
                        expected = reading;
                        break;
                    }
                }
            }
        }
    }

    const navrun::Address result = navrun::AddressFromCommandText(text, files);
    FUZZ_CHECK(result.address.empty() != result.error.empty());
    FUZZ_CHECK(result.error.find('\n') == std::string::npos);
    FUZZ_CHECK(result.address.empty() == !expected);
    if (!expected)
        return 0;

    FUZZ_CHECK(std::string_view(result.address).starts_with(FileScheme));
    // A path of its own leading "/" takes the third slash's place.
    const std::size_t pathStart =
        expected->starts_with('/') ? FileScheme.size() - 1 : FileScheme.size();
    const std::optional<std::string> path =
        DecodedPath(std::string_view(result.address).substr(pathStart));
    FUZZ_CHECK(path && *path == *expected);
    FUZZ_CHECK(navrun::FileAddressOf(*expected) == result.address);
    return 0;
}
