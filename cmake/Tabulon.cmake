# Shared build rules: every folder of src/ is one static library built from all of its sources,
# every folder of tests/ one GoogleTest executable; bench/ has its own rules.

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

