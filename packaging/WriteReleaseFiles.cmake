# Makes the package's changelog and the AppStream metainfo from the release
# notes, at build time:
#   cmake -DNEWS=NEWS.md -DVERSION=1.0 -DCHANGELOG=OUT -DMETAINFO_IN=IN -DMETAINFO=OUT
#         [-DHOME_PAGE_URL=URL] -P WriteReleaseFiles.cmake
# The metainfo template names @TINTARO_HOME_PAGE_URL@, @TINTARO_APPSTREAM_RELEASES@.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseNotes.cmake)

foreach(required NEWS VERSION CHANGELOG)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "WriteReleaseFiles.cmake needs -D${required}=...")
  endif()
endforeach()

tintaro_read_release_notes("${NEWS}" tintaro "The Tintaro developers <developers@tintaro.example.org>")
tintaro_check_release_version("${VERSION}")
file(WRITE "${CHANGELOG}" "${TINTARO_DEBIAN_CHANGELOG}")
if(DEFINED METAINFO)
  set(TINTARO_HOME_PAGE_URL "${HOME_PAGE_URL}")
  configure_file("${METAINFO_IN}" "${METAINFO}" @ONLY)
endif()
