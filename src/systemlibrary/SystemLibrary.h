#pragma once

// Functions of Windows' own DLLs that a program needs only now and then,
// bound the first time they are asked for instead of imported at load: an
// imported DLL is loaded, with everything it pulls in, at every start.
namespace systemlibrary {

using SystemProcedure = void (*)();

// The function name of the DLL library (a bare name such as "shell32.dll")
// from the system's own folder, never from the program's folder or the
// current one. The DLL stays loaded for the rest of the run, so the result
// can be kept. Null when the DLL or the function cannot be had.
[[nodiscard]] SystemProcedure LoadSystemProcedure(const char* library, const char* name);

// The same, as the function's own type, e.g.
//   static const auto find =
//       LoadSystemFunction<decltype(&::FindExecutableW)>("shell32.dll", "FindExecutableW");
template <typename Function>
[[nodiscard]] Function LoadSystemFunction(const char* library, const char* name) {
    return reinterpret_cast<Function>(LoadSystemProcedure(library, name));
}

} // namespace systemlibrary
