# Small helpers shared by the CMake files of the tree.

# heliaris_library(NAME SOURCES ... [DEPS ...]): a static library of our own code.
function(heliaris_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE heliaris_warnings)
endfunction()

# heliaris_test(NAME SOURCES ... [DEPS ...]): a GoogleTest program registered with ctest.
function(heliaris_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main heliaris_warnings)
  target_compile_definitions(${name} PRIVATE
    HELIARIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HELIARIS_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HELIARIS_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# heliaris_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program.
function(heliaris_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark heliaris_warnings)
  target_compile_definitions(${name} PRIVATE HELIARIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
