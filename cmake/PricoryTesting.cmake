# Every test goes through pricory_add_test, so that all of them are found by
# ctest the same way and GUI tests get the offscreen platform.
#
#   pricory_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI] [OWN_MAIN] [ENV VAR=VALUE ...]
#                    [TIMEOUT SECONDS] [SERIAL] [RESOURCE_LOCK NAME] [TEST_FILTER EXPR]
#                    [STAND_IN_FONT])
#
# SERIAL tests run alone, with no other test beside them: GUI tests that type
# on the one display, where any other program starting may take the keyboard.
# RESOURCE_LOCK names something outside the test that others use too (a
# settings file of the Windows folder): ctest runs no two of its holders at
# once. TEST_FILTER registers only the test cases a gtest filter expression
# takes, for a system where the others cannot run yet.
#
# STAND_IN_FONT runs a window suite twice more, on Qt, as on a machine
# without the fonts the windows were designed with: DejaVu Sans stands in,
# at the scale factors 1.5 and 2 (PRICORY_TEST_STAND_IN, which the GUI tests'
# main turns into the environment of that machine: tests/support/GuiTest.cpp).
# Its cases are named DejaVu150.* and DejaVu200.*.
#
# GUI tests and OWN_MAIN tests bring their own main(): a GUI test makes its
# application object, and some tests must set up the environment first.
include(GoogleTest)

function(pricory_add_test name)
    cmake_parse_arguments(ARG "GUI;OWN_MAIN;SERIAL;STAND_IN_FONT" "TIMEOUT;RESOURCE_LOCK;TEST_FILTER"
                          "SOURCES;LIBS;ENV" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    if(NOT ARG_GUI AND NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    set(env ${ARG_ENV})
    if(ARG_GUI)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    # An empty value would vanish from the list and pair every property after
    # it with the wrong value: only what is set is passed. The timeout was
    # lost that way once.
    set(common_properties TIMEOUT ${ARG_TIMEOUT})
    if(ARG_SERIAL)
        list(APPEND common_properties RUN_SERIAL TRUE)
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND common_properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    set(properties ${common_properties})
    if(env)
        list(APPEND properties ENVIRONMENT "${env}")
    endif()
    # Discovery at test time, not build time: a sanitizer build or a GUI test
    # must not have to run while the build is going on.
    set(filter)
    if(ARG_TEST_FILTER)
        set(filter TEST_FILTER ${ARG_TEST_FILTER})
    endif()
    gtest_discover_tests(${name}
        ${filter}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
    if(ARG_STAND_IN_FONT AND PRICORY_TOOLKIT_BACKEND STREQUAL "qt")
        foreach(factor 1.5 2)
            string(REPLACE "." "" percent "${factor}")
            string(LENGTH "${percent}" digits)
            if(digits EQUAL 1)
                set(percent "${percent}00")
            else()
                set(percent "${percent}0")
            endif()
            # One entry: a list of several would not reach the tests whole
            # through the discovery.
            gtest_discover_tests(${name}
                ${filter}
                TEST_PREFIX "DejaVu${percent}."
                DISCOVERY_MODE PRE_TEST
                DISCOVERY_TIMEOUT 60
                PROPERTIES ${common_properties} ENVIRONMENT PRICORY_TEST_STAND_IN=${factor})
        endforeach()
    endif()
endfunction()
