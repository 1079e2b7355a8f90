# The asset generator draws with Cairo and Pango (HarfBuzz shaping, fontconfig fallback).
pkg_check_modules(ASSETGEN_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pango cairo fontconfig harfbuzz)
find_path(STB_INCLUDE_DIR stb_rect_pack.h PATH_SUFFIXES stb REQUIRED)
find_program(LAME_EXECUTABLE lame REQUIRED)
