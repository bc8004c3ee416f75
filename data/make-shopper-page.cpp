// Writes the sample page that "Show in Browser" opens. The two forms in it are
// the standard shopper code itself, so the page shows exactly what the wizard
// hands out and cannot fall behind a change to the templates.

#include "shopcode/ComposeShopCode.h"
#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The shopper code has CR LF line ends; the rest of the page gets them too so
// that the file has one kind of line end throughout.
std::string WithCrLf(std::string_view text) {
    std::string out;
    // The extra thirty-second is room for the CRs: 3200 bytes reserve 3300, enough for 100 lines
    // averaging 32 bytes. Shorter lines only cost a reallocation.
    out.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        // A CR goes before each LF without looking at what precedes it, so text that already has
        // CR LF would end up with CR CR LF. Pass only text with bare LFs.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Builds a new string in one pass, so the ampersand that starts an entity is not escaped a second
// time. Single quotes stay as they are: the result fits element text or a double-quoted attribute,
// not a single-quoted one.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Both samples are filled here with the same values, so they differ only by their template. The
// address is passed unescaped, unlike the copy ShopperPage puts in the footer link.
std::string StandardCode(std::string_view shopTemplate) {
    return shopcode::FillShopTemplate(shopTemplate, "", shopcode::ServiceHomeUrl, "Gleanix");
}

// The text starts right after the parenthesis, so the doctype is the first thing in the file. It
// stops inside an open sample box, where the code of the full style is then placed; PageMiddle
// closes that box.
constexpr std::string_view PageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Pricory — the two styles of the comparison shopper</title>
<style>
  body {
    margin: 0;
    padding: 32px 24px 40px;
    background: #eef4fa;
    color: #1f2d3a;
    font-family: Arial, Helvetica, sans-serif;
    font-size: 15px;
    line-height: 1.5;
  }
  .page { max-width: 1000px; margin: 0 auto; }
  h1 { margin: 0 0 8px; color: #0b3f73; font-size: 26px; font-weight: bold; }
  .intro { margin: 0 0 24px; max-width: 760px; }
  .styles { display: flex; flex-wrap: wrap; gap: 24px; align-items: stretch; }
  .style {
    flex: 1 1 400px;
    padding: 20px 24px 24px;
    background: #ffffff;
    border: 1px solid #c9d9e8;
    border-radius: 8px;
    box-shadow: 0 2px 6px rgba(11, 63, 115, 0.12);
  }
  h2 { margin: 0 0 6px; color: #0b3f73; font-size: 20px; }
  .style p.about { margin: 0 0 16px; }
  .sample {
    padding: 16px 20px;
    border: 1px dashed #9fb8cf;
    border-radius: 6px;
    background: #fbfdff;
  }
  .sample-label {
    margin: 0 0 8px;
    color: #5b6f82;
    font-size: 12px;
    letter-spacing: 0.06em;
    text-transform: uppercase;
  }
  .foot { margin: 28px 0 0; max-width: 760px; color: #3d5063; font-size: 14px; }
  .foot a { color: #0b5fa5; }
</style>
</head>
<body>
<div class="page">
<h1>Pricory — the two styles of the comparison shopper</h1>
<p class="intro">Pricory makes a search box for your website in one of two styles. Both work the same way: a visitor picks a category, types what they are looking for and presses “Shop!”, and Gleanix finds the best values on the Web. The boxes below are the real code that Pricory gives you, so you can try them here.</p>
<div class="styles">
<section class="style">
<h2>Full</h2>
<p class="about">The list of categories is a tall box that shows 16 rows at once, so visitors see nearly every choice without opening anything. It suits a side column or a page of its own.</p>
<div class="sample">
<p class="sample-label">What your visitors see</p>
)";

// Closes the box and section PageHead left open, then opens the same pair for the compact style
// and again stops inside the box.
constexpr std::string_view PageMiddle = R"(</div>
</section>
<section class="style">
<h2>Compact</h2>
<p class="about">The categories sit in a one-row drop-down list that opens when clicked. It takes little room, so it fits into a narrow column or beside other content.</p>
<div class="sample">
<p class="sample-label">What your visitors see</p>
)";

// Breaks off just after the opening quote of the href, so the address must follow directly, with
// no line end or blank between.
constexpr std::string_view PageTailBeforeLink = R"(</div>
</section>
</div>
<p class="foot">Choose the style with “Full” or “Compact” on the first page of Pricory and press “Next &gt;” to get your code. A custom comparison shopper also carries your own title, a link to your home page and your logo. The searches are run by <a href=")";

// Its first character is the closing quote of that href. It also closes the page container opened
// in PageHead.
constexpr std::string_view PageTailAfterLink = R"(">Gleanix</a>.</p>
</div>
</body>
</html>
)";

// The pieces are fragments whose tags and quotes close across their borders, so they only make a
// valid page in this order. Just the page's own text goes through WithCrLf; the shopper code is
// appended untouched because its line ends are already CR LF.
std::string ShopperPage() {
    const std::string home = HtmlEscaped(shopcode::ServiceHomeUrl);
    std::string page = WithCrLf(PageHead);
    page += StandardCode(shopcode::ShopTemplateFull);
    page += WithCrLf(PageMiddle);
    page += StandardCode(shopcode::ShopTemplateCompact);
    page += WithCrLf(PageTailBeforeLink);
    page += home;
    page += WithCrLf(PageTailAfterLink);
    return page;
}

// A build that stops half-way must not leave a cut page behind that looks
// current, so the page is written beside its place and renamed into it.
bool WriteReplacing(const std::filesystem::path& target, const std::string& content) {
    // The suffix is added to the whole name, so "page.htm" gives "page.htm.tmp" in the same
    // folder. A rename between file systems would fail, which keeping the two side by side avoids.
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // Binary mode keeps Windows from turning each LF into CR LF once more. Truncating drops
        // what an interrupted run may have left under this name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "make-shopper-page: cannot create " << temp << '\n';
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffer, and a full disk may show only then; the destructor would
        // swallow that error. A failed write also stays recorded in the stream, so the one test
        // below covers both. Windows needs the file closed before it can be removed or renamed.
        out.close();
        if (!out) {
            std::cerr << "make-shopper-page: cannot write " << temp << '\n';
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // Replaces an existing target, which has not been touched until now. The overload with an
    // error code does not throw on a failed rename, so the temporary file can still be removed
    // below.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::cerr << "make-shopper-page: cannot replace " << target << ": " << ec.message() << '\n';
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-shopper-page OUTPUT.htm\n";
        return 2;
    }
    try {
        // The page is composed in full before WriteReplacing opens anything, so an exception while
        // composing leaves no file behind. Failures it returns as false have already been printed;
        // the handler below reports what is thrown.
        return WriteReplacing(argv[1], ShopperPage()) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "make-shopper-page: " << e.what() << '\n';
        return 1;
    }
}
