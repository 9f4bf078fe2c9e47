# The Debian package is built with Debian's build flags (hardening: -D_FORTIFY_SOURCE,
# -fstack-protector-strong, -Wl,-z,relro,-z,now) from dpkg-buildflags, and as position-independent
# executables; scripts/package.sh configures such a build. Other builds keep the compiler's own
# flags, which the sanitizers and the fuzzer need.
option(DEBIAN_BUILD_FLAGS "Build with the flags of dpkg-buildflags, as the Debian package is" OFF)
if(DEBIAN_BUILD_FLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  function(debian_build_flag name result)
    # Run in the source tree, whose path -ffile-prefix-map then takes out of the binaries.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${result} "${flags}" PARENT_SCOPE)
  endfunction()
  debian_build_flag(CPPFLAGS cppflags)
  debian_build_flag(CXXFLAGS cxxflags)
  debian_build_flag(LDFLAGS ldflags)
  string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
  endforeach()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
