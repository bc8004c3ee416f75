// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
// clang-format on

#include "toolkit/win32/Win32Accessible.h"

#include "systemlibrary/SystemLibrary.h"

#include <atomic>

namespace toolkit::win32 {
namespace {

// The system tells a window's subclasses apart by procedure and id together, so OverrideProc must
// be installed and removed under the same id.
constexpr UINT_PTR AccessibleSubclass = 3;

// {618736E0-3C3D-11CF-810C-00AA00389B71}; defined here, so that nothing of the
// accessibility library is imported at start.
constexpr GUID AccessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Only a screen reader asks for these objects: the libraries are loaded the
// first time one does, not at every start of the program.
struct AccessibilityLibrary {
    using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using AllocString = BSTR(WINAPI*)(const OLECHAR*);
    // Each pointer stays null where its library or function could not be loaded; Usable tells
    // whether the set is complete.
    CreateStd createStdAccessibleObject = nullptr;
    FromObject lresultFromObject = nullptr;
    AllocString sysAllocString = nullptr;

    // The local static is filled once, even if several threads ask at the same time. A failed load
    // is kept too: later calls get the same null pointers and do not try again.
    static const AccessibilityLibrary& Get() {
        static const AccessibilityLibrary library = [] {
            AccessibilityLibrary l;
            l.createStdAccessibleObject = systemlibrary::LoadSystemFunction<CreateStd>(
                "oleacc.dll", "CreateStdAccessibleObject");
            l.lresultFromObject =
                systemlibrary::LoadSystemFunction<FromObject>("oleacc.dll", "LresultFromObject");
            l.sysAllocString =
                systemlibrary::LoadSystemFunction<AllocString>("oleaut32.dll", "SysAllocString");
            return l;
        }();
        return library;
    }
    // All three or none: AnswerGetObject checks this before it makes an OverriddenAccessible,
    // which is why Text can call sysAllocString without a check of its own.
    [[nodiscard]] bool Usable() const {
        return createStdAccessibleObject && lresultFromObject && sysAllocString;
    }
};

// A reader names the object itself by the integer CHILDID_SELF, which is 0. Any other number, such
// as 2, means a part inside the window, and a variant of another type is not taken for the window
// either; both go to the system's object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object, with the role, name and description of the window
// itself replaced where the override has them; its children and everything
// else stay the system's.
class OverriddenAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to inner without adding one; the destructor gives it back.
    // The override is copied.
    OverriddenAccessible(IAccessible* inner, const AccessibleOverride& override)
        : inner_(inner), override_(override) {}
    // A copy would release the same inner object a second time.
    OverriddenAccessible(const OverriddenAccessible&) = delete;
    OverriddenAccessible& operator=(const OverriddenAccessible&) = delete;

    // IUnknown: this object stands for IAccessible and IDispatch; what else
    // the system's object offers (its list of children) is its own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer answers for
        // all three. Were these passed on to inner, the reader would get the system's object and
        // never see the override.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, AccessibleInterface)) {
            *out = static_cast<IAccessible*>(this);
            // Each pointer handed out carries a reference of its own, which the receiver releases.
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local, as the member is gone once the object has deleted itself.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return inner_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return inner_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return inner_->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
    }

    // IAccessible: the three that are overridden.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // A role of 0 means that none is overridden, as when only a name or a description was
        // given.
        if (!IsSelf(child) || override_.role == 0)
            return inner_->get_accRole(child, role);
        if (!role)
            return E_INVALIDARG;
        // Not VariantInit: that would import the automation library at start.
        *role = VARIANT{};
        role->vt = VT_I4;
        role->lVal = override_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // What counts is whether a name is set, not whether it has any text: an empty one still
        // replaces the system's.
        if (!IsSelf(child) || !override_.name)
            return inner_->get_accName(child, name);
        return Text(*override_.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!IsSelf(child) || !override_.description)
            return inner_->get_accDescription(child, description);
        return Text(*override_.description, description);
    }

    // IAccessible: the rest is the system's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return inner_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return inner_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return inner_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return inner_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return inner_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return inner_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return inner_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    // Private, so that the object can end only through Release, when nobody holds it any more.
    ~OverriddenAccessible() { inner_->Release(); }

    // Makes a new string for each call, which the caller then owns and frees, as is the rule for
    // strings returned through COM. The text is copied up to its first NUL.
    static HRESULT Text(const std::wstring& text, BSTR* out) {
        if (!out)
            return E_INVALIDARG;
        *out = AccessibilityLibrary::Get().sysAllocString(text.c_str());
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // One counted reference, held for as long as this object lives.
    IAccessible* inner_;
    // A copy: a reader may hold the object after the window is gone.
    AccessibleOverride override_;
    // Starts at one for the maker, AnswerGetObject, which releases it when it is done.
    std::atomic<ULONG> references_{1};
};

// data is the pointer given to OverrideAccessible, read anew at each request. Where
// AnswerGetObject declines, the message goes on down the chain and the reader gets the system's
// own object.
LRESULT CALLBACK OverrideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR data) {
    if (message == WM_GETOBJECT) {
        std::intptr_t result = 0;
        if (AnswerGetObject(window, wParam, lParam,
                            *reinterpret_cast<const AccessibleOverride*>(data), result))
            return result;
    } else if (message == WM_NCDESTROY) {
        // The last message a window gets: the subclass must be off before the window is gone. The
        // message itself is still passed on below.
        RemoveWindowSubclass(window, OverrideProc, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

// Returns true only when result holds the answer to WM_GETOBJECT; on false the caller must leave
// the message to the default handling, whatever result holds.
bool AnswerGetObject(WindowHandle window, std::uintptr_t wParam, std::intptr_t lParam,
                     const AccessibleOverride& override, std::intptr_t& result) {
    // Object ids are signed 32-bit values, so only the low half of a 64-bit lParam is compared:
    // 0x00000000FFFFFFFC becomes -4, which is OBJID_CLIENT. Requests for other parts, such as the
    // title bar, are declined before any library is loaded.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return false;
    const AccessibilityLibrary& library = AccessibilityLibrary::Get();
    if (!library.Usable())
        return false;
    IAccessible* inner = nullptr;
    // On success inner comes with one reference, which passes to the OverriddenAccessible below.
    if (FAILED(library.createStdAccessibleObject(window, OBJID_CLIENT, AccessibleInterface,
                                                 reinterpret_cast<void**>(&inner))) ||
        !inner)
        return false;
    auto* outer = new OverriddenAccessible(inner, override);
    // Turns the object into a number that the reader's process can turn back into an interface,
    // taking the references it needs. If it fails, the Release below is the last one and frees
    // both outer and inner.
    result = library.lresultFromObject(AccessibleInterface, wParam, outer);
    // The reference the system's answer holds is its own.
    outer->Release();
    // A success is a positive number; an error code is negative as an LRESULT.
    return result > 0;
}

// Only the pointer is stored, so the override must stay alive and in place as long as the window
// can be asked. A second call for the same window replaces the pointer and adds no second
// subclass. It has to run on the thread that made the window, as subclassing does not work across
// threads.
void OverrideAccessible(WindowHandle window, const AccessibleOverride* override) {
    SetWindowSubclass(window, OverrideProc, AccessibleSubclass,
                      reinterpret_cast<DWORD_PTR>(override));
}

} // namespace toolkit::win32
