# Compiler settings shared by every target of the tree.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Game text is GBK; sources are UTF-8. clang keeps literals in UTF-8,
  # so the fuzz build (clang) goes without the charset flags.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK)
  set(EK_GBK_LITERALS 1)
else()
  set(EK_GBK_LITERALS 0)
endif()
add_compile_definitions(EK_GBK_LITERALS=${EK_GBK_LITERALS})

if(EK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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
