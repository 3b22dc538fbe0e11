# Compiler settings shared by every target of the tree.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(EK_WERROR)
  add_compile_options(-Werror)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Game text is GBK; sources are UTF-8.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK)
  set(EK_GBK_LITERALS 1)
elseif(EK_FUZZ)
  # clang keeps narrow literals in UTF-8: the fuzz targets read data, whose
  # text they only carry, so they go without the charset.
  set(EK_GBK_LITERALS 0)
else()
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER_ID} keeps string literals in UTF-8, but the game's text "
          "literals must be GBK bytes (they are compared with data files and packets). Build the "
          "game with g++ (CXX=g++), which converts them with -fexec-charset=GBK; clang builds only "
          "the fuzz targets (-DEK_FUZZ=ON).")
endif()
add_compile_definitions(EK_GBK_LITERALS=${EK_GBK_LITERALS})

if(EK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(EK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(EK_FUZZ)
  # Every report stops the run: a finding must fail, not scroll past.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
# Archive blocks are written with zlib and read with libdeflate's faster
# decoder (every block's raw size is known up front).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
