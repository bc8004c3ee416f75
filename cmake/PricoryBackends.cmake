# The one place that looks at the target system: it picks the implementation
# of each system-dependent layer. Everything above those layers links
# pricory::platform and pricory::toolkit_backend and never asks.
#
# PRICORY_PLATFORM_COMPLETE: the platform layer has its real functions, so
# what needs only it (navrun, the platform's own tests) is built.
# PRICORY_TOOLKIT_COMPLETE: the layers above the toolkit build for this
# system, so the windows, the programs above them, the data and the
# benchmarks are built. The toolkit itself is built wherever its backend
# exists.
# PRICORY_BACKENDS_COMPLETE: both.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(PRICORY_PLATFORM_BACKEND win32)
    set(PRICORY_TOOLKIT_BACKEND win32)
    set(PRICORY_PLATFORM_COMPLETE TRUE)
    # TODO: true once src/app is split so that its core builds without the
    # windows, and the app, wizard and browser libraries build for Windows;
    # until then the toolkit and its own tests are built, not what stands on it.
    set(PRICORY_TOOLKIT_COMPLETE FALSE)
else()
    set(PRICORY_PLATFORM_BACKEND posix)
    set(PRICORY_TOOLKIT_BACKEND qt)
    set(PRICORY_PLATFORM_COMPLETE TRUE)
    set(PRICORY_TOOLKIT_COMPLETE TRUE)
endif()
if(PRICORY_PLATFORM_COMPLETE AND PRICORY_TOOLKIT_COMPLETE)
    set(PRICORY_BACKENDS_COMPLETE TRUE)
else()
    set(PRICORY_BACKENDS_COMPLETE FALSE)
endif()
