#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace shopcode {

// What the owner entered on the first page, exactly as the boxes hold it.
struct ShopEntries {
    bool wantCustom = false;
    bool compact = false;
    std::string title;
    std::string homeUrl;
    std::string logoUrl;
};

// A custom shopper asked for without a usable home page address.
struct HomeUrlTooShort {};

using ShopCodeResult = std::variant<std::string, HomeUrlTooShort>;

// The two file operations the ad folder needs. Results are not reported: a
// missing data file or an unwritable folder must not keep the owner from
// getting the code.
class AdFolderFiles {
public:
    virtual ~AdFolderFiles() = default;
    // Creates the last level of the path only; an existing folder is fine.
    virtual void MakeFolder(std::string_view path) = 0;
    // Replaces the destination as a whole, or leaves it as it was.
    virtual void CopyReplacing(std::string_view from, std::string_view to) = 0;
    // The system's separator between a folder and a name in it.
    [[nodiscard]] virtual char Separator() const = 0;
};

inline constexpr std::size_t MinHomeUrlLength = 13;
inline constexpr std::size_t MinLogoUrlLength = 8;

// Fills the chosen template and, for a custom shopper, the ad folder in
// mainDir (a plain prefix, used without a separator of its own).
[[nodiscard]] ShopCodeResult ComposeShopCode(const ShopEntries& entries, std::string_view mainDir,
                                             AdFolderFiles& files);

// The template with its three placeholders filled, in the order logo, home,
// title. Values are HTML attribute text: quotes and line breaks become
// character references so they cannot end the attribute or the line.
[[nodiscard]] std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                                           std::string_view home, std::string_view title);

} // namespace shopcode
