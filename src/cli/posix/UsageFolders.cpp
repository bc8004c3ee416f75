/*
 * Supplies the folder paragraphs of the help where the XDG folders are used; the texts are
 * literals, so the returned views stay valid for the whole run.
 */
#include "cli/UsageFolders.h"

namespace cli {

std::string_view FolderOptionsUsage() {
    // Continuation lines start with 19 blanks, to line up with the option lines printed around
    // them.
    return "  --main-dir DIR   install folder holding sa.dat and b.dat (default: \"main dir\" in\n"
           "                   pricory.ini)\n"
           "  --ad-folder DIR  the folder that receives shopperad.htm and banner.gif, copied from\n"
           "                   sa.dat and b.dat, made when missing with the folders above it\n"
           "                   (default: pricory/shopad in your data folder, $XDG_DATA_HOME or\n"
           "                   ~/.local/share)\n";
}

std::string_view SettingsFilesUsage() {
    return "pricory.ini is read from $XDG_CONFIG_HOME/pricory (~/.config/pricory), and a\n"
           "setting missing there from the installation's share/pricory/pricory.ini.\n";
}

} // namespace cli
