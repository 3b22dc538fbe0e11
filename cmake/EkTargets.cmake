# Helpers that keep each folder's CMakeLists short. Sources are globbed so
# that adding a file needs no edit here.

# ek_static_library(name DIR dir | DIRS dir... [LIBS ...]): one static
# library from the .cpp files of one folder or of several (a relative
# folder is taken below the calling CMakeLists' folder).
function(ek_static_library name)
  cmake_parse_arguments(A "" "DIR" "LIBS;EXCLUDE;DIRS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIR} ${A_DIRS})
    if(NOT IS_ABSOLUTE ${d})
      set(d ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endif()
    file(GLOB more CONFIGURE_DEPENDS ${d}/*.cpp)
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

# ek_test_folder(dir [LIBS ...]): one test program per *Test.cpp file of
# tests/<dir>/, run by CTest.
function(ek_test_folder dir)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*Test.cpp)
  string(REPLACE "/" "_" prefix ${dir})
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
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
    # compile definition.)
    gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${EK_OUTPUT_DIR}
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
                                    ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
  endforeach()
endfunction()
