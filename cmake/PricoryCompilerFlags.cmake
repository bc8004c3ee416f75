# Warnings and sanitizers by compiler, for every target of the project.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
    # Designated initializers leave the fields a control does not use at their defaults on purpose.
    add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()

if(PRICORY_SANITIZE)
    # A build asked to be sanitized that silently is not would pass its tests
    # for the wrong reason: stop unless the flags really compile and link.
    set(pricory_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer
                               -fno-sanitize-recover=undefined)
    include(CheckCXXSourceCompiles)
    list(JOIN pricory_sanitize_flags " " CMAKE_REQUIRED_FLAGS)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
    check_cxx_source_compiles("int main() { return 0; }" PRICORY_HAVE_SANITIZERS)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NOT PRICORY_HAVE_SANITIZERS)
        message(FATAL_ERROR "PRICORY_SANITIZE: ${CMAKE_CXX_COMPILER_ID} for ${CMAKE_SYSTEM_NAME} "
                            "cannot build with AddressSanitizer and UndefinedBehaviorSanitizer")
    endif()
    add_compile_options(${pricory_sanitize_flags})
    add_link_options(-fsanitize=address,undefined)
endif()
