#include "shopcode/ComposeShopCode.h"

#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace shopcode {
namespace {

constexpr std::string_view Placeholder = "%s";
constexpr std::string_view StandardTitle = "Gleanix";

bool IsSpecial(char c) {
    return c == '"' || c == '\r' || c == '\n';
}

std::string_view EscapeOf(char c) {
    return c == '"' ? "&quot;" : c == '\r' ? "&#13;" : "&#10;";
}

// Eight bytes at a time: a byte loop over the values costs more than
// copying the whole template. Each result marks exactly the special bytes of
// the word (the high bit of each), so marks can be counted and located.
constexpr std::uint64_t Ones = 0x0101010101010101u;
constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t ZeroByteMarks(std::uint64_t x) {
    return ~(((x & Low7) + Low7) | x | Low7);
}

std::uint64_t SpecialMarks(std::uint64_t word) {
    return ZeroByteMarks(word ^ (Ones * '"')) | ZeroByteMarks(word ^ (Ones * '\r')) |
           ZeroByteMarks(word ^ (Ones * '\n'));
}

constexpr bool WordAtATime = std::endian::native == std::endian::little;

std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::size_t CountSpecial(std::string_view value) {
    std::size_t count = 0;
    const char* p = value.data();
    const char* const end = p + value.size();
    if constexpr (WordAtATime) {
        for (; end - p >= 8; p += 8)
            // One bit per marked byte, moved to its byte's foot and summed by
            // the multiply (std::popcount is a library call without -mpopcnt).
            count += static_cast<std::size_t>(((SpecialMarks(LoadWord(p)) >> 7) * Ones) >> 56);
    }
    for (; p < end; ++p)
        count += IsSpecial(*p) ? 1 : 0;
    return count;
}

const char* FindSpecial(const char* p, const char* end) {
    if constexpr (WordAtATime) {
        for (; end - p >= 8; p += 8) {
            if (const std::uint64_t marks = SpecialMarks(LoadWord(p)))
                return p + (std::countr_zero(marks) / 8);
        }
    }
    for (; p < end; ++p) {
        if (IsSpecial(*p))
            return p;
    }
    return nullptr;
}

// memcpy of nothing from an empty view's null pointer is still undefined.
char* Put(char* out, const char* from, std::size_t count) {
    if (count != 0)
        std::memcpy(out, from, count);
    return out + count;
}

// Writes value at out as attribute text and returns the end of what it wrote;
// out has room for the value with every special byte escaped.
char* PutAttributeText(char* out, std::string_view value, std::size_t specials) {
    const char* pos = value.data();
    const char* const end = pos + value.size();
    if (specials != 0) {
        for (const char* at = FindSpecial(pos, end); at; at = FindSpecial(pos, end)) {
            out = Put(out, pos, static_cast<std::size_t>(at - pos));
            const std::string_view escape = EscapeOf(*at);
            out = Put(out, escape.data(), escape.size());
            pos = at + 1;
        }
    }
    return Put(out, pos, static_cast<std::size_t>(end - pos));
}

using PlaceholderOffsets = std::array<std::size_t, 3>;

// The endpoint on line 4 may hold a "%" of its own, so placeholders are only
// looked for after it.
PlaceholderOffsets FindPlaceholders(std::string_view shopTemplate) {
    std::size_t pos = 0;
    for (int line = 0; line < 4; ++line) {
        pos = shopTemplate.find('\n', pos);
        if (pos == std::string_view::npos)
            throw std::logic_error("shopper template is shorter than its header");
        ++pos;
    }
    PlaceholderOffsets offsets{};
    for (std::size_t& offset : offsets) {
        offset = shopTemplate.find(Placeholder, pos);
        if (offset == std::string_view::npos)
            throw std::logic_error("shopper template lacks a placeholder");
        pos = offset + Placeholder.size();
    }
    return offsets;
}

// The two built-in templates are filled on every Next; their placeholders
// are found once.
PlaceholderOffsets PlaceholdersOf(std::string_view shopTemplate) {
    static const PlaceholderOffsets full = FindPlaceholders(ShopTemplateFull);
    static const PlaceholderOffsets compact = FindPlaceholders(ShopTemplateCompact);
    if (shopTemplate.data() == ShopTemplateFull.data())
        return full;
    if (shopTemplate.data() == ShopTemplateCompact.data())
        return compact;
    return FindPlaceholders(shopTemplate);
}

} // namespace

