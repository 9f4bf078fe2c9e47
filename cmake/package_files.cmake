# Run by cpack on the files it has staged for the package, before it packs them: the package is
# made only from a build with Debian's build flags (scripts/package.sh), and its programs and
# module lose the sections .comment (the compilers' names) and .note, which Debian's packages
# leave out, besides what cpack's strip removed.
if(NOT CPACK_TIPPSPIEL_DEBIAN_BUILD_FLAGS)
  message(FATAL_ERROR "Das Paket wird aus einem Bau mit -DDEBIAN_BUILD_FLAGS=ON gemacht "
                      "(scripts/package.sh).")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${staged})
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_TIPPSPIEL_STRIP} --remove-section=.comment
                            --remove-section=.note ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
