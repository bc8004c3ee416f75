#include "platform/Files.h"

#include "platform/NoRegularFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes on every path out, so a failure half-way leaks no descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string DirName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of a symbolic link, whatever its length.
std::optional<std::string> ReadLink(const std::string& path) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The kernel's own bound on a chain of links.
constexpr int MaxLinkHops = 40;

// Where a chain of links ends: the first name that is not a link, whether it
// exists or not. A relative target counts from the folder of the link that
// holds it. Nothing for a loop or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        const auto target = ReadLink(path);
        if (!target || target->empty())
            return std::nullopt;
        path = target->front() == '/' ? *target : DirName(path) + "/" + *target;
    }
    return std::nullopt;
}

// Whether st is a regular file's; if not, why is left in errno for the
// caller who tells it.
bool IsRegular(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return true;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
    } else {
        const NoRegularFile what = S_ISFIFO(st.st_mode)   ? NoRegularFile::Fifo
                                   : S_ISSOCK(st.st_mode) ? NoRegularFile::Socket
                                                          : NoRegularFile::Device;
        errno = static_cast<int>(NoRegularFileCode(what));
    }
    return false;
}

// The regular file at path (or at the end of its links) opened for reading,
// its status in st; -1 for anything else, with why in errno. Never waits:
// what is no regular file is not opened at all (a FIFO with no writer keeps
// a plain open() waiting for ever, and opening a device may do something),
// and what is opened is opened without waiting and looked at again, in case
// something else has taken the name meanwhile.
int OpenRegularFile(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0 || !IsRegular(st))
        return -1;
    // O_NONBLOCK changes nothing for the reads of a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !IsRegular(st)) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

// A new file beside path that nobody else can have opened; created with the
// usual mode so the umask applies.
std::optional<std::pair<std::string, int>> CreateTemporaryBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = DirName(path) + "/." + BaseName(path) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::pair{std::move(name), fd};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Writes through a temporary file and renames it over target; mode, when
// given, is set on the new file before it takes the old one's place.
template <typename Produce>
bool ReplaceThroughTemporary(const std::string& target, std::optional<mode_t> mode,
                             Produce&& produce) {
    auto temp = CreateTemporaryBeside(target);
    if (!temp)
        return false;
    Fd fd{temp->second};
    const bool written = produce(fd.get()) && (!mode || ::fchmod(fd.get(), *mode) == 0) &&
                         ::fsync(fd.get()) == 0 && fd.Close();
    if (!written || ::rename(temp->first.c_str(), target.c_str()) != 0) {
        // The caller reports why the write failed, not how the cleanup went.
        const int why = errno;
        ::unlink(temp->first.c_str());
        errno = why;
        return false;
    }
    return true;
}

} // namespace

char PathSeparator() {
    return '/';
}

bool FileNamesAreCaseSensitive() {
    return true;
}

bool PathExists(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentFolder() {
    std::string folder(256, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool MakeFolders(const std::string& path) {
    struct stat st = {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        // The caller tells the user why, and something else in a folder's
        // place is the reason.
        errno = ENOTDIR;
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    return MakeFolder(path) || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

std::vector<std::string> FolderAndItsParents(std::string_view folder) {
    return FolderLevelsAfter(folder, 0, "/");
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    struct stat st = {};
    Fd in{OpenRegularFile(from, st)};
    if (in.get() < 0)
        return false;
    return ReplaceThroughTemporary(to, st.st_mode & 07777, [&](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n == 0)
                return true;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n))))
                return false;
        }
    });
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    const auto target = FollowLinks(path);
    if (!target)
        return false;
    std::optional<mode_t> mode;
    struct stat st = {};
    if (::stat(target->c_str(), &st) == 0) {
        if (!IsRegular(st))
            return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    return ReplaceThroughTemporary(*target, mode, [&](int out) { return WriteAll(out, contents); });
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxSize) {
    // The size is taken from what was opened, so nothing can be swapped in
    // between the check and the read.
    struct stat st = {};
    Fd in{OpenRegularFile(path, st)};
    if (in.get() < 0)
        return {errno == ENOENT ? FileRead::Result::Missing : FileRead::Result::Unusable, {}};
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        errno = EFBIG;
        return {FileRead::Result::Unusable, {}};
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0)
            return {FileRead::Result::Read, std::move(contents)};
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {FileRead::Result::Unusable, {}};
        }
        // A file that grows while it is read is held to the same bound.
        if (static_cast<std::size_t>(n) > maxSize - contents.size())
            return {FileRead::Result::Unusable, {}};
        contents.append(buffer, static_cast<std::size_t>(n));
    }
}

bool IsExistingFile(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsThereButNoRegularFile(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string FolderSettingAsPrefix(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string InstallFolderWhenUnset() {
    return {};
}

std::string ExecutableDir() {
    const auto exe = ReadLink("/proc/self/exe");
    return exe ? DirName(*exe) : ".";
}

} // namespace platform
