# The one place that looks at the target system: it picks the implementation
# of each system-dependent layer. Everything above those layers links
# pricory::platform and pricory::toolkit_backend and never asks.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(PRICORY_PLATFORM_BACKEND win32)
    set(PRICORY_TOOLKIT_BACKEND win32)
    # TODO: true once src/platform/win32 holds the real functions; until then
    # only the system-neutral libraries, the toolkit and their tests are
    # configured.
    set(PRICORY_BACKENDS_COMPLETE FALSE)
else()
    set(PRICORY_PLATFORM_BACKEND posix)
    set(PRICORY_TOOLKIT_BACKEND qt)
    set(PRICORY_BACKENDS_COMPLETE TRUE)
endif()
