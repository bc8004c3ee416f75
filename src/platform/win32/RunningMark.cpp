#include "platform/RunningMark.h"

#include "platform/win32/WideText.h"

#include <string>
#include <windows.h>
// After <windows.h>, which it needs.
#include <sddl.h>

namespace platform {

// The mark is a named mutex that is never waited for: only its existence
// counts, and the system removes it when the last handle to it closes, a
// crash included.
struct RunningMark::Held {
    HANDLE mutex = nullptr;
};

namespace {

// The installer runs elevated, often as another account (an administrator's
// credentials typed into the prompt) and, with fast user switching or a
// terminal server, from another session than the wizard's. A plain name
// lives in the namespace of its own session, where such an installer would
// never see it; "Global\" names are one namespace for every session, and any
// account may make a mutex there.
std::wstring GlobalName(std::string_view name) {
    return L"Global\\" + win32::WideFromUtf8(name).value_or(std::wstring{});
}

// Made by one account, the mutex would be closed to every other by that
// account's default security: everyone may open it to wait on it, which is
// all that the installer and a second copy of the program ask. Null, and the
// default security, when the system cannot build the descriptor.
class EveryoneMayWait {
public:
    EveryoneMayWait() {
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor_, nullptr))
            descriptor_ = nullptr;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~EveryoneMayWait() {
        if (descriptor_ != nullptr)
            ::LocalFree(descriptor_);
    }
    EveryoneMayWait(const EveryoneMayWait&) = delete;
    EveryoneMayWait& operator=(const EveryoneMayWait&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

} // namespace

RunningMark::RunningMark(std::string_view name) : held_(std::make_unique<Held>()) {
    const std::wstring globalName = GlobalName(name);
    EveryoneMayWait security;
    held_->mutex = ::CreateMutexW(security.attributes(), FALSE, globalName.c_str());
    // A copy already running made it, under security that lets the others
    // wait on it but not take it whole, as CreateMutexW asks for an existing
    // mutex: holding it open is what keeps the mark while this copy runs.
    if (held_->mutex == nullptr && ::GetLastError() == ERROR_ACCESS_DENIED)
        held_->mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, globalName.c_str());
}

RunningMark::~RunningMark() {
    if (held_->mutex != nullptr)
        ::CloseHandle(held_->mutex);
}

} // namespace platform
