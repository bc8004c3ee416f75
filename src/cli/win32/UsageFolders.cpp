/*
 * Supplies the folder paragraphs of the help for Windows, as views of literals that last for the
 * whole run.
 */
#include "cli/UsageFolders.h"

namespace cli {

std::string_view FolderOptionsUsage() {
    // Each backslash is doubled for the compiler and prints as one; the 19 blanks keep the
    // descriptions in line with the other options.
    return "  --main-dir DIR   install folder holding sa.dat and b.dat (default: \"main dir\" in\n"
           "                   pricory.ini, else the folder of pricory-code.exe)\n"
           "  --ad-folder DIR  the folder that receives shopperad.htm and banner.gif, copied from\n"
           "                   sa.dat and b.dat, made when missing with the folders above it\n"
           "                   (default: %LOCALAPPDATA%\\Pricory\\shopad)\n";
}

std::string_view SettingsFilesUsage() {
    return "pricory.ini is read from %APPDATA%\\Pricory, and a setting missing there from\n"
           "pricory.ini in the Windows folder, where the installer writes \"main dir\".\n";
}

} // namespace cli
