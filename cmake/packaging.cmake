# What `cmake --install` puts beside the programs, and the Debian package made from a build
# directory with `cpack -G DEB`: what `cmake --install` installs, under /usr.

# The manual pages and the changelog are installed compressed, as man and the Debian tools read
# them; gzip -n leaves out the name and time, so that the same text gives the same bytes.
function(add_compressed output source)
  add_custom_command(
    OUTPUT ${output}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    COMMAND gzip -9nf ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(compressed)
foreach(page VINDEL01 marost01 escp2pdf tippspiel)
  add_compressed(${CMAKE_BINARY_DIR}/man/${page}.1 ${CMAKE_SOURCE_DIR}/man/${page}.1)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION share/man/man1)
endforeach()
configure_file(package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog.in @ONLY)
add_compressed(${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_BINARY_DIR}/package/changelog.in)
list(APPEND compressed ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION share/doc/tippspiel)

set(CPACK_PACKAGE_NAME tippspiel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "football prediction pools for the terminal")
# The version is the project's; the lines of the description stay short, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Two programs for the organiser of a football prediction pool, for a terminal of
80 x 25 characters: VINDEL01, the scorer-tip pool, and marost01, the table-tip
pool. They keep the goals or the current table, rank the tippers, print the
standings and write them as web pages. escp2pdf turns their printouts into PDF,
once or as the spooler on LPT1. The launcher tippspiel runs either program in a
pool directory with that printer and publishes the pages.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tippspiel maintainers <tippspiel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries (ncursesw, cairo, and ICU of the Unicode module) follow from the programs' and
# the module's own links (dpkg-shlibdeps, of dpkg-dev); SQLite, which the programs load when they
# write the pages, is named here. The converter draws with the DejaVu fonts, and its --print
# hands the PDF to lp.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsqlite3-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_GENERATOR DEB)
include(CPack)
