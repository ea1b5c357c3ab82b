@ECHO OFF
CLS
ECHO Merry Christmas from Humpelrad and the rest of gL0MbA!
ECHO This batch file was started by the shell through the command processor.
PAUSE
