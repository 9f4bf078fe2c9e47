# The Debian package, made from a build directory with `cpack -G DEB`: what `cmake --install`
# installs, under /usr.
set(CPACK_PACKAGE_NAME tippspiel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "football prediction pools for the terminal")
# The version is the project's; the lines of the description stay short, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Two programs for the organiser of a football prediction pool, for a terminal of
80 x 25 characters: VINDEL01, the scorer-tip pool, and marost01, the table-tip
pool. They keep the goals or the current table, rank the tippers, print the
standings and write them as web pages. escp2pdf turns their printouts into PDF,
once or as the spooler on LPT1.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tippspiel maintainers <tippspiel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries (ncursesw, cairo) follow from the programs' own links (dpkg-shlibdeps,
# of dpkg-dev); the converter draws with the DejaVu fonts, and its --print hands the PDF to lp.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_GENERATOR DEB)
include(CPack)
