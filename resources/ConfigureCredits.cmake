# Writes the credits document with the home page of the build in its link.
#   cmake -DIN=Credits.rtf.in -DOUT=Credits.rtf -DHOME_PAGE_URL=URL -P ConfigureCredits.cmake
# The URL goes in twice: as the link's target, inside the field's quoted
# instruction, and as the link's visible text.
foreach(required IN ITEMS IN OUT HOME_PAGE_URL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ConfigureCredits.cmake needs -D${required}=...")
  endif()
endforeach()

# The document is read as code page 1252: bytes beyond ASCII (and control
# characters) are percent-encoded, which leaves the URL the same URL.
set(url "")
string(HEX "${HOME_PAGE_URL}" hex)
string(LENGTH "${hex}" hex_length)
if(hex_length GREATER 0)
  math(EXPR last "${hex_length} - 2")
  foreach(at RANGE 0 ${last} 2)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "0x${byte}")
    if(value LESS 32 OR value GREATER 126)
      string(TOUPPER "${byte}" byte)
      string(APPEND url "%${byte}")
    else()
      string(ASCII ${value} character)
      string(APPEND url "${character}")
    endif()
  endforeach()
endif()

# RTF's own characters are escaped; a quote would end the instruction's
# quoted target, so the target has it percent-encoded, as a URL may.
string(REPLACE "\\" "\\\\" url "${url}")
string(REPLACE "{" "\\{" url "${url}")
string(REPLACE "}" "\\}" url "${url}")
set(HOME_PAGE_TEXT "${url}")
string(REPLACE "\"" "%22" HOME_PAGE_LINK "${url}")

configure_file("${IN}" "${OUT}" @ONLY)
