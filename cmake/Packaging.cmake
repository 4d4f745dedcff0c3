# The Debian package, made by CPack from exactly what `cmake --install`
# installs (scripts/package.sh configures, builds and calls `cpack -G DEB`).

# Asks dpkg which package holds the library the dynamic loader finds as
# NAME beside LINKED (the development library linked at build time).
function(tintaro_package_of_runtime_library variable linked name fallback)
  get_filename_component(real "${linked}" REALPATH)
  get_filename_component(folder "${real}" DIRECTORY)
  get_filename_component(loaded "${folder}/${name}" REALPATH)
  set(package "${fallback}")
  find_program(TINTARO_DPKG_QUERY dpkg-query)
  if(TINTARO_DPKG_QUERY AND EXISTS "${loaded}")
    execute_process(COMMAND ${TINTARO_DPKG_QUERY} -S "${loaded}"
      OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND owner MATCHES "^([a-z0-9][a-z0-9+.-]*)(:[a-z0-9-]+)?: ")
      set(package "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${variable} "${package}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintaro)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tintaro developers")
set(CPACK_PACKAGE_CONTACT "The Tintaro developers <developers@tintaro.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour panel and command-line tool that name colours")
# CPack puts the summary on the first line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tintaro names colours. Its colour panel, tintaro-panel, shows a colour on
red, green and blue sliders, in number fields and as a colour text, names it
after the nearest colour of its table with a closeness figure, and sets it
from a typed colour text or a colour name with completion. It picks colours
from anywhere on the screen, through the desktop portal or on X11 with a
magnifier, and remembers the last colour.
.
The command-line tool, tintaro, names colours for scripts (text or JSON
lines, many at a time), completes colour names, and checks colour tables in
property-list, JSON, CSV and GIMP palette form.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TINTARO_HOME_PAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# libcurl and libtiff are opened at run time, so dpkg-shlibdeps cannot see them.
tintaro_package_of_runtime_library(tintaro_curl_package "${tintaro_curl_link_library}" "${TINTARO_CURL_LIBRARY}" libcurl4)
tintaro_package_of_runtime_library(tintaro_tiff_package "${tintaro_tiff_link_library}" "${TINTARO_TIFF_LIBRARY}" libtiff6)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tintaro_curl_package}, ${tintaro_tiff_package}")
# Directories the package makes are the usual 0755, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
