# Warnings for our own targets; third-party headers come in as system headers.
# Chosen per compiler: the phone's compiler is clang (the NDK's), the desktop's GCC.
function(game_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang has no -Wshadow=local: -Wshadow (locals, and also members and globals) and the
    # lambda case GCC's covers too (a lambda's name hiding a local it does not capture).
    # The create()/init(args) idiom hides Node's init() on purpose (GCC 12's -Wall agrees), and
    # Debian's RapidJSON 1.1 member iterators compare ambiguously under C++20's reversed
    # operators: neither is a fault of ours.
    target_compile_options(${target} PRIVATE -Wshadow -Wshadow-uncaptured-local -Wno-overloaded-virtual
                                             -Wno-ambiguous-reversed-operator)
  else()
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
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

# ThreadSanitizer: everything of ours is instrumented (the engine, the phone library, the tests);
# it cannot share a process with AddressSanitizer.
if(GAME_SANITIZE_THREAD)
  if(GAME_SANITIZE)
    message(FATAL_ERROR "GAME_SANITIZE and GAME_SANITIZE_THREAD cannot be on together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # tests/tsan.supp: races inside the uninstrumented libraries under us, never in our code.
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/tsan.supp suppressions REGEX "^[a-z_]+:")
  list(JOIN suppressions "\\n" GAME_TSAN_SUPPRESSIONS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ThreadSanitizerDefaults.cpp.in ${CMAKE_BINARY_DIR}/ThreadSanitizerDefaults.cpp
                 @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tsan.supp)
  add_library(sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/ThreadSanitizerDefaults.cpp)
  # Plain code, so that a target built without the sanitizer may link it too.
  target_compile_options(sanitizer_defaults PRIVATE -fno-sanitize=thread)
  link_libraries(sanitizer_defaults)
endif()
