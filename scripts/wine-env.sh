# Sourced by the scripts that run Windows exes under Wine, after they set
# WINEPREFIX: everything Wine writes stays in the build tree (by default it
# also writes desktop entries, menus and file associations into the home
# folder), and it says nothing unless asked.
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$root/build/windows-home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
