echo one
echo twoPROG


   
@
@@
ECHO.x
ECHOx
exit now
