# The one place that looks at the target system: it picks the implementation
# of each system-dependent layer. Everything above those layers links
# pricory::platform and pricory::toolkit_backend and never asks.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(PRICORY_PLATFORM_BACKEND win32)
    set(PRICORY_TOOLKIT_BACKEND win32)
else()
    set(PRICORY_PLATFORM_BACKEND posix)
    set(PRICORY_TOOLKIT_BACKEND qt)
endif()

# Where an installation puts the programs and the data. The Windows install
# folder holds both side by side: "main dir" names it as the data folder, and
# "navrun.exe" is looked for beside the program that starts it. Elsewhere the
# programs go to bin/ and the data to share/pricory/, with a defaults file.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(PRICORY_INSTALL_PROGRAM_DIR .)
    set(PRICORY_INSTALL_DATA_DIR .)
else()
    set(PRICORY_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
    set(PRICORY_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pricory)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # The icon, version and manifest of each program are compiled by windres.
    enable_language(RC)
    # A release exe carries no symbols: it is what people download.
    string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -s")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_MINSIZEREL " -s")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/PricoryWindowsResources.cmake)
