# Window and input of the desktop platform.
if(GAME_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
