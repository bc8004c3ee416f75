/*
 * Makes folders and copies files through the platform calls, turning success into an empty result
 * and a failure into the system's error text.
 */
#include "adfolder/AdFolderFiles.h"

#include "platform/AdFolder.h"
#include "platform/Files.h"

namespace adfolder {

shopcode::FileFailure SystemAdFolderFiles::MakeFolder(std::string_view path) {
    const std::string folder{path};
    if (platform::MakeFolder(folder))
        return std::nullopt;
    // Fetched before IsFolder runs, because a further system call could replace the last error and
    // the wrong reason would be returned.
    std::string why = platform::LastFileErrorText();
    // An existing folder is the usual case from the second custom shopper on.
    if (platform::IsFolder(folder))
        return std::nullopt;
    return why;
}

shopcode::FileFailure SystemAdFolderFiles::CopyReplacing(std::string_view from,
                                                         std::string_view to) {
    if (platform::CopyFileReplacing(std::string{from}, std::string{to}))
        return std::nullopt;
    return platform::LastFileErrorText();
}

char SystemAdFolderFiles::Separator() const {
    return platform::PathSeparator();
}

} // namespace adfolder
