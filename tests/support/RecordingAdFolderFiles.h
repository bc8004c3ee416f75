#pragma once

#include "shopcode/ComposeShopCode.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Ad folder operations that only note what was asked, in the order asked,
// so the names can be checked without touching a folder; an operation on a
// path in refused fails with that path's reason.
class RecordingAdFolderFiles final : public shopcode::AdFolderFiles {
public:
    // "mkdir PATH" and "copy FROM -> TO".
    std::vector<std::string> calls;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> copies;
    std::map<std::string, std::string, std::less<>> refused;

    shopcode::FileFailure MakeFolder(std::string_view path) override {
        calls.push_back("mkdir " + std::string{path});
        folders.emplace_back(path);
        return Refusal(path);
    }
    shopcode::FileFailure CopyReplacing(std::string_view from, std::string_view to) override {
        calls.push_back("copy " + std::string{from} + " -> " + std::string{to});
        copies.emplace_back(from, to);
        return Refusal(to);
    }
    [[nodiscard]] char Separator() const override { return '/'; }

private:
    [[nodiscard]] shopcode::FileFailure Refusal(std::string_view path) const {
        const auto it = refused.find(path);
        return it == refused.end() ? shopcode::FileFailure{} : it->second;
    }
};

} // namespace testsupport
