# A tool of the build machine: never built for the phone.
if(GAME_DESKTOP AND NOT CMAKE_CROSSCOMPILING)
  # The asset generator draws with Cairo and Pango (HarfBuzz shaping, fontconfig fallback).
  pkg_check_modules(ASSETGEN_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pango cairo fontconfig harfbuzz)
  find_program(LAME_EXECUTABLE lame REQUIRED)
endif()
