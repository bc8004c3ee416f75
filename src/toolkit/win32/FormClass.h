#pragma once

// The names of the forms' window classes, by which a window is known for one
// of ours.
namespace toolkit::win32 {

inline constexpr char FormClass[] = "PricoryForm";
// The class of the windows whose texts are UTF-8: made with the wide
// functions, so that their captions reach the system as its characters.
inline constexpr wchar_t WideFormClass[] = L"PricoryFormW";
inline constexpr char WideFormClassName[] = "PricoryFormW";

} // namespace toolkit::win32
