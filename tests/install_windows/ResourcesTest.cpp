/*
 * Checks the resources that the built Windows programs carry in their files, without starting
 * them. Each program name in PRICORY_WINDOWS_PROGRAMS becomes one test case: its file is mapped as
 * data to read the icon group and the manifest, while the version strings are read through the
 * version functions from the path alone. A missing resource or string comes back empty, so the
 * checks in the test body decide what fails.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// The built programs, named from this test's folder.
std::string Program(const std::string& name) {
    return platform::ExecutableDir() + "\\..\\..\\bin\\" + name;
}

class Module {
public:
    // Mapped as data, the program is neither run nor has its imports resolved; only its resources
    // can be read.
    explicit Module(const std::string& path)
        : module_(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    // A copy would free the same module handle a second time.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module() {
        if (module_)
            ::FreeLibrary(module_);
    }
    [[nodiscard]] bool loaded() const { return module_ != nullptr; }
    // Copies the bytes out, so the result outlives the mapping. The length comes from
    // SizeofResource, since resource data need not end in a zero.
    [[nodiscard]] std::string Resource(LPCSTR type, LPCSTR name) const {
        const HRSRC found = ::FindResourceA(module_, name, type);
        if (!found)
            return {};
        const HGLOBAL loaded = ::LoadResource(module_, found);
        const auto* bytes = static_cast<const char*>(::LockResource(loaded));
        return bytes ? std::string(bytes, ::SizeofResource(module_, found)) : std::string{};
    }

private:
    HMODULE module_;
};

// Asks for the size of the version block, fills a buffer of that size, then looks up one string in
// it. The lookup names a fixed language and code page, so a string stored only under another pair
// gives an empty result.
std::string VersionString(const std::string& path, const char* name) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::string block(size, '\0');
    if (!::GetFileVersionInfoA(path.c_str(), 0, size, block.data()))
        return {};
    char* value = nullptr;
    UINT length = 0;
    const std::string query = std::string{"\\StringFileInfo\\040904E4\\"} + name;
    if (!::VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        !value)
        return {};
    // value points into block, so the text is copied before block goes.
    return std::string(value);
}

class ProgramResources : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramResources, CarryTheIconTheVersionAndTheManifest) {
    const std::string exe = GetParam();
    const std::string path = Program(exe);
    const Module module{path};
    ASSERT_TRUE(module.loaded()) << path;
    EXPECT_FALSE(module.Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1)).empty()) << "the icon";

    EXPECT_EQ(VersionString(path, "ProductVersion"), PRICORY_VERSION);
    EXPECT_EQ(VersionString(path, "FileVersion"), PRICORY_VERSION);
    EXPECT_EQ(VersionString(path, "OriginalFilename"), exe);
    EXPECT_EQ(VersionString(path, "ProductName"), "Pricory");

    const std::string manifest = module.Resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos)
        << manifest;
    // Two searches, because the opening tag may carry attributes between its name and the closing
    // bracket.
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
    // Without it Windows would redirect a failed write to a hidden copy of
    // the user's; the programs write only the user's own files.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos)
        << manifest;
    const struct {
        const char* windows;
        const char* id;
    } supported[] = {
        {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
    };
    const std::size_t compatibility =
        manifest.find("<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">");
    ASSERT_NE(compatibility, std::string::npos) << manifest;
    // Each search starts at the compatibility element, so an id that stands only before it does
    // not count.
    for (const auto& os : supported)
        EXPECT_NE(manifest.find("<supportedOS Id=\"" + std::string(os.id) + "\"/>", compatibility),
                  std::string::npos)
            << "Windows " << os.windows << " is not named as supported";
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::Values(PRICORY_WINDOWS_PROGRAMS),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores: "a-b.exe"
                             // becomes "a_b_exe".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-' || c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
