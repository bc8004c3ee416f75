// Composing the code should cost little more than copying its bytes; the plain
// copy of the same size runs beside it in the same run as the yardstick.
#include "platform/ProfileFiles.h"
#include "shopcode/ComposeShopCode.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Stands in for the file work that composing asks for: both operations return a value-initialised
// FileFailure at once and touch no disk, so the timings hold the composing and not the copying of
// files.
class NoFiles final : public shopcode::AdFolderFiles {
public:
    shopcode::FileFailure MakeFolder(std::string_view) override { return {}; }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view) override { return {}; }
    [[nodiscard]] char Separator() const override { return '/'; }
};

const std::vector<std::string> AdFolder{"shopad"};

const shopcode::ShopEntries Standard{false, false, "", "", ""};
const shopcode::ShopEntries Custom{true, false, "My Site's \"Best\" Comparison Shopper",
                                   "http://www.example.com/index.html",
                                   "http://www.example.com/images/logo.gif"};

// Composes once to learn the length of the text. std::get throws std::bad_variant_access if the
// result holds anything but a ShopCode, so entries that fail to compose cannot pass for a size.
std::size_t ComposedSize(const shopcode::ShopEntries& entries) {
    NoFiles files;
    return std::get<shopcode::ShopCode>(shopcode::ComposeShopCode(entries, "", AdFolder, files))
        .text.size();
}

void Compose(benchmark::State& state, const shopcode::ShopEntries& entries) {
    NoFiles files;
    for (auto _ : state) {
        auto result = shopcode::ComposeShopCode(entries, "", AdFolder, files);
        benchmark::DoNotOptimize(result);
    }
    // Composes once more for the size, but after the loop, where the clock has stopped.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ComposedSize(entries)));
}

// A new string of the same length filled from a source, as composing makes one.
void PlainCopy(benchmark::State& state, const shopcode::ShopEntries& entries) {
    // Made before the loop, so neither composing for the size nor filling the source is timed.
    const std::string source(ComposedSize(entries), 'x');
    for (auto _ : state) {
        // Allocated and freed within each pass, as the composed result is, so both sides pay for
        // their memory.
        std::string copy(source.data(), source.size());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

BENCHMARK_CAPTURE(Compose, standard, Standard);
BENCHMARK_CAPTURE(PlainCopy, standard_size, Standard);
BENCHMARK_CAPTURE(Compose, custom, Custom);
BENCHMARK_CAPTURE(PlainCopy, custom_size, Custom);

// "main dir" found in the middle of a settings file of 200 lines.
void ReadMainDirFrom200Lines(benchmark::State& state) {
    // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
    char folder[] = "/tmp/pricory-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = folder;
    {
        // Binary keeps each \r\n as written; the enclosing block closes the file, and so flushes
        // it, before the first read.
        std::ofstream out(dir + "/pricory.ini", std::ios::binary);
        for (int s = 0; s < 10; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < 18; ++k)
                out << "key " << k << "=value number " << k << " of section " << s << "\r\n";
            out << "\r\n";
            if (s == 5)
                out << "[Settings]\r\nmain dir=/usr/local/share/pricory/\r\n";
        }
    }
    // The second folder is never created; the file is only in the first.
    const platform::ProfileFiles profiles{{dir, dir + "/none"}};
    for (auto _ : state) {
        auto value = profiles.ReadString("Settings", "main dir", "", 256, "pricory.ini");
        benchmark::DoNotOptimize(value);
    }
    // The file goes first, as rmdir removes only an empty folder.
    std::remove((dir + "/pricory.ini").c_str());
    ::rmdir(dir.c_str());
}
BENCHMARK(ReadMainDirFrom200Lines);

} // namespace

BENCHMARK_MAIN();
