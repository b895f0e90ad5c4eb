@echo off
rem Calls ter_pick.exe as a calling program does and shows the choice.
rem Usage: call_ter_pick.bat [region]            the result file Sel_ok.prm
rem        call_ter_pick.bat --print [region]    the choice on standard output
rem Run it in the calling program's working directory. TER_PICK names the program when it
rem is not ter_pick.exe in this directory or on the PATH.
rem Exits with 0 when an entry was chosen, 1 after "Выход", 3 when the window was closed
rem without a choice, and 2 when ter_pick could not start.
rem
rem This file is saved in UTF-8 with CR LF line ends; its own messages are in English so
rem that any code page shows them.
setlocal EnableExtensions DisableDelayedExpansion
set "program=%TER_PICK%"
if not defined program set "program=ter_pick.exe"
rem The console's code page, to be restored: the number after the colon of chcp's answer.
for /f "tokens=2 delims=:." %%c in ('chcp') do set "codepage=%%c"
set "codepage=%codepage: =%"
if /i "%~1"=="--print" goto print

rem ---- The result file. ter_pick writes three lines in Windows-1251, each ending in CR LF
rem (code, name, district's name), three empty lines for "Выход", and no file when the
rem window is closed through its frame, so an earlier file is deleted first (del finds it
rem in any letter case). start /wait waits for the window and hands on its exit status:
rem 0 when the window ran, 2 when it could not start.
del Sel_ok.prm 2>nul
start "" /wait "%program%" %1
if errorlevel 1 (
    echo ter_pick could not start. 1>&2
    exit /b 2
)
if not exist Sel_ok.prm (
    echo Nothing chosen: the window was closed through its frame. 1>&2
    exit /b 3
)
rem type shows Windows-1251 bytes correctly only under code page 1251.
chcp 1251 >nul
type Sel_ok.prm
chcp %codepage% >nul
rem Only "Выход" leaves the first line, the code, empty, and then all three: for /f, which
rem skips empty lines, finds no code.
set "code="
for /f "usebackq delims=" %%l in ("Sel_ok.prm") do if not defined code set "code=%%l"
if not defined code (
    echo Nothing chosen: the user cancelled. 1>&2
    exit /b 1
)
exit /b 0

rem ---- --print. ter_pick writes nothing in this directory but ter_pick.ini; the three
rem lines go to standard output (here a file of this run's own, so that the exit status
rem is kept: for /f over a command loses it), in UTF-8 with LF line ends. The exit status
rem tells the outcome: 0 chosen, 1 "Выход", 3 closed without a choice, 2 could not start.
:print
set "out=%TEMP%\ter_pick.%RANDOM%%RANDOM%.txt"
"%program%" --print %2 >"%out%"
set "status=%errorlevel%"
if "%status%"=="1" (
    echo Nothing chosen: the user cancelled. 1>&2
    goto printed
)
if "%status%"=="3" (
    echo Nothing chosen: the window was closed without a choice. 1>&2
    goto printed
)
if not "%status%"=="0" (
    echo ter_pick could not start. 1>&2
    set "status=2"
    goto printed
)
rem findstr /n numbers every line, the empty district's name too, which for /f alone
rem would skip; for /f reads the UTF-8 bytes as code page 65001 gives them (Windows 10
rem and later run a batch file under that code page).
set "code=" & set "name=" & set "district="
chcp 65001 >nul
for /f "tokens=1* delims=:" %%a in ('findstr /n "^" "%out%"') do (
    if "%%a"=="1" set "code=%%b"
    if "%%a"=="2" set "name=%%b"
    if "%%a"=="3" set "district=%%b"
)
rem Shown through delayed expansion, which takes the names' characters literally.
setlocal EnableDelayedExpansion
echo Code:     !code!
echo Name:     !name!
echo District: !district!
endlocal
chcp %codepage% >nul
:printed
del "%out%" 2>nul
exit /b %status%
