# cmake -DREADME=README.md -DOUTPUT=README.txt -DVERSION=x.y.z -P WindowsReadme.cmake
# README.txt of the Windows zip and MSI: the README's sections a Windows user needs, as plain
# text (headings underlined, no Markdown marks), in UTF-8 with a byte-order mark and CR LF,
# which every Notepad reads.
file(READ ${README} readme)
set(sections "Windows" "Uninstalling, and what stays behind" "First start" "How a program calls it"
             "The classifier from the official data")

set(title "ter_pick ${VERSION} for Windows")
string(REGEX REPLACE "." "=" rule "${title}")
set(text "${title}\n${rule}\n")
foreach(section IN LISTS sections)
    # A section of either level ends where the next one of its level or above begins.
    string(FIND "${readme}" "\n## ${section}\n" start)
    set(next "\n## ")
    if(start LESS 0)
        string(FIND "${readme}" "\n### ${section}\n" start)
        set(next "\n##")
    endif()
    if(start LESS 0)
        message(FATAL_ERROR "${README} has no section \"${section}\"")
    endif()
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${readme}" ${start} -1 part)
    string(REGEX REPLACE "^##+ [^\n]*\n+" "" part "${part}")
    string(FIND "${part}" "${next}" end)
    string(SUBSTRING "${part}" 0 ${end} part)
    string(REGEX REPLACE "\n+$" "" part "${part}")
    string(REGEX REPLACE "." "-" rule "${section}")
    string(APPEND text "\n${section}\n${rule}\n\n${part}\n")
endforeach()
# Code and emphasis marks are noise in Notepad.
string(REPLACE "`" "" text "${text}")
string(REPLACE "**" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
