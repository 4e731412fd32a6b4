# The layers of the plug-in, kept apart by the build. Every layer compiles against an include
# root of its own in the build tree that holds links to the folders and files it may use and to
# nothing else, and reaches the layers below it only by linking them; so an include across the
# layering (the toolkit naming the editor, the engine naming the host) does not compile.
#
#   platform   the contract with the system and its back ends
#   engine     the band filter, the program bank and the parameters
#   host       the binding to the host: the effect record, the dispatcher, the requests
#   toolkit    graphics, views and controls, over the platform contract only
#   editor     the editor window, over the toolkit and the effect
#   core       the effect that joins them (tarvic.so is core plus the exported entry point)

# Creates <build>/layers/<name> holding a link for every path (relative to the source root)
# given after PATHS, and sets <name>_LAYER_ROOT to it in the caller's scope.
function(tarvic_layer_root name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "PATHS")
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS LAYER_PATHS)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  set(${name}_LAYER_ROOT ${root} PARENT_SCOPE)
endfunction()
