# game_add_gtest(NAME SOURCES a.cpp b.cpp [LIBS x y] [LABELS l1 l2] [ENVIRONMENT K=V ...])
# One GoogleTest binary linked with the game and its platform; its cases are registered with ctest.
find_package(GTest REQUIRED)

# Tests link the game with the desktop platform and the test kit, or without the desktop only
# the core and the test kit.
if(GAME_DESKTOP)
  set(GAME_TEST_PLATFORM game_desktop)
else()
  set(GAME_TEST_PLATFORM game_headless)
endif()

function(game_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${GAME_TEST_PLATFORM} GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE GAME_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  game_target_warnings(${name})
  set(props "")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
