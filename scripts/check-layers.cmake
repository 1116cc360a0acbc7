# Fails when a source file includes a header of a layer it may not see. Dependencies point one
# way: app -> tools -> game -> framework -> engine, game -> sdk -> engine, and the game reaches
# the SDK only through its public headers (never sdk/backends/).
#
#   cmake -DROOT=<source tree> -P scripts/check-layers.cmake
#
# Prints one line per forbidden include (file:line: what it includes) and exits non-zero if any.

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "give the source tree: cmake -DROOT=<folder> -P check-layers.cmake")
endif()

# layer folder = include prefixes it must not use
set(rules
  "engine=framework/,game/,sdk/,tools/,app/"
  "framework=game/,sdk/,tools/,app/"
  "sdk=game/,framework/,tools/,app/"
  "game=sdk/backends/,tools/,app/"
  "tools=app/")

set(faults 0)
set(checked 0)
foreach(rule IN LISTS rules)
  string(REGEX REPLACE "=.*$" "" layer "${rule}")
  string(REGEX REPLACE "^[^=]*=" "" forbidden "${rule}")
  string(REPLACE "," ";" forbidden "${forbidden}")
  if(NOT IS_DIRECTORY "${ROOT}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE files "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.inl")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          message("${shown}: includes \"${included}\": the ${layer} layer may not see ${prefix}")
          math(EXPR faults "${faults} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} forbidden include(s) in ${checked} files")
endif()
message("layers: ${checked} files, every include points down")
