# tintaro_add_man_page(NAME GENERATOR) makes the manual page NAME.1 at build
# time with the program GENERATOR (which writes it to the file it is given),
# compresses it as Debian installs manual pages (gzip -9n: no name, no time,
# so the same page gives the same bytes) and installs NAME.1.gz in man1.
find_program(TINTARO_GZIP gzip REQUIRED)

function(tintaro_add_man_page name generator)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
      COMMAND ${generator} ${page}
      COMMAND ${TINTARO_GZIP} -9n --keep --force ${page}
      DEPENDS ${generator}
      COMMENT "Manual page ${name}.1"
      VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
