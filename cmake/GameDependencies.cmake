# Every dependency is a Debian package; nothing is vendored or downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# Each area keeps the dependencies it adds in a file of its own under cmake/deps/.
file(GLOB game_dependency_files ${CMAKE_CURRENT_LIST_DIR}/deps/*.cmake)
list(SORT game_dependency_files)
foreach(file ${game_dependency_files})
  include(${file})
endforeach()
