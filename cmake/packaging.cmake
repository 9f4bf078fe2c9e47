# What `cmake --install` puts beside the programs, and the Debian package made from a build
# directory with `cpack -G DEB`: what `cmake --install` installs, under /usr.

# The day of this version, as the manual pages' footers and the changelog write it.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TIPPSPIEL_RELEASE_EPOCH})
string(TIMESTAMP TIPPSPIEL_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TIPPSPIEL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

# The manual pages, the README and the changelog are installed compressed, as man and the Debian
# tools read them; gzip -n leaves out the name and time, so that the same text gives the same
# bytes.
function(add_compressed output source)
  add_custom_command(
    OUTPUT ${output}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    COMMAND gzip -9nf ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(compressed)
# The manual pages in English, the standard, and in German; every page's footer (.TH) is made
# here, with the version and the day of this version.
foreach(language "" de)
  foreach(page VINDEL01.1 marost01.1 escp2pdf.1 tippspiel.1 tippspiel-saison.5)
    string(REGEX MATCH "[0-9]$" section ${page})
    set(page_file ${CMAKE_BINARY_DIR}/man/${language}/${page})
    configure_file(${CMAKE_SOURCE_DIR}/man/${language}/${page} ${page_file}.in @ONLY)
    add_compressed(${page_file} ${page_file}.in)
    list(APPEND compressed ${page_file}.gz)
    install(FILES ${page_file}.gz DESTINATION share/man/${language}/man${section})
  endforeach()
endforeach()
configure_file(package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog.in @ONLY)
add_compressed(${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_BINARY_DIR}/package/changelog.in)
add_compressed(${CMAKE_BINARY_DIR}/package/README.md ${CMAKE_SOURCE_DIR}/README.md)
list(APPEND compressed ${CMAKE_BINARY_DIR}/package/changelog.gz
     ${CMAKE_BINARY_DIR}/package/README.md.gz)
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
              ${CMAKE_BINARY_DIR}/package/README.md.gz
        DESTINATION share/doc/tippspiel)
# lintian takes some German words of the programs and pages for misspelt English ones.
install(FILES package/lintian-overrides DESTINATION share/lintian/overrides RENAME tippspiel)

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
# After cpack's strip, the sections Debian's own packages leave out too (cmake/package_files.cmake);
# it also refuses a build without Debian's build flags.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_files.cmake)
set(CPACK_TIPPSPIEL_DEBIAN_BUILD_FLAGS ${DEBIAN_BUILD_FLAGS})
set(CPACK_TIPPSPIEL_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tippspiel maintainers <tippspiel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries (ncursesw, cairo, and ICU of the Unicode module) follow from the programs' and
# the module's own links (dpkg-shlibdeps, of dpkg-dev); SQLite, which the programs load when they
# write the pages, is named here. The converter draws with the DejaVu fonts, and its --print
# hands the PDF to lp. The pool tool's libcurl and simdjson follow from its links too; the
# certificates it checks the league's server against are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsqlite3-0, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_GENERATOR DEB)
include(CPack)
