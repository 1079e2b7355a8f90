# Warnings for our own targets; third-party headers come in as system headers.
function(game_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Wno-unused-parameter)
  # GCC 12 at -O3 reports a false -Wrestrict overlap inside std::string for "literal" + string
  # (GCC bug 105651, fixed in 13); the release build would not compile with it as an error.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# float-cast-overflow: a float or double converted to an int it does not fit (GCC leaves it out of
# "undefined").
if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The runtime's default options and leak suppressions, linked into every target made after this.
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/lsan.supp suppressions REGEX "^leak:")
  list(JOIN suppressions "\\n" GAME_LSAN_SUPPRESSIONS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp.in ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/lsan.supp)
  add_library(sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
  link_libraries(sanitizer_defaults)
endif()
