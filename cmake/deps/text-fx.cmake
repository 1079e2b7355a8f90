if(GAME_DESKTOP)
  # Text (Pango over Cairo, fonts through fontconfig) and sound (SDL2_mixer).
  pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  # Only to keep ALSA's own error lines quiet while SDL looks for a sound device.
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  # Word boundaries of Chinese and Japanese (dictionary-based) for line breaking.
  pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)
endif()
