# Writes the credits document with the home page of the build in its link.
#   cmake -DIN=Credits.rtf.in -DOUT=Credits.rtf -DHOME_PAGE_URL=URL -P ConfigureCredits.cmake
# The URL goes in twice: as the link's target, inside the field's quoted
# instruction, and as the link's visible text.
foreach(required IN ITEMS IN OUT HOME_PAGE_URL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ConfigureCredits.cmake needs -D${required}=...")
  endif()
endforeach()

# RTF's own characters are escaped; a quote would end the instruction's
# quoted target, so the target has it percent-encoded, as a URL may.
set(url "${HOME_PAGE_URL}")
string(REPLACE "\\" "\\\\" url "${url}")
string(REPLACE "{" "\\{" url "${url}")
string(REPLACE "}" "\\}" url "${url}")
set(HOME_PAGE_TEXT "${url}")
string(REPLACE "\"" "%22" HOME_PAGE_LINK "${url}")

configure_file("${IN}" "${OUT}" @ONLY)
