# cmake -DREADME=README.md -DOUTPUT=README.txt -DVERSION=x.y.z -P WindowsReadme.cmake
# The README's "Windows" section as a text file for the Windows zip, with CR LF.
file(READ ${README} text)
string(FIND "${text}" "\n## Windows\n" start)
if(start LESS 0)
    message(FATAL_ERROR "${README} has no Windows section")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(SUBSTRING "${text}" 1 -1 text)
string(FIND "${text}" "\n## " end)
string(SUBSTRING "${text}" 0 ${end} text)
string(REGEX REPLACE "^## Windows\n+" "" text "${text}")
string(REPLACE "\n" "\r\n" text "ter_pick ${VERSION} for Windows\n\n${text}\n")
file(WRITE ${OUTPUT} "${text}")
