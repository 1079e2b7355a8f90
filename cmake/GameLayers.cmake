# Include roots by layer. Each layer sees only its own folders and those of the layers below it,
# so an include from the engine into game code, or from the core into the desktop, does not
# compile. A layer's root is a folder of links to the source folders it may include.
set(GAME_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# game_include_layer(TARGET LAYER folder ...): TARGET's own include root holds the folders.
function(game_include_layer target layer)
  set(root ${GAME_LAYER_ROOT}/${layer})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The Java_ functions and the built-in JNI library's entry point, the only symbols a desktop
# program exports: the JVM it starts binds the game's native methods to them.
function(game_export_jni target)
  target_link_options(${target} PRIVATE -Wl,--dynamic-list=${CMAKE_SOURCE_DIR}/cmake/jni-exports.list)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/jni-exports.list)
endfunction()
