# Window and input of the desktop platform.
if(GAME_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  # Changed rectangles put into an X11 window through MIT-SHM (SDL links both already).
  pkg_check_modules(XSHM REQUIRED IMPORTED_TARGET x11 xext)
endif()