namespace {

// The filled template, in a string with room for spare more bytes behind it.
std::string FillWithRoom(std::string_view shopTemplate, std::string_view logo,
                         std::string_view home, std::string_view title, std::size_t spare) {
    const std::array<std::string_view, 3> values{logo, home, title};
    std::array<std::size_t, 3> specials{};
    std::size_t size = shopTemplate.size() - 3 * Placeholder.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        specials[i] = CountSpecial(values[i]);
        // "&quot;" is the longest reference: room for it is room for any.
        size += values[i].size() + specials[i] * 5;
    }
    // Written in place rather than appended piece by piece: the checks of
    // each append cost as much as the copying.
    std::string out;
    out.reserve(size + spare);
    out.resize(size);
    char* cursor = out.data();
    const PlaceholderOffsets offsets = PlaceholdersOf(shopTemplate);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        cursor = Put(cursor, shopTemplate.data() + copied, offsets[i] - copied);
        cursor = PutAttributeText(cursor, values[i], specials[i]);
        copied = offsets[i] + Placeholder.size();
    }
    cursor = Put(cursor, shopTemplate.data() + copied, shopTemplate.size() - copied);
    out.resize(static_cast<std::size_t>(cursor - out.data()));
    return out;
}

} // namespace

std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                             std::string_view home, std::string_view title) {
    return FillWithRoom(shopTemplate, logo, home, title, 0);
}

ShopCodeResult ComposeShopCode(const ShopEntries& entries, std::string_view mainDir,
                               AdFolderFiles& files) {
    if (entries.wantCustom && entries.homeUrl.size() < MinHomeUrlLength)
        return HomeUrlTooShort{};

    const std::string_view shopTemplate = entries.compact ? ShopTemplateCompact : ShopTemplateFull;

    if (!entries.wantCustom)
        return FillShopTemplate(shopTemplate, "", ServiceHomeUrl, StandardTitle);

    const std::string_view logo =
        entries.logoUrl.size() < MinLogoUrlLength ? std::string_view{} : entries.logoUrl;
    // The names of the ad folder are made in the room behind the code, each
    // a view into it, and cut off again: the code's one allocation serves
    // both. The room covers every name, so no view is moved by a reallocation.
    const std::size_t namesRoom = 3 * mainDir.size() + 48;
    std::string code = FillWithRoom(shopTemplate, logo, entries.homeUrl, entries.title, namesRoom);
    const std::size_t codeSize = code.size();

    // Only once the code is complete, so a failure above touches nothing.
    const char separator = files.Separator();
    const auto add = [&](std::initializer_list<std::string_view> parts) {
        const std::size_t start = code.size();
        for (std::string_view part : parts)
            code.append(part);
        return std::string_view{code}.substr(start);
    };
    const std::string_view folder = add({mainDir, "shopad"});
    files.MakeFolder(folder);
    const std::string_view pageFrom = add({mainDir, "sa.dat"});
    const std::string_view pageTo = add({folder, std::string_view{&separator, 1}, "shopperad.htm"});
    files.CopyReplacing(pageFrom, pageTo);
    code.resize(codeSize + folder.size());
    const std::string_view bannerFrom = add({mainDir, "b.dat"});
    const std::string_view bannerTo = add({folder, std::string_view{&separator, 1}, "banner.gif"});
    files.CopyReplacing(bannerFrom, bannerTo);
    code.resize(codeSize);
    return code;
}

} // namespace shopcode
