#pragma once

#include <memory>

// The system's handle types, named as <windows.h> names them, for headers
// that must not include it.
struct HWND__;
struct HFONT__;
struct HDC__;

namespace toolkit::win32 {

using WindowHandle = HWND__*;
using FontHandle = HFONT__*;
using DeviceContext = HDC__*;

// Destroys a window that no object serves any more: its messages go to the
// system's default handling from then on.
struct WindowDeleter {
    void operator()(WindowHandle window) const;
};
struct FontDeleter {
    void operator()(FontHandle font) const;
};
// A device context of our own making (not one lent by a window).
struct DeviceContextDeleter {
    void operator()(DeviceContext dc) const;
};
using UniqueWindow = std::unique_ptr<HWND__, WindowDeleter>;
using UniqueFont = std::unique_ptr<HFONT__, FontDeleter>;
using UniqueDeviceContext = std::unique_ptr<HDC__, DeviceContextDeleter>;

} // namespace toolkit::win32
