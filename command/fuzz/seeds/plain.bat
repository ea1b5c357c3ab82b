@echo off
echo Starting
PROG one two
prog.exe /x
rem a remark
cls
echo.
echo   indented
echo
echo on
pause
exit
echo never
