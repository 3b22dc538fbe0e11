# Helpers that keep each folder's CMakeLists short. Sources are globbed so
# that adding a file needs no edit here.

# ek_static_library(name DIR dir | DIRS dir... [RECURSE] [LIBS ...]): one
# static library from the .cpp files of one folder or of several (a
# relative folder is taken below the calling CMakeLists' folder); with
# RECURSE their subfolders' files too.
function(ek_static_library name)
  cmake_parse_arguments(A "RECURSE" "DIR" "LIBS;EXCLUDE;DIRS" ${ARGN})
  set(srcs)
  set(glob GLOB)
  if(A_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  foreach(d ${A_DIR} ${A_DIRS})
    if(NOT IS_ABSOLUTE ${d})
      set(d ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endif()
    file(${glob} more CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(NOT srcs)
    # A layer with no code yet still links what it stands on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  # The base library is linked into the program and into every plug-in;
  # each module keeps its own copy, so nothing of it is exported.
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# ek_plugin(name [LIBS ...]): plugins/<name>/ becomes <name>_core (static,
# everything but Module.cpp, linked by tests) and the module <name>.so,
# which adds Module.cpp (the exports) and exports nothing else.
function(ek_plugin name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/plugins/${name})
  if(NOT EXISTS ${dir}/Module.cpp)
    message(STATUS "plug-in ${name}: no Module.cpp yet, skipped")
    return()
  endif()
  ek_static_library(${name}_core DIR ${dir} EXCLUDE Module.cpp LIBS ekbase ${A_LIBS})
  add_library(${name} MODULE ${dir}/Module.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  # clang leaves the sanitizer runtime of a shared module to the program
  # that loads it, so the fuzz build cannot ask for no undefined symbols.
  if(NOT EK_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY EK_PLUGINS ${name})
endfunction()

# ek_test_folder(dir [RECURSE] [LIBS ...]): one test program per *Test.cpp
# file of tests/<dir>/ (and of its subfolders with RECURSE), run by CTest
# and named after its folder below tests/ and its stem.
function(ek_test_folder dir)
  cmake_parse_arguments(A "RECURSE" "" "LIBS" ${ARGN})
  set(glob GLOB)
  if(A_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*Test.cpp)
  set_property(GLOBAL APPEND PROPERTY EK_TEST_SOURCES ${tests})
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(folder ${src} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
    string(REPLACE "/" "_" prefix ${folder})
    set(t ${prefix}_${stem})
    add_executable(${t} ${src})
    target_link_libraries(${t} PRIVATE ektestsupport ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    get_property(plugins GLOBAL PROPERTY EK_PLUGINS)
    if(plugins)
      add_dependencies(${t} ${plugins})
    endif()
    # Each property takes one value: the test discovery splits a list value
    # into separate property names, so the second variable goes through
    # ENVIRONMENT_MODIFICATION. (The source folder reaches the tests as a
    # compile definition.) The program's name is each test's label, so a
    # run can pick programs (ctest -L).
    gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${EK_OUTPUT_DIR}
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
                                    ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy"
                                    LABELS ${t})
  endforeach()
endfunction()

# ek_check_test_sources(): fails the configure step for a *Test.cpp below
# tests/ that no ek_test_folder built, naming the folders tests belong in.
function(ek_check_test_sources)
  get_property(built GLOBAL PROPERTY EK_TEST_SOURCES)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  ek_layer_folders(client client)
  string(REPLACE ";" ", " client "${client}")
  foreach(src ${all})
    if(NOT src IN_LIST built)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      message(FATAL_ERROR "${rel} lies in a folder no test list builds. A test lies in the folder of "
              "tests/ that mirrors the source folder it tests: tests/client/<folder> for the client's "
              "folders (${client}), tests/engine/<folder>, tests/ui/<folder>, tests/platform, "
              "tests/platform/window, tests/base, tests/plugins/<plug-in>, tests/tools, tests/layering; "
              "a new source folder joins its layer's list in cmake/EkLayers.cmake first.")
    endif()
  endforeach()
endfunction()
