# A definition that holds a path of this checkout goes only on the target's sources that name it, so that
# no other object depends on where the checkout lies (a compiler cache then serves checkouts elsewhere too).
# Those sources skip the precompiled header, which was built without the definition.
function(corvalen_path_definition target name value)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
    if(NOT file MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS ${file} uses REGEX ${name} LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${file} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${name}=\"${value}\"")
      set_property(SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
