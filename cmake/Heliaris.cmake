# Small helpers shared by the CMake files of the tree.

# The include root of one library: a folder in the build tree that holds the library's source
# folder under its path from the repository root (a symbolic link), so that its headers are
# included as "platform/cad/ge/vector3d.h" and nothing else of the tree is visible through it.
# A library sees its own root and the roots its dependencies publish: a folder it does not
# declare cannot be included.
function(heliaris_include_root out target)
  set(${out} "${PROJECT_BINARY_DIR}/include/${target}" PARENT_SCOPE)
endfunction()

function(_heliaris_make_include_root target)
  heliaris_include_root(root ${target})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  set_property(TARGET ${target} PROPERTY HELIARIS_INCLUDE_ROOT "${root}")
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# heliaris_library(NAME SOURCES ... [PUBLIC deps ...] [PRIVATE deps ...]): a static library of our
# own code in the current folder. PUBLIC: what its headers include (its users see those too);
# PRIVATE: what only its sources include or need.
function(heliaris_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _heliaris_make_include_root(${name})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} heliaris_warnings)
endfunction()

# heliaris_sees_tree(TARGET): a program that tests or measures the code from outside (tests,
# benchmarks, fuzz targets, generators) includes any header by its path from the repository root.
function(heliaris_sees_tree target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# heliaris_test(NAME SOURCES ... [DEPS ...]): a GoogleTest program registered with ctest.
function(heliaris_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  heliaris_sees_tree(${name})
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
  heliaris_sees_tree(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark heliaris_warnings)
  target_compile_definitions(${name} PRIVATE HELIARIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
