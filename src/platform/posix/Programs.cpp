#include "platform/Programs.h"

#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "text/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <iterator>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

// GIO, and the half a dozen libraries it brings, is loaded when a program is
// first looked up rather than with the program: the wizard needs it only once
// the browser is asked for, and linked it costs every start time and memory
// (bench/startup.sh here: about 4 ms of 30 and 1.2 MB of peak memory). Without
// GIO nothing is associated with anything.
struct Gio {
    decltype(&g_content_type_guess) contentTypeGuess = nullptr;
    decltype(&g_app_info_get_default_for_type) defaultForType = nullptr;
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForUriScheme = nullptr;
    decltype(&g_app_info_get_commandline) commandLine = nullptr;
    decltype(&g_app_info_get_executable) executable = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
};

template <typename Function> bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const Gio* LoadGio() {
    // Never unloaded: GLib's type system cannot be torn down.
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static Gio gio;
    const bool complete =
        Bind(library, "g_content_type_guess", gio.contentTypeGuess) &&
        Bind(library, "g_app_info_get_default_for_type", gio.defaultForType) &&
        Bind(library, "g_app_info_get_default_for_uri_scheme", gio.defaultForUriScheme) &&
        Bind(library, "g_app_info_get_commandline", gio.commandLine) &&
        Bind(library, "g_app_info_get_executable", gio.executable) &&
        Bind(library, "g_object_unref", gio.objectUnref);
    return complete ? &gio : nullptr;
}

const Gio* TheGio() {
    static const Gio* const gio = LoadGio();
    return gio;
}

struct GObjectDeleter {
    void operator()(void* object) const { TheGio()->objectUnref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectDeleter>;

// A desktop entry may name its program bare, to be found through PATH, or
// by a path; either way the caller wants the file that would run.
//
// GIO's own executable is the Exec line up to its first blank, quotes and
// all, which breaks a program whose path holds a blank: the program is the
// first word of the Exec line as a desktop parses it.
std::string ProgramOf(const Gio& gio, GAppInfo* app) {
    std::string executable;
    if (const char* commandLine = gio.commandLine(app)) {
        gint argc = 0;
        gchar** argv = nullptr;
        if (g_shell_parse_argv(commandLine, &argc, &argv, nullptr) && argc > 0)
            executable = argv[0];
        g_strfreev(argv);
    }
    if (executable.empty()) {
        const char* fallback = gio.executable(app);
        if (fallback == nullptr || *fallback == '\0')
            return {};
        executable = fallback;
    }
    const GText found(g_find_program_in_path(executable.c_str()));
    return found ? std::string(found.get()) : std::string();
}

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

std::string WithoutLinks(const std::string& path) {
    const std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : path;
}

bool IsRunnableFile(const std::string& path) {
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Empty and relative entries would mean the current folder, or one below it,
// which is not a place programs are looked for in here: what runs must not
// depend on where the user stood.
std::vector<std::string> SearchFolders() {
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
        const std::size_t size = confstr(_CS_PATH, nullptr, 0);
        if (size > 0) {
            std::string standard(size, '\0');
            confstr(_CS_PATH, standard.data(), size);
            standard.resize(size - 1);
            path = std::move(standard);
        }
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t colon = path.find(':', start);
        if (colon == std::string::npos) {
            colon = path.size();
        }
        if (colon > start && path[start] == '/') {
            folders.push_back(path.substr(start, colon - start));
        }
        start = colon + 1;
    }
    return folders;
}

std::string FindInFolders(const std::string& name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string candidate = folder;
        if (candidate.back() != '/') {
            candidate += '/';
        }
        candidate += name;
        if (IsRunnableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string FindThroughPath(const std::string& name) {
    return FindInFolders(name, SearchFolders());
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    // A path with folders in it is taken as it stands only when it starts at
    // the root: a relative one would name a file of the current folder, which
    // is wherever the user happens to be.
    if (name.find('/') != std::string::npos) {
        return name.starts_with('/') && IsRunnableFile(name) ? name : std::string();
    }
    std::vector<std::string> folders;
    // A folder that is not absolute means the running program could not be
    // found, and the current folder must not stand in for it.
    if (std::string ownFolder = ExecutableDir(); ownFolder.starts_with('/')) {
        folders.push_back(std::move(ownFolder));
    }
    for (std::string& folder : SearchFolders()) {
        folders.push_back(std::move(folder));
    }
    return FindInFolders(name, folders);
}

// Windows names are not case-sensitive, so "START" and "NAVRUN.EXE" mean the
// same as their lower-case forms.
std::string FindNamedProgram(const std::string& name) {
    if (text::EqualsIgnoringAsciiCase(name, "start")) {
        return FindThroughPath("xdg-open");
    }
    if (std::string found = FindProgram(name); !found.empty()) {
        return found;
    }
    constexpr std::string_view suffix = ".exe";
    if (name.size() > suffix.size() && text::EndsWithIgnoringAsciiCase(name, suffix)) {
        return FindProgram(name.substr(0, name.size() - suffix.size()));
    }
    return {};
}

class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) {
            posix_spawnattr_destroy(&attributes_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// The started program must not hold on to the caller's terminal, its open
// files or its signal state: it lives on after the caller, in a session of its
// own, reading nothing.
bool PrepareDetached(SpawnActions& actions, SpawnAttributes& attributes) {
    if (!actions.ok() || !attributes.ok()) {
        return false;
    }
    if (posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0) !=
        0) {
        return false;
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors opened without O_CLOEXEC anywhere in the process (a
    // library's, a toolkit's) would otherwise stay open in the program.
    if (posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) != 0) {
        return false;
    }
#endif
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // Runtimes commonly ignore these; an ignored signal would stay ignored in
    // the program.
    sigset_t toDefault;
    sigemptyset(&toDefault);
    sigaddset(&toDefault, SIGPIPE);
    sigaddset(&toDefault, SIGXFSZ);
    return posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF) == 0 &&
           posix_spawnattr_setsigmask(attributes.get(), &noSignals) == 0 &&
           posix_spawnattr_setsigdefault(attributes.get(), &toDefault) == 0;
}

// The child has to be waited for by someone or it stays a zombie until we
// exit. Ignoring SIGCHLD would do it for every child of the process and break
// anyone else who waits for theirs (the toolkit's own processes among them); a
// double fork needs code to run between fork and exec, which is unsafe in a
// threaded program and which posix_spawn cannot do. A thread that waits for
// exactly this child touches nothing else, costs one sleeping thread while the
// program runs, and lets the caller go on at once. A caller that exits first
// (the launcher does, at once) is not held up by the thread, and the child,
// in a session of its own, is handed to the system, which reaps it.
void ReapLater(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the program runs all the same and its entry
        // goes when this process ends.
    }
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
    SpawnActions actions;
    SpawnAttributes attributes;
    if (!PrepareDetached(actions, attributes)) {
        return false;
    }
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), actions.get(), attributes.get(), argv.data(),
                    environ) != 0) {
        return false;
    }
    ReapLater(child);
    return true;
}

} // namespace

