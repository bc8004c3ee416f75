#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shopcode {

// What the owner entered on the first page, exactly as the boxes hold it,
// as UTF-8. A byte that is not part of a well-formed UTF-8 sequence (from a
// caller that still hands over the ANSI code page, say) is taken as one
// character that cannot be told: it counts as one character and stands in
// the code as U+FFFD, the replacement character, so it is neither dropped
// nor turned into some other character the owner never typed.
struct ShopEntries {
    bool wantCustom = false;
    bool compact = false;
    std::string title;
    std::string homeUrl;
    std::string logoUrl;
};

// A custom shopper asked for without a usable home page address.
struct HomeUrlTooShort {};

struct ShopCode {
    std::string text;
    // One line for each step of filling the ad folder that failed, naming
    // the step and the system's reason. The code is good all the same: a
    // missing data file or an unwritable folder must not keep the owner
    // from getting it.
    std::vector<std::string> adFolderFailures;
};

using ShopCodeResult = std::variant<ShopCode, HomeUrlTooShort>;

// Why a file operation failed, in the system's words; nothing when it was done.
using FileFailure = std::optional<std::string>;

// The two file operations the ad folder needs.
class AdFolderFiles {
public:
    virtual ~AdFolderFiles() = default;
    // Creates the last level of the path only; a folder that is there
    // already counts as done.
    [[nodiscard]] virtual FileFailure MakeFolder(std::string_view path) = 0;
    // Replaces the destination as a whole, or leaves it as it was.
    [[nodiscard]] virtual FileFailure CopyReplacing(std::string_view from, std::string_view to) = 0;
    // The system's separator between a folder and a name in it.
    [[nodiscard]] virtual char Separator() const = 0;
};

// Counted in characters as the owner sees them, not in bytes: a home page
// address of 13 characters is long enough whatever bytes its letters take.
inline constexpr std::size_t MinHomeUrlLength = 13;
inline constexpr std::size_t MinLogoUrlLength = 8;

// The characters of text as ShopEntries counts them.
[[nodiscard]] std::size_t CharacterCount(std::string_view text);

// Fills the chosen template and, for a custom shopper, the ad folder.
// mainDir is the plain prefix of the two data files (used without a
// separator of its own). adFolder lists the folders made, in this order,
// before the copies, the last of them receiving the two files; a custom
// shopper needs at least that one (std::invalid_argument otherwise).
[[nodiscard]] ShopCodeResult ComposeShopCode(const ShopEntries& entries, std::string_view mainDir,
                                             std::span<const std::string> adFolder,
                                             AdFolderFiles& files);

// The template with its three placeholders filled, in the order logo, home,
// title. Values are HTML attribute text: quotes and line breaks become
// character references so they cannot end the attribute or the line, and
// every character outside ASCII becomes its decimal reference (U+00E9
// gives "&#233;", an invalid byte "&#65533;"), so the code is ASCII and means the
// same in a page of any encoding.
// The placeholders are the first three "%s" after the four header lines
// (the endpoint there may hold a "%" of its own); a template without four
// lines and three placeholders after them is refused with
// std::invalid_argument.
[[nodiscard]] std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                                           std::string_view home, std::string_view title);

} // namespace shopcode
