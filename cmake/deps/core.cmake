# The engine core: GLES 2 and stb's decoders (compiled into the core, so nothing of stb is a
# run-time library of the phone's).
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
