echo before
:label
G
echo not reached
