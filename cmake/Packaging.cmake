# The Debian package, made by `cpack -G DEB` from a build configured with
# the prefix /usr (scripts/package.sh does both).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(PRICORY_PACKAGE_MAINTAINER "Pricory maintainers <maintainers@pricory.invalid>"
    CACHE STRING "Maintainer named in the Debian package: a name and an e-mail address")

# Debian wants these two in every package's doc folder, which the doc
# folder of GNUInstallDirs is not (it takes the project's capitalised name).
# They belong to the package, not to a plain `cmake --install`, whose layout
# is the program's own; hence a component of their own, left out of the
# default install and named in CPACK_INSTALL_CMAKE_PROJECTS below.
set(pricory_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/pricory)
set(pricory_changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
# No time stamp and the best compression: what lintian checks for.
add_custom_command(
    OUTPUT ${pricory_changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
            ${pricory_changelog}
    COMMAND gzip -9nf ${pricory_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the package's changelog"
    VERBATIM)
add_custom_target(pricory-package-docs ALL DEPENDS ${pricory_changelog}.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${pricory_changelog}.gz
        DESTINATION ${pricory_doc_dir}
        COMPONENT debian
        EXCLUDE_FROM_ALL)
# The findings lintian reports that are right for this package, each with
# its reason in the file.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME pricory
        COMPONENT debian
        EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pricory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PRICORY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard that makes a product-search box for a website")
set(CPACK_PACKAGE_DESCRIPTION
    [[Pricory turns a website owner's few entries (the style of the search box,
and optionally a title, a home page address and a logo address) into the
shopper code: a block of HTML with a product-search form to paste into their
own site. A visitor's search runs on the publisher's comparison-shopping
service.

The package holds the desktop wizard (pricory), the same code from the
command line for scripts and static-site builds (pricory-code), and navrun,
the small launcher that shows a page in the user's browser.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step then runs with the prefix /usr below a staging DESTDIR, so
# the defaults file it writes names /usr/share/pricory/, not the staging tree.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name but the wizard needs to start on a desktop,
# added to those computed from the programs: Qt's Wayland platform (its X
# platform comes with libqt6gui6, which the programs link), and the font with
# the metrics the windows are laid out for (Arial's; DejaVu Sans, the
# default, is wider and cuts their texts).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation")
# "Show in Browser" falls back to xdg-open when no browser is known.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

include(CPack)
