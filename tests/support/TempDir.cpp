/*
 * Gives a test a fresh folder under the system's temporary one and removes it with its contents
 * when the object goes. The helpers beside it write, read and look for files. Reading and writing
 * throw on failure, while the cleanup ignores errors, since a destructor must not throw.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// mkdtemp in the standard library's terms, which every system's compiler has:
// create_directory makes a folder only where none was, so a name another
// process took is just tried again.
std::string MakeFreshFolder() {
    // Six characters out of 36 give about 2.2 billion names, so a clash is rare and 100 attempts
    // are ample.
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "pricory-test-";
        for (int i = 0; i < 6; ++i)
            name += Letters[pick(random)];
        const std::filesystem::path path = base / name;
        std::error_code ec;
        if (std::filesystem::create_directory(path, ec)) {
            // Replaces the permissions instead of adding to them, so no other user can enter the
            // folder.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
            return path.string();
        }
        // With no error set, a folder of that name was already there and another name is tried. A
        // real error, such as a missing base folder, would only repeat.
        if (ec)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

} // namespace

TempDir::TempDir() : path_(MakeFreshFolder()) {}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave folders without write permission behind.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Done before the iterator moves on, so a folder is made readable before it is entered.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view name) const {
    return path_ + "/" + std::string{name};
}

void WriteFile(const std::string& path, std::string_view contents) {
    // Binary mode keeps line endings as given on every system.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    // An empty file makes this insertion fail, but the string is then still rightly empty.
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // Links are not followed, so a link whose target is gone still counts as existing.
    return std::filesystem::symlink_status(path, ec).type() !=
               std::filesystem::file_type::not_found &&
           !ec;
}

} // namespace testsupport
