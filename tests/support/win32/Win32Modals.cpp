// The Win32 driver: message boxes, the file chooser and modal windows, awaited and answered.
#include "support/win32/Win32Driving.h"

#include <commdlg.h>

namespace testsupport::win32driving {

namespace {

// The ids of the file chooser's box for the file name, which of the two it
// has depending on its kind.
constexpr int ChooserNameCombo = 0x47c;
constexpr int ChooserNameEdit = 0x480;
// The id of its list of file types.
constexpr int ChooserTypesCombo = 0x470;

bool IsSystemDialog(HWND w) {
    return win32test::ClassOf(w) == "#32770" && IsWindowVisible(w);
}

bool IsChooser(HWND w) {
    return GetDlgItem(w, ChooserNameCombo) || GetDlgItem(w, ChooserNameEdit);
}

// The form name of the program's window a box stands over; empty for none.
std::string OwnerName(HWND box) {
    HWND owner = GetWindow(box, GW_OWNER);
    toolkit::Form* form = owner ? FormOfWindow(owner) : nullptr;
    return form ? form->Name() : "";
}

// A box over its owner takes the owner's input away; one without an owner
// takes every shown window's of the program.
Modality ModalityOf(HWND box) {
    if (HWND owner = GetWindow(box, GW_OWNER))
        return IsWindowEnabled(owner) ? Modality::None : Modality::OverItsOwner;
    for (HWND w : TopWindowsOfThisThread())
        if (w != box && FormOfWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w))
            return Modality::None;
    return Modality::OverTheApplication;
}

} // namespace

// The modal windows open now: the system's boxes and choosers, and the
// program's windows in a modal run.
std::set<HWND> OpenModals() {
    std::set<HWND> open;
    for (HWND w : TopWindowsOfThisThread()) {
        if (IsSystemDialog(w))
            open.insert(w);
        else if (toolkit::Form* form = FormOfWindow(w);
                 form && toolkit::win32::RunsModally(*form) && IsWindowVisible(w))
            open.insert(w);
    }
    return open;
}

namespace {

BoxIcon IconOf(HWND box) {
    const HICON icon = win32test::IconOf(box);
    if (!icon)
        return BoxIcon::None;
    if (icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)))
        return BoxIcon::Warning;
    if (icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR)))
        return BoxIcon::Error;
    return BoxIcon::Other;
}

HWND ChooserNameBox(HWND chooser) {
    HWND box = GetDlgItem(chooser, ChooserNameCombo);
    return box ? box : GetDlgItem(chooser, ChooserNameEdit);
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const LRESULT count = combo ? SendMessageA(combo, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0)
            continue;
        std::string item(static_cast<std::size_t>(length) + 1, '\0');
        const LRESULT got = SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                         reinterpret_cast<LPARAM>(item.data()));
        item.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        items.push_back(std::move(item));
    }
    return items;
}

void TypeName(HWND box, const std::string& name) {
    const int size = static_cast<int>(name.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    if (name.empty() || units <= 0) {
        SetWindowTextA(box, name.c_str());
        return;
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), units);
    SetWindowTextW(box, wide.c_str());
}

