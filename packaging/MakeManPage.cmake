# Fills the man page template with the game's own --help text, so the two never drift apart.
#   cmake -DEXE=... -DIN=... -DOUT=... -DVERSION=... -P MakeManPage.cmake
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --help failed: ${rc}")
endif()
string(REPLACE "\\" "\\e" help "${help}")
# A line starting with a dot or an apostrophe would be read as a request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(STRIP "${help}" CITYBUS_HELP)
set(PROJECT_VERSION ${VERSION})
string(TIMESTAMP CITYBUS_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${IN} ${OUT} @ONLY)
