# Shared build rules: every folder of src/ with a CMakeLists.txt is one static library built
# from all of its sources (a tool's model and windows, each platform folder); a folder that
# holds such folders joins them in one interface library of its name. Every folder of tests/ is
# one GoogleTest executable of all the sources below it; bench/ has its own rules.

set(TABULON_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# tabulon_library(NAME DIR [DEPS ...]): a static library `tabulon_NAME` of every .cpp and .h
# under DIR (recursively), with the source root on its include path.
function(tabulon_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources MATCHES "\\.cpp")
        # A folder whose work has not started yet still yields a library.
        set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
        file(WRITE ${anchor} "// no sources yet\n")
        list(APPEND sources ${anchor})
    endif()
    add_library(tabulon_${name} STATIC ${sources})
    target_include_directories(tabulon_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(tabulon_${name} PRIVATE ${TABULON_WARNINGS})
    # Qt named directly so that AUTOMOC serves every library.
    target_link_libraries(tabulon_${name} PUBLIC ${ARG_DEPS} Qt6::Core)
    # moc reads only sources, so it need not wait until the libraries this one links are built.
    set_target_properties(tabulon_${name} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
    # Automoc's own dependency file does not name a header that joins the folder after the
    # first build, so moc would never see it: a changed file list forces automoc to run again.
    string(SHA1 list_hash "${sources}")
    set(hash_file ${CMAKE_CURRENT_BINARY_DIR}/tabulon_${name}_sources.sha1)
    set(old_hash "")
    if(EXISTS ${hash_file})
        file(READ ${hash_file} old_hash)
    endif()
    if(NOT old_hash STREQUAL list_hash)
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/tabulon_${name}_autogen/timestamp)
        file(WRITE ${hash_file} ${list_hash})
    endif()
endfunction()

# tabulon_model_library(NAME [DEPS ...]): a tabulon_library of widget-free code, with Qt Gui.
# Nothing it links may bring Qt Widgets or Qt PrintSupport, so a widget header included by a
# model is not found and the build stops.
function(tabulon_model_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    tabulon_library(${name} DEPS ${ARG_DEPS} Qt6::Gui)
    set(pending ${ARG_DEPS})
    set(seen "")
    while(pending)
        list(POP_FRONT pending item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^Qt6::(Widgets|PrintSupport)$")
            message(FATAL_ERROR "tabulon_${name} is widget-free but links ${item}")
        endif()
        get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
endfunction()

# tabulon_join(NAME LIBRARIES ...): the interface library `tabulon_NAME` that links them all, for
# the users of a folder that is split into libraries.
function(tabulon_join name)
    add_library(tabulon_${name} INTERFACE)
    target_link_libraries(tabulon_${name} INTERFACE ${ARGN})
endfunction()

# tabulon_test(NAME [DEPS ...]): one test executable `NAME_tests` of every .cpp in the current
# folder (fuzz/ and helper/ programs apart), with the shared test main (offscreen QApplication,
# en_GB locale).
function(tabulon_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX ".*/(fuzz|helper)/.*")
    add_executable(${name}_tests ${sources})
    target_compile_options(${name}_tests PRIVATE ${TABULON_WARNINGS})
    target_compile_definitions(${name}_tests PRIVATE
        TABULON_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        TABULON_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-artefacts")
    target_link_libraries(${name}_tests PRIVATE tabulon_testmain ${ARG_DEPS} GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name}_tests)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

