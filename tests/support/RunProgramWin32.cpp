/*
 * Starts a program with CreateProcess on inherited standard handles and returns its output and
 * exit status. Each pipe is read on a thread of its own while the calling thread waits for the
 * program up to the time limit. Our copies of the write ends must be closed before that, or the
 * readers would never finish, and the readers are joined before the result is returned.
 */
#include "platform/CommandLine.h"
#include "support/RunProgram.h"
#include "text/Text.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <windows.h>

namespace testsupport {
namespace {

// Closes on every way out, so a test that fails half-way leaks no handle.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    [[nodiscard]] HANDLE get() const { return handle_; }
    // Both values mean no handle: CreateFile reports failure with INVALID_HANDLE_VALUE, while an
    // unset handle here is null.
    [[nodiscard]] bool valid() const {
        return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
    }
    // For calls that fill in a handle through a pointer. What was held is closed first, so the
    // overwriting loses nothing.
    HANDLE* out() {
        Close();
        return &handle_;
    }
    // Resetting to null makes a second call harmless, which lets RunProgram close the write ends
    // early and the destructor run later.
    void Close() {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// Environment names are compared as Windows compares them.
struct NameLess {
    // A change to "PATH" thus replaces an existing "Path" instead of adding a second entry; the
    // map keeps the spelling it saw first.
    bool operator()(const std::string& a, const std::string& b) const {
        return text::LowerAscii(a) < text::LowerAscii(b);
    }
};

// The first conversion counts the UTF-16 units and the second fills them in. The length is passed
// explicitly, so no terminator is counted; a length of 0 would be an error, hence the early
// return. Text that cannot be converted gives an empty string.
std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(units, 0)), L'\0');
    if (units > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::string LastError(const std::string& what) {
    return what + ": error " + std::to_string(::GetLastError());
}

SECURITY_ATTRIBUTES Inheritable() {
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = TRUE;
    return attributes;
}

// A pipe whose write end the program inherits and whose read end stays here.
void MakePipe(Handle& read, Handle& write) {
    // CreatePipe gives both ends these attributes, so the read end is made uninheritable
    // afterwards.
    SECURITY_ATTRIBUTES attributes = Inheritable();
    if (!::CreatePipe(read.out(), write.out(), &attributes, 0))
        throw std::runtime_error(LastError("CreatePipe"));
    ::SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0);
}

// ReadFile fails once the last write end is closed and the pipe is empty; that is the normal end
// here, not an error to report.
void ReadAll(HANDLE from, std::string& into) {
    std::string chunk(65536, '\0');
    DWORD got = 0;
    while (::ReadFile(from, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) &&
           got > 0)
        into.append(chunk.data(), got);
}

} // namespace

std::vector<std::string> MergedEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    // The block is a run of null-terminated entries closed by an empty one. The step is the
    // entry's length plus its null: in "A=1\0BC=2\0\0" it is 4, then 5.
    if (char* block = ::GetEnvironmentStringsA()) {
        // "=C:=C:\..." entries keep a drive's current folder: their name
        // starts with the "=".
        for (const char* entry = block; *entry; entry += entries.back().size() + 1)
            entries.emplace_back(entry);
        ::FreeEnvironmentStringsA(block);
    }
    // The map also leaves the entries sorted by name without regard to case.
    return WithChanges<NameLess>(entries, changes);
}

ProgramResult RunProgram(const ProgramRun& run) {
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    // Reading from NUL ends at once, so a program that reads its input does not wait for a
    // keyboard.
    Handle input{::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inheritable, OPEN_EXISTING, 0, nullptr)};
    Handle outRead;
    Handle outWrite;
    if (run.stdoutRefusesWrites) {
        // Open for reading only: every write the program tries is refused.
        *outWrite.out() = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, 0, nullptr);
    } else if (!run.stdoutPath.empty()) {
        *outWrite.out() =
            ::CreateFileA(run.stdoutPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        // Only this branch sets outRead; its validity later decides whether a reader thread is
        // started for standard output.
        MakePipe(outRead, outWrite);
    }
    Handle errRead;
    Handle errWrite;
    MakePipe(errRead, errWrite);
    if (!input.valid() || !outWrite.valid())
        throw std::runtime_error(LastError("cannot open the standard handles"));

    // Only the program's own path gets backslashes; the arguments keep their slashes. The quotes
    // hold a path with blanks together as one word.
    std::string program = run.program;
    std::replace(program.begin(), program.end(), '/', '\\');
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& arg : run.args)
        commandLine += " " + platform::QuoteCommandLineWord(arg);
    std::string environment;
    for (const std::string& entry : MergedEnvironment(run.env)) {
        environment += entry;
        environment += '\0';
    }
    // Each entry brings its own null, and this extra one ends the block.
    environment += '\0';

    PROCESS_INFORMATION info{};
    bool started = false;
    if (run.wide) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = outWrite.get();
        startup.hStdError = errWrite.get();
        const std::wstring wideProgram = WideFromUtf8(program);
        // Not const, because CreateProcessW may write into the command line it is given.
        std::wstring wideLine = WideFromUtf8(commandLine);
        const std::wstring wideDir = WideFromUtf8(run.workingDir);
        // TRUE lets the program inherit the standard handles. With no creation flags the
        // environment is taken as narrow characters, so the same block serves both branches.
        started = ::CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, TRUE, 0,
                                   environment.data(), wideDir.empty() ? nullptr : wideDir.c_str(),
                                   &startup, &info);
    } else {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = outWrite.get();
        startup.hStdError = errWrite.get();
        started = ::CreateProcessA(
            program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(),
            run.workingDir.empty() ? nullptr : run.workingDir.c_str(), &startup, &info);
    }
    if (!started)
        throw std::runtime_error(LastError("cannot start " + run.program));
    Handle process{info.hProcess};
    Handle thread{info.hThread};
    // Only the program holds the write ends now, so the reads end with it.
    outWrite.Close();
    errWrite.Close();

    ProgramResult result;
    std::thread outReader;
    if (outRead.valid())
        outReader = std::thread(ReadAll, outRead.get(), std::ref(result.out));
    // std::ref is needed because std::thread copies its arguments, and the text must land in
    // result.
    std::thread errReader(ReadAll, errRead.get(), std::ref(result.err));
    // The limit is given in milliseconds: 60 seconds become 60000. The readers drain the pipes
    // meanwhile, so a full pipe cannot stall the program.
    const DWORD waited =
        ::WaitForSingleObject(process.get(), static_cast<DWORD>(run.timeoutSeconds) * 1000);
    // Termination below sets exit code 1, which a program may also return by itself; this flag
    // tells the two apart. TerminateProcess does not wait for the end, hence the second wait.
    bool killed = false;
    if (waited != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), INFINITE);
        killed = true;
    }
    // The pipes end with the program: what it starts inherits none of them.
    if (outReader.joinable())
        outReader.join();
    errReader.join();
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    // Codes above 0x7FFFFFFF turn negative: an access violation, 0xC0000005, comes out as
    // -1073741819.
    result.exitStatus = killed ? -1 : static_cast<int>(status);
    return result;
}

} // namespace testsupport