std::string FindAssociatedProgram(const std::string& filePath) {
    struct stat status = {};
    if (filePath.empty() || stat(filePath.c_str(), &status) != 0) {
        return {};
    }
    const Gio* gio = TheGio();
    if (gio == nullptr) {
        return {};
    }
    gboolean uncertain = FALSE;
    const GText type(gio->contentTypeGuess(filePath.c_str(), nullptr, 0, &uncertain));
    if (!type) {
        return {};
    }
    const AppInfo app(gio->defaultForType(type.get(), FALSE));
    if (!app) {
        return {};
    }
    return ProgramOf(*gio, app.get());
}

bool IsDefaultHttpHandler(const std::string& programPath) {
    if (programPath.empty()) {
        return false;
    }
    const Gio* gio = TheGio();
    if (gio == nullptr) {
        return false;
    }
    const AppInfo app(gio->defaultForUriScheme("http"));
    if (!app) {
        return false;
    }
    const std::string handler = ProgramOf(*gio, app.get());
    return !handler.empty() && WithoutLinks(handler) == WithoutLinks(programPath);
}

std::optional<std::string> ShortPathName(const std::string& /*longPath*/) {
    return std::nullopt;
}

bool CommandLinePathsNeedQuoting() {
    return true;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    // A C string ends at the first zero byte: a word holding one would reach
    // the program cut short.
    const auto holdsZero = [](const std::string& word) {
        return word.find('\0') != std::string::npos;
    };
    if (holdsZero(program) || std::any_of(args.begin(), args.end(), holdsZero)) {
        return false;
    }
    const std::string found = FindNamedProgram(program);
    if (found.empty()) {
        return false;
    }
    return SpawnDetached(found, args);
}

bool StartCommandLine(const std::string& commandLine, ShowState /*show*/) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) {
        return false;
    }
    const std::vector<std::string> args(std::make_move_iterator(words.begin() + 1),
                                        std::make_move_iterator(words.end()));
    return StartProgram(words.front(), args);
}

bool OpenWithAssociatedProgram(const std::string& path) {
    // Quoted whole: a Linux name may hold anything that splitting would
    // change, and the opener must get the path byte for byte.
    return StartCommandLine("start " + QuoteCommandLineWord(path), ShowState::Hidden);
}

} // namespace platform
