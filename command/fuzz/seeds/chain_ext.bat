@ g.bat with args
