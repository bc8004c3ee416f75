#pragma once

#include "shopcode/ComposeShopCode.h"

namespace adfolder {

// The ad folder made with the system's own file operations, each failure
// told with the system's reason.
class SystemAdFolderFiles final : public shopcode::AdFolderFiles {
public:
    [[nodiscard]] shopcode::FileFailure MakeFolder(std::string_view path) override;
    [[nodiscard]] shopcode::FileFailure CopyReplacing(std::string_view from,
                                                      std::string_view to) override;
    [[nodiscard]] char Separator() const override;
};

} // namespace adfolder