// The whole path of the file the chooser would take now: its folder and the
// name in its box, as it puts them together.
// The system's chooser is a wide one: its messages carry UTF-16, which the
// system does not translate for a caller of the ANSI functions.
std::string ChooserPath(HWND chooser) {
    const LRESULT needed = SendMessageW(chooser, CDM_GETFILEPATH, 0, 0);
    if (needed <= 0)
        return "";
    std::wstring path(static_cast<std::size_t>(needed), L'\0');
    const LRESULT got = SendMessageW(chooser, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                     reinterpret_cast<LPARAM>(path.data()));
    path.resize(got > 0 ? static_cast<std::size_t>(got) - 1 : 0);
    const int units = static_cast<int>(path.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, path.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// The chooser that was answered must close. Where it refuses the answer it
// tells why in a box of its own, which would wait for a user who is not
// there: that box fails the test with its text, and both go.
void ExpectChooserToClose(HWND chooser, DWORD start = GetTickCount()) {
    Later(
        [chooser, start] {
            if (!IsWindow(chooser) || !IsWindowVisible(chooser))
                return;
            for (HWND w : TopWindowsOfThisThread()) {
                if (w == chooser || !IsSystemDialog(w) || GetWindow(w, GW_OWNER) != chooser)
                    continue;
                const auto texts = win32test::StaticTexts(w);
                ADD_FAILURE() << "the chooser refused the answer: \"" << win32test::TextOf(w)
                              << "\" " << (texts.empty() ? "" : texts.front());
                PostMessageA(w, WM_COMMAND, IDOK, 0);
                PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (GetTickCount() - start > 5000) {
                ADD_FAILURE() << "the chooser did not close";
                PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            ExpectChooserToClose(chooser, start);
        },
        20);
}

// Calls answer for the first modal window that opens after now; it returns
// whether it took that window. pending counts the answers not given yet.
// Looked for every few milliseconds, from inside the modal window's own
// loop; a window that does not open in ten seconds fails the test.
void WhenNewModal(const std::shared_ptr<int>& pending, std::function<bool(HWND)> answer) {
    ++*pending;
    const std::set<HWND> openBefore = OpenModals();
    const DWORD start = GetTickCount();
    win32test::Repeat(
        [pending, openBefore, answer = std::move(answer), start] {
            for (HWND w : OpenModals()) {
                if (openBefore.count(w) || !answer(w))
                    continue;
                --*pending;
                return true;
            }
            if (GetTickCount() - start > 10000) {
                ADD_FAILURE() << "the expected modal window did not open";
                return true;
            }
            return false;
        },
        10);
}

void CloseModal(HWND w) {
    if (IsSystemDialog(w))
        PostMessageA(w, WM_COMMAND, IsChooser(w) ? IDCANCEL : IDOK, 0);
    else
        PostMessageA(w, WM_CLOSE, 0, 0);
}

class Win32ModalWatch final : public ModalWatch {
public:
    Win32ModalWatch() : alive_(std::make_shared<bool>(true)), saw_(std::make_shared<bool>()) {
        Look(alive_, saw_);
    }
    ~Win32ModalWatch() override { *alive_ = false; }
    Win32ModalWatch(const Win32ModalWatch&) = delete;
    Win32ModalWatch& operator=(const Win32ModalWatch&) = delete;
    [[nodiscard]] bool SawOne() const override { return *saw_; }

private:
    static void Look(std::shared_ptr<bool> alive, std::shared_ptr<bool> saw) {
        Later(
            [alive, saw] {
                if (!*alive)
                    return;
                for (HWND w : OpenModals()) {
                    *saw = true;
                    CloseModal(w);
                }
                Look(alive, saw);
            },
            5);
    }
    std::shared_ptr<bool> alive_;
    std::shared_ptr<bool> saw_;
};

} // namespace

void Win32Driver::AnswerNextMessage(std::function<void(const MessageSeen&)> seen) {
    WhenNewModal(pending_, [seen = std::move(seen)](HWND modal) {
        if (!IsSystemDialog(modal) || IsChooser(modal)) {
            ADD_FAILURE() << "a message box was awaited; " << NameOf(modal) << " opened";
            CloseModal(modal);
            return true;
        }
        // Every text the box shows, one a line, so that a check of the
        // message sees all it says.
        std::string text;
        for (const std::string& shown : win32test::StaticTexts(modal))
            text += (text.empty() ? "" : "\n") + shown;
        seen({win32test::TextOf(modal), text, IconOf(modal), win32test::ButtonsOf(modal),
              OwnerName(modal), ModalityOf(modal)});
        PostMessageA(modal, WM_COMMAND, IDOK, 0);
        return true;
    });
}

void Win32Driver::AnswerNextWindow(std::function<void(const std::string& window)> drive) {
    WhenNewModal(pending_, [drive = std::move(drive)](HWND modal) {
        toolkit::Form* form = FormOfWindow(modal);
        if (!form) {
            ADD_FAILURE() << "one of the program's windows was awaited; " << NameOf(modal)
                          << " opened";
            CloseModal(modal);
            return true;
        }
        drive(form->Name());
        return true;
    });
}

void Win32Driver::AnswerNextChooser(
    std::function<std::optional<std::string>(const ChooserSeen&)> answer) {
    WhenNewModal(pending_, [answer = std::move(answer)](HWND modal) {
        if (!IsSystemDialog(modal) || !IsChooser(modal))
            return false;
        HWND name = ChooserNameBox(modal);
        const std::string named = win32test::TextOf(name);
        const auto chosen =
            answer({win32test::TextOf(modal), named.empty() ? "" : ChooserPath(modal),
                    ComboItems(GetDlgItem(modal, ChooserTypesCombo))});
        // As a user would: the name typed into the chooser's box, as the
        // characters it is where it is UTF-8 (a form of UTF-8 texts), else
        // as the code page's bytes of an ANSI form.
        if (chosen)
            TypeName(name, *chosen);
        PostMessageA(modal, WM_COMMAND, chosen ? IDOK : IDCANCEL, 0);
        ExpectChooserToClose(modal);
        return true;
    });
}

bool Win32Driver::AnyModalOpen() {
    return !OpenModals().empty();
}

std::unique_ptr<ModalWatch> Win32Driver::WatchModalWindows() {
    return std::make_unique<Win32ModalWatch>();
}

} // namespace testsupport::win32driving
