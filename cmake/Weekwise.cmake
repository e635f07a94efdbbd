# Project-wide helpers. Modules and their tests are found by folder, so adding a file needs no
# CMake change: src/<dir>/**.cpp builds the module, tests/<dir>/**.cpp its test program.

function(weekwise_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(WEEKWISE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# weekwise_module(<name> DIRS <dir relative to src/>... [DEPS <targets>...] [TEST_DEPS <targets>...])
# A module with no sources yet is an interface library, so dependants can name it already.
function(weekwise_module name)
    cmake_parse_arguments(M "" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
    set(srcs)
    set(tsrcs)
    foreach(dir IN LISTS M_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
        list(APPEND srcs ${found})
        file(GLOB_RECURSE tfound CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
        list(APPEND tsrcs ${tfound})
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${M_DEPS})
        weekwise_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${M_DEPS})
    endif()
    if(WEEKWISE_TESTS AND tsrcs)
        add_executable(${name}_tests ${tsrcs})
        target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} weekwise_testing
                              GTest::gtest GTest::gmock GTest::gtest_main)
        weekwise_warnings(${name}_tests)
        gtest_discover_tests(${name}_tests
            DISCOVERY_TIMEOUT 120
            PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;WEEKWISE_NO_BROWSER=1;WEEKWISE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt: each tool,
# benchmark and fuzz target lives in a folder of its own.
function(weekwise_add_each_subdirectory)
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(dir IN LISTS dirs)
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# weekwise_fuzz_target(<name> SOURCES <files>... DEPS <targets>... CORPUS <folder>)
# A libFuzzer program fuzz_<name>. The fuzz preset builds every module with coverage for the
# fuzzer and the sanitizers, for long runs; the test preset (already sanitized) builds it too
# and adds a test that replays the seed corpus once.
function(weekwise_fuzz_target name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPS" ${ARGN})
    if(NOT (WEEKWISE_FUZZ OR WEEKWISE_TESTS) OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_DEPS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    weekwise_warnings(fuzz_${name})
    if(WEEKWISE_TESTS)
        add_test(NAME fuzz_${name}_corpus COMMAND fuzz_${name} -runs=0 ${F_CORPUS})
        set_tests_properties(fuzz_${name}_corpus PROPERTIES
            ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    endif()
endfunction()
