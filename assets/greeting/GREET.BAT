@ECHO OFF
CLS
ECHO.
ECHO                         *
ECHO                        /o\
ECHO                       /*o*\          God Jul och Gott Nytt èr
ECHO                      /o*o*o\         from Pelton and the whole gL0MbA! crew
ECHO                     /*o*o*o*\
ECHO                    /o*o*o*o*o\       May your disks stay error-free
ECHO                   /*o*o*o*o*o*\      and your modem lines clean.
ECHO                         ##
ECHO                         ##
ECHO.
REM Started by the shell as COMSPEC /C GREET.BAT; ends back in the menu.
PAUSE
