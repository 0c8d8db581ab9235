# Small helpers shared by the CMake files of the tree.

# For work in progress of several people in one tree: leave out sources that do not exist yet
# (and targets left without any). Off in every scripted build.
option(HELIARIS_SKIP_MISSING "Skip sources that do not exist (development only)" OFF)

function(_heliaris_existing out)
  set(result "")
  foreach(src ${ARGN})
    if(NOT HELIARIS_SKIP_MISSING OR EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
      list(APPEND result ${src})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# heliaris_library(NAME SOURCES ... [DEPS ...]): a static library of our own code.
function(heliaris_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  _heliaris_existing(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE heliaris_warnings)
endfunction()

# heliaris_test(NAME SOURCES ... [DEPS ...]): a GoogleTest program registered with ctest.
function(heliaris_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  _heliaris_existing(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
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
