# The resources every Windows program of the project carries: the icon, the
# version resource with the project's one version number, and the manifest
# (common controls 6, aware of the system's DPI). Elsewhere it does nothing,
# so a program's CMakeLists calls it whatever the system.
#
#   pricory_add_windows_resources(TARGET "Description shown by Windows")
set(PRICORY_WINDOWS_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/resources/win32)

function(pricory_add_windows_resources target description)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        return()
    endif()
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    # A version of fewer than four parts is padded, as VERSIONINFO needs four.
    string(REPLACE "." ";" parts "${PROJECT_VERSION}")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," PRICORY_RC_VERSION_COMMAS)
    set(PRICORY_RC_NAME ${name})
    set(PRICORY_RC_DESCRIPTION "${description}")
    set(PRICORY_RC_ICON ${PRICORY_WINDOWS_RESOURCE_DIR}/pricory.ico)
    set(PRICORY_RC_MANIFEST ${PRICORY_WINDOWS_RESOURCE_DIR}/pricory.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.rc)
    configure_file(${PRICORY_WINDOWS_RESOURCE_DIR}/Program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # windres does not see that the icon and the manifest are part of it.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
        "${PRICORY_RC_ICON};${PRICORY_RC_MANIFEST}")
endfunction()
