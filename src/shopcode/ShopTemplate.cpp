/*
 * Holds the two shopper templates, put together at compile time. A head and a tail, each written
 * once as a macro, stand around the line that opens the category list, so the two texts can differ
 * in that line alone. Macros serve here because the compiler joins neighbouring string literals,
 * but not arrays or views. The arrays stay local to the file, and the rest of the program reads
 * them through the two views.
 */
#include "shopcode/ShopTemplate.h"

#include "shopcode/ServiceSettings.h"

namespace shopcode {
namespace {

#define PRICORY_SHOP_HEAD                                                                          \
    "<!-- Comparison Shopper Start -->\r\n"                                                        \
    "<font face=\"Arial\" size=\"2\" color=\"#000080\"><b>Find the Best values on the "            \
    "Web!<br>\r\n"                                                                                 \
    "Try our Comparison Shopper</b></font>\r\n"                                                    \
    "<form method=\"POST\" action=\"" PRICORY_SHOP_SEARCH_ENDPOINT_LITERAL "\">\r\n"               \
    "<input type=\"hidden\" name=\"logo\" value=\"%s\">\r\n"                                       \
    "<input type=\"hidden\" name=\"home\" value=\"%s\">\r\n"                                       \
    "<input type=\"hidden\" name=\"title\" value=\"%s\">\r\n"                                      \
    "<p><font face=\"Arial\" size=\"2\" color=\"#000080\"><b>Select a "                            \
    "category:</b></font><br>\r\n"

// The line end of line 32 keeps the blank before it: pages pasted by owners
// have always carried it, and the code is compared byte for byte.
#define PRICORY_SHOP_TAIL                                                                          \
    "<option value=\"Auctions\">Auctions</option>\r\n"                                             \
    "<option value=\"Books by Author\">Books by Author</option>\r\n"                               \
    "<option selected value=\"Books by Keyword\">Books by Keyword</option>\r\n"                    \
    "<option value=\"Books by Title\">Books by Title</option>\r\n"                                 \
    "<option value=\"Computer Books\">Computer Books</option>\r\n"                                 \
    "<option value=\"Electronics/Cameras\">Electronics/Cameras</option>\r\n"                       \
    "<option value=\"Hardware\">Computer Hardware</option>\r\n"                                    \
    "<option value=\"Software\">Computer Software</option>\r\n"                                    \
    "<option value=\"Flowers/Gifts\">Flowers/Gifts</option>\r\n"                                   \
    "<option value=\"Health/Vitamins\">Health/Vitamins</option>\r\n"                               \
    "<option value=\"Movies/Videos\">Movies/Videos</option>\r\n"                                   \
    "<option value=\"Music by Artist\">Music by Artist</option>\r\n"                               \
    "<option value=\"Music by Title\">Music by Title</option>\r\n"                                 \
    "<option value=\"Sporting Goods\">Sporting Goods</option>\r\n"                                 \
    "<option value=\"Golf Equipment\">Golf Equipment</option>\r\n"                                 \
    "<option value=\"Pet Supplies\">Pet Supplies</option>\r\n"                                     \
    "<option value=\"Office Supplies\">Office Supplies</option>\r\n"                               \
    "<option value=\"Toddlers/Kids\">Toddlers/Kids</option>\r\n"                                   \
    "<option value=\"Toys/Games\">Toys/Games</option>\r\n"                                         \
    "<option value=\"Video Games\">Video Games</option>\r\n"                                       \
    "</select>\r\n"                                                                                \
    "<p><font face=\"Arial\" size=\"2\" color=\"#000080\"><b>Enter Keyword(s)</b></font><br>\r\n"  \
    "<input type=\"text\" size=\"18\" name=\"keyword\"> \r\n"                                      \
    "<p><input type=\"submit\" value=\"Shop!\" name=\"submit\"></p>\r\n"                           \
    "</form>\r\n"                                                                                  \
    "<!-- Comparison Shopper End -->\r\n"

// Size 16 makes a list box that shows sixteen of the twenty categories at once.
constexpr char FullText[] =
    PRICORY_SHOP_HEAD "<select name=\"category\" size=\"16\">\r\n" PRICORY_SHOP_TAIL;
// Size 1 makes a drop-down list, which starts on the option marked selected.
constexpr char CompactText[] =
    PRICORY_SHOP_HEAD "<select name=\"category\" size=\"1\">\r\n" PRICORY_SHOP_TAIL;

#undef PRICORY_SHOP_HEAD
#undef PRICORY_SHOP_TAIL

} // namespace

// sizeof counts the literal's terminating zero, and the 1 taken off keeps that zero out of the
// finished code. This works on an array only; for a pointer sizeof would give the pointer's own
// size. The header's extern declaration must be seen first, as a const at namespace scope is
// otherwise private to its file.
const std::string_view ShopTemplateFull{FullText, sizeof FullText - 1};
const std::string_view ShopTemplateCompact{CompactText, sizeof CompactText - 1};

} // namespace shopcode
